// The settings store: types, missing keys, durability and damaged files.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/Prefs.h"

using namespace lexi;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("lexi-prefs-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(Prefs, MissingKeysAndKeysOfTheOtherTypeReadZero) {
    TempDir dir;
    MemoryPrefs mem;
    SqlitePrefs sql(dir.path.string());
    for (Prefs* p : std::initializer_list<Prefs*>{&mem, &sql}) {
        EXPECT_EQ(p->GetInt("SelDiff"), 0);
        p->SetInt("SelDiff", 3);
        p->SetFloat("RecordTime0-1", 95.25f);
        EXPECT_EQ(p->GetInt("SelDiff"), 3);
        EXPECT_FLOAT_EQ(p->GetFloat("RecordTime0-1"), 95.25f);
        EXPECT_EQ(p->GetFloat("SelDiff"), 0.0f);
        EXPECT_EQ(p->GetInt("RecordTime0-1"), 0);
    }
}

TEST(Prefs, ValuesSurviveReopeningAndKeysAreNeverSpliced) {
    TempDir dir;
    const std::string nasty = "x'); DROP TABLE prefs; --";
    {
        SqlitePrefs sql(dir.path.string());
        sql.SetInt("RecordCount1-5", 4);
        sql.SetInt(nasty, 9);
    }
    SqlitePrefs again(dir.path.string());
    EXPECT_TRUE(again.persistent());
    EXPECT_EQ(again.GetInt("RecordCount1-5"), 4);
    EXPECT_EQ(again.GetInt(nasty), 9);
    EXPECT_EQ(again.All().size(), 2u);
}

TEST(Prefs, DamagedFileIsMovedAsideAndAFreshStoreMade) {
    TempDir dir;
    {
        std::ofstream garbage(dir.path / "prefs.sqlite3", std::ios::binary);
        garbage << std::string(4096, '\x7f') << "not a database at all";
    }
    Log::Get().ClearCaptured();
    SqlitePrefs sql(dir.path.string());
    EXPECT_TRUE(sql.persistent());
    sql.SetInt("SelStyle", 2);
    EXPECT_EQ(sql.GetInt("SelStyle"), 2);
    bool aside = false;
    for (auto& f : fs::directory_iterator(dir.path))
        if (f.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0) aside = true;
    EXPECT_TRUE(aside);
    ASSERT_FALSE(Log::Get().Captured().empty());
    EXPECT_NE(Log::Get().Captured().back().find("moved aside"), std::string::npos);
}

TEST(Prefs, UnusableFolderKeepsValuesForThisRun) {
    Log::Get().ClearCaptured();
    SqlitePrefs sql("/proc/lexitiles-cannot-be-here");
    EXPECT_FALSE(sql.persistent());
    sql.SetInt("SelFun", 1);
    EXPECT_EQ(sql.GetInt("SelFun"), 1);
}
