// The settings store: types, missing keys, durability, locks, and damaged or foreign files.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "SmallMount.h"
#include "StoreFixture.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/PrefsSalvage.h"

using namespace lexi;
using namespace lexi::test;
namespace fs = std::filesystem;

namespace {

bool Logged(const std::string& part) {
    for (const std::string& line : Log::Get().Captured())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

int LinesWith(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(part) != std::string::npos;
    return n;
}

std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& f : fs::directory_iterator(dir)) {
        std::string name = f.path().filename().string();
        if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && name.find("-journal") == std::string::npos)
            out.push_back(f.path());
    }
    return out;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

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
    EXPECT_TRUE(again.Persistent());
    EXPECT_EQ(again.GetInt("RecordCount1-5"), 4);
    EXPECT_EQ(again.GetInt(nasty), 9);
    EXPECT_EQ(again.All().size(), 2u);
}

TEST(Prefs, AnUpdateReadsAndWritesInOneTransaction) {
    TempDir dir;
    SqlitePrefs sql(dir.path.string());
    sql.SetInt("a", 4);
    EXPECT_TRUE(sql.Update([](PrefsTxn& t) {
        int a = t.FindInt("a").value_or(0);
        t.PutInt("a", a + 1);
        t.PutInt("b", t.FindInt("a").value_or(0) * 10);  // sees its own write
    }));
    EXPECT_EQ(ReadFile(dir.db()).rows, (std::map<std::string, double>{{"a", 5}, {"b", 50}}));
}

TEST(Prefs, DamagedFileIsMovedAsideAndAFreshStoreMade) {
    TempDir dir;
    WriteBytes(dir.db(), std::string(4096, '\x7f') + "not a database at all");
    Log::Get().ClearCaptured();
    SqlitePrefs sql(dir.path.string());
    EXPECT_TRUE(sql.Persistent());
    sql.SetInt("SelStyle", 2);
    EXPECT_EQ(sql.GetInt("SelStyle"), 2);
    EXPECT_EQ(AsideFiles(dir.path).size(), 1u);
    EXPECT_TRUE(Logged("moved aside to"));
}

// Two damaged files in one second each keep a copy of their own.
TEST(Prefs, EveryDamagedFileKeepsItsOwnCopy) {
    TempDir dir;
    const std::string first = std::string(4096, 'a') + "first", second = std::string(4096, 'b') + "second";
    for (const std::string* garbage : {&first, &second}) {
        WriteBytes(dir.db(), *garbage);
        SqlitePrefs sql(dir.path.string());
        EXPECT_TRUE(sql.Persistent());
    }
    std::set<std::string> kept;
    for (const fs::path& f : AsideFiles(dir.path)) kept.insert(Bytes(f));
    EXPECT_EQ(kept, (std::set<std::string>{first, second}));
}

TEST(Prefs, UnusableFolderKeepsValuesForThisRun) {
    Log::Get().ClearCaptured();
    SqlitePrefs sql("/proc/lexitiles-cannot-be-here");
    EXPECT_FALSE(sql.Persistent());
    sql.SetInt("SelFun", 1);
    EXPECT_EQ(sql.GetInt("SelFun"), 1);
    EXPECT_TRUE(Logged("kept for this run only"));
}

// A table that looks like ours but has no primary key turns every write into an appended row;
// its rows are salvaged (the last written of each key) and a table of our shape replaces it.
TEST(Prefs, PrefsTableOfAnotherShapeIsSalvagedAndReplaced) {
    struct Case {
        const char* name;
        const char* sql;
        std::map<std::string, double> salvaged;
    } cases[] = {
        {"no primary key",
         "CREATE TABLE prefs(key TEXT, type TEXT, value);"
         "INSERT INTO prefs VALUES ('RecordCount0_0','int',1),('RecordCount0_0','int',2),"
         "('RecordTime0_0','float',12.5),('SelDiff','int',3);",
         {{"RecordCount0_0", 2}, {"RecordTime0_0", 12.5}, {"SelDiff", 3}}},
        {"other columns", "CREATE TABLE prefs(name TEXT PRIMARY KEY, v INTEGER); INSERT INTO prefs VALUES ('a', 1);",
         {}},
        {"key and type as the key",
         "CREATE TABLE prefs(key TEXT, type TEXT, value, PRIMARY KEY(key, type));"
         "INSERT INTO prefs VALUES ('SelFun','int',1),('SelFun','float',2.5);",
         {{"SelFun", 2.5}}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ExecOn(dir.db(), c.sql);
        Log::Get().ClearCaptured();
        SqlitePrefs sql(dir.path.string());
        EXPECT_TRUE(Logged("holds a prefs table of another shape")) << c.name;
        EXPECT_EQ(AsideFiles(dir.path).size(), 1u) << c.name;
        EXPECT_EQ(ReadFile(dir.db()).rows, c.salvaged) << c.name;
        // Writes replace again.
        sql.SetInt("SelDiff", 1);
        sql.SetInt("SelDiff", 2);
        EXPECT_EQ(ReadFile(dir.db()).rows.at("SelDiff"), 2) << c.name;
        EXPECT_EQ(sql.All().size(), c.salvaged.size() + (c.salvaged.count("SelDiff") ? 0 : 1)) << c.name;
    }
}

// A torn page loses only the rows it held: every other row is salvaged with its exact value,
// and no salvaged value differs from what was stored.
TEST(Prefs, RowsOfIntactPagesAreSalvagedFromADamagedFile) {
    struct Case {
        const char* name;
        enum { LeafHeader, FirstPage, CutShort } tear;
    } cases[] = {{"a leaf page's header torn", Case::LeafHeader},
                 {"the first page torn", Case::FirstPage},
                 {"the file cut to two thirds", Case::CutShort}};
    for (const Case& c : cases) {
        TempDir dir;
        std::map<std::string, double> stored;
        {
            SqlitePrefs sql(dir.path.string());
            sql.Update([&stored](PrefsTxn& t) {
                for (int i = 0; i < 340; ++i) {
                    t.PutInt("RecordCount0_" + std::to_string(i), i + 1);
                    stored["RecordCount0_" + std::to_string(i)] = i + 1;
                }
                t.PutFloat("RecordTime0_0", 95.25f);
                t.PutInt("RecordRunLevelMax0", 340);
                t.PutInt("SelDiff", 2);
            });
            stored["RecordTime0_0"] = 95.25;
            stored["RecordRunLevelMax0"] = 340;
            stored["SelDiff"] = 2;
        }
        std::string bytes = Bytes(dir.db());
        const size_t page = 4096;
        ASSERT_EQ(SalvageFromPages(bytes).size(), stored.size()) << "the intact file, read page by page";
        size_t lost = 0;  // rows the damage takes with it
        if (c.tear == Case::LeafHeader) {
            // The second table leaf page: its type and cell pointers become noise.
            size_t at = 0;
            for (size_t p = 1, leaves = 0; p < bytes.size() / page && !at; ++p)
                if (static_cast<uint8_t>(bytes[p * page]) == 0x0D && ++leaves == 2) at = p * page;
            ASSERT_NE(at, 0u);
            // The torn bytes are the page's header and cell pointers, up to where its cells
            // begin: the cells are read back from the page itself.
            const size_t cells = (static_cast<uint8_t>(bytes[at + 5]) << 8) | static_cast<uint8_t>(bytes[at + 6]);
            ASSERT_GT(cells, 8u);
            for (size_t i = 0; i < cells; ++i) bytes[at + i] = static_cast<char>(0xA5 ^ i);
        } else if (c.tear == Case::FirstPage) {
            for (size_t i = 0; i < page; ++i) bytes[i] = static_cast<char>(0x5A ^ (i * 7));
        } else {
            bytes.resize(bytes.size() * 2 / 3 / page * page);
            lost = stored.size() - SalvageFromPages(bytes).size();
        }
        WriteBytes(dir.db(), bytes);

        Log::Get().ClearCaptured();
        SqlitePrefs again(dir.path.string());
        EXPECT_TRUE(Logged("moved aside to")) << c.name;
        std::map<std::string, double> salvaged;
        for (const PrefEntry& e : again.All()) salvaged[e.key] = e.value;
        for (auto& [key, value] : salvaged) EXPECT_EQ(stored.at(key), value) << c.name << " " << key;
        EXPECT_EQ(salvaged.size(), stored.size() - lost) << c.name;
        EXPECT_GT(salvaged.size(), stored.size() / 4) << c.name;
        EXPECT_TRUE(Logged(std::to_string(salvaged.size()) + " stored values salvaged")) << c.name;
        EXPECT_EQ(ReadFile(dir.db()).rows, salvaged) << c.name << ": the fresh file holds them";
    }
}

// The lock is held before the game starts: the file is left alone, what the game stores waits,
// and it is written once the file is free; nothing stored before is lost.
TEST(Prefs, FileLockedByAnotherProgramIsLeftAloneAndWrittenOnceFree) {
    TempDir dir;
    {
        SqlitePrefs sql(dir.path.string());
        sql.SetInt("RecordRunLevelMax0", 5);
    }
    FileLock lock(dir.db());
    Log::Get().ClearCaptured();
    SqlitePrefs locked(dir.path.string(), 0);
    EXPECT_FALSE(locked.Persistent());
    EXPECT_TRUE(Logged("locked"));
    EXPECT_FALSE(locked.Update([](PrefsTxn& t) { t.PutInt("SelFun", 1); }));
    EXPECT_EQ(locked.GetInt("SelFun"), 1);
    locked.Retry();
    EXPECT_EQ(locked.KeptUpdates(), 1u);

    lock.Release();
    locked.Retry();
    EXPECT_TRUE(locked.Persistent());
    EXPECT_EQ(locked.KeptUpdates(), 0u);
    EXPECT_EQ(locked.GetInt("RecordRunLevelMax0"), 5);
    EXPECT_EQ(ReadFile(dir.db()).rows, (std::map<std::string, double>{{"RecordRunLevelMax0", 5}, {"SelFun", 1}}));
    EXPECT_TRUE(AsideFiles(dir.path).empty());
}

// The lock comes mid-run: reads answer the last value known (never 0), writes are kept and
// seen, one line says so and one line when the file works again; after that the memory copy
// is gone and the file is read again.
TEST(Prefs, ALockMidRunKeepsWritesUntilItIsGoneAndForgetsThemThen) {
    TempDir dir;
    SqlitePrefs sql(dir.path.string(), 0);
    sql.SetInt("RecordCount0_0", 3);
    sql.SetInt("SelDiff", 2);
    Log::Get().ClearCaptured();
    {
        FileLock lock(dir.db());
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(sql.GetInt("RecordCount0_0"), 3);
            EXPECT_FALSE(sql.Update([](PrefsTxn& t) { t.PutInt("SelDiff", t.FindInt("SelDiff").value_or(0) + 1); }));
            sql.Retry();
        }
        EXPECT_EQ(sql.GetInt("SelDiff"), 7);
        EXPECT_EQ(sql.KeptUpdates(), 5u);
    }
    std::vector<std::string> during = Log::Get().TakeCaptured();
    EXPECT_EQ(LinesWith(during, "refused"), 1) << "one line for the whole lock";
    sql.Retry();
    EXPECT_EQ(sql.KeptUpdates(), 0u);
    EXPECT_EQ(ReadFile(dir.db()).rows.at("SelDiff"), 7);
    EXPECT_TRUE(Logged("can be used again; 5 kept changes written"));

    // Another program changes the file: the store reads the file again, not a copy.
    ExecOn(dir.db(), "UPDATE prefs SET value = 1 WHERE key = 'SelDiff'");
    EXPECT_EQ(sql.GetInt("SelDiff"), 1);
    sql.SetInt("SelDiff", 0);
    EXPECT_EQ(ReadFile(dir.db()).rows.at("SelDiff"), 0);
}

TEST(Prefs, WrongTypesAndExtremeValuesReadSafely) {
    TempDir dir;
    {
        SqlitePrefs sql(dir.path.string());
        sql.SetInt("x", 1);
    }
    ExecOn(dir.db(),
           "INSERT OR REPLACE INTO prefs VALUES ('big','int',99999999999999);"
           "INSERT OR REPLACE INTO prefs VALUES ('huge','int',1e30);"
           "INSERT OR REPLACE INTO prefs VALUES ('text','int','hello');"
           "INSERT OR REPLACE INTO prefs VALUES ('nan','float',1e999);"
           "INSERT OR REPLACE INTO prefs VALUES ('wide','float',1e300);");
    SqlitePrefs sql(dir.path.string());
    EXPECT_EQ(sql.GetInt("big"), 0);
    EXPECT_EQ(sql.GetInt("huge"), 0);
    EXPECT_EQ(sql.GetInt("text"), 0);
    EXPECT_EQ(sql.GetFloat("nan"), 0.0f);
    EXPECT_EQ(sql.GetFloat("wide"), 0.0f);
}

TEST(Prefs, ReadOnlyFileStillServesItsValues) {
    SmallMount mount(256 << 10);
    if (!mount.ok()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << mount.reason();
    const std::string data = (mount.Path() / "data").string();
    {
        SqlitePrefs sql(data);
        sql.SetInt("RecordCount2_3", 4);
    }
    ASSERT_TRUE(mount.SetReadOnly(true));
    SqlitePrefs ro(data, 0);
    EXPECT_EQ(ro.GetInt("RecordCount2_3"), 4);
    ro.SetInt("SelStyle", 2);
    EXPECT_EQ(ro.GetInt("SelStyle"), 2);
    EXPECT_EQ(ro.KeptUpdates(), 1u);
    ro.Retry();
    ASSERT_TRUE(mount.SetReadOnly(false));
    ro.Retry();
    EXPECT_EQ(ro.KeptUpdates(), 0u);
    EXPECT_EQ(ReadFile(data + "/prefs.sqlite3").rows.at("SelStyle"), 2);
}

// A damaged file in a folder that cannot be written: the log says it stays where it is, and the
// salvaged rows serve this run.
TEST(Prefs, DamagedFileThatCannotBeMovedIsReportedTruthfully) {
    SmallMount mount(256 << 10);
    if (!mount.ok()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << mount.reason();
    const fs::path data = mount.Path() / "data";
    {
        SqlitePrefs sql(data.string());
        sql.SetInt("RecordCount0_0", 4);
    }
    std::string bytes = Bytes(data / "prefs.sqlite3");
    for (size_t i = 0; i < 100; ++i) bytes[i] = 'x';  // the header, torn
    WriteBytes(data / "prefs.sqlite3", bytes);
    ASSERT_TRUE(mount.SetReadOnly(true));
    Log::Get().ClearCaptured();
    SqlitePrefs sql(data.string());
    EXPECT_TRUE(Logged("it cannot be moved aside"));
    EXPECT_FALSE(Logged("moved aside to"));
    EXPECT_EQ(Bytes(data / "prefs.sqlite3"), bytes);
    EXPECT_EQ(sql.GetInt("RecordCount0_0"), 4);
    sql.SetInt("SelFun", 1);
    EXPECT_EQ(sql.GetInt("SelFun"), 1);
}
