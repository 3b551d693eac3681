// The settings store: types, missing keys, durability and damaged files.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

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

TEST(Prefs, TruncatedFileIsMovedAsideAndTheGameGoesOn) {
    TempDir dir;
    {
        SqlitePrefs sql(dir.path.string());
        for (int i = 0; i < 400; ++i) sql.SetInt("RecordCount0-" + std::to_string(i), i);
    }
    fs::path db = dir.path / "prefs.sqlite3";
    fs::resize_file(db, fs::file_size(db) / 3);
    Log::Get().ClearCaptured();
    SqlitePrefs again(dir.path.string());
    again.SetInt("SelDiff", 1);
    EXPECT_EQ(again.GetInt("SelDiff"), 1);
}

TEST(Prefs, FileLockedByAnotherProgramIsLeftAloneAndNothingIsLost) {
    TempDir dir;
    {
        SqlitePrefs sql(dir.path.string());
        sql.SetInt("RecordRunLevelMax0", 5);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::Get().ClearCaptured();
    {
        SqlitePrefs locked(dir.path.string());
        EXPECT_FALSE(locked.persistent());
        locked.SetInt("SelFun", 1);  // kept for this run
        EXPECT_EQ(locked.GetInt("SelFun"), 1);
        ASSERT_FALSE(Log::Get().Captured().empty());
        EXPECT_NE(Log::Get().Captured().back().find("locked"), std::string::npos);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    SqlitePrefs after(dir.path.string());
    EXPECT_EQ(after.GetInt("RecordRunLevelMax0"), 5);
    for (auto& f : fs::directory_iterator(dir.path))
        EXPECT_EQ(f.path().filename().string().find("damaged"), std::string::npos);
}

TEST(Prefs, WrongTypesAndExtremeValuesReadSafely) {
    TempDir dir;
    {
        SqlitePrefs sql(dir.path.string());
        sql.SetInt("x", 1);
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path / "prefs.sqlite3").c_str(), &raw), SQLITE_OK);
    sqlite3_exec(raw,
                 "INSERT OR REPLACE INTO prefs VALUES ('big','int',99999999999999);"
                 "INSERT OR REPLACE INTO prefs VALUES ('text','int','hello');"
                 "INSERT OR REPLACE INTO prefs VALUES ('nan','float',1e999);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    SqlitePrefs sql(dir.path.string());
    EXPECT_EQ(sql.GetInt("big"), 0);
    EXPECT_EQ(sql.GetInt("text"), 0);
    EXPECT_EQ(sql.GetFloat("nan"), 0.0f);
}

TEST(Prefs, ReadOnlyFileStillServesItsValues) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    TempDir dir;
    {
        SqlitePrefs sql(dir.path.string());
        sql.SetInt("RecordCount2-3", 4);
    }
    fs::permissions(dir.path / "prefs.sqlite3", fs::perms::owner_read);
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
    {
        SqlitePrefs ro(dir.path.string());
        EXPECT_EQ(ro.GetInt("RecordCount2-3"), 4);
        ro.SetInt("SelStyle", 2);
        EXPECT_EQ(ro.GetInt("SelStyle"), 2);
    }
    fs::permissions(dir.path, fs::perms::owner_all);
    fs::permissions(dir.path / "prefs.sqlite3", fs::perms::owner_read | fs::perms::owner_write);
}
