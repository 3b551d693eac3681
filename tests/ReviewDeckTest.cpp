// The review deck and the learning tables: days, Leitner boxes over simulated days, the order
// review sets draw words in, one transaction per set, and a store that survives restarts and
// older files.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "learn/LearnStore.h"
#include "learn/Learning.h"
#include "platform/Calendar.h"
#include "platform/Prefs.h"
#include "platform/TableStore.h"

using namespace lexi;
using namespace lexi::test;
namespace fs = std::filesystem;

namespace {

const int kDay0 = DayFromDate(2024, 5, 1);

struct TempDir {
    fs::path path;
    TempDir() {
        static int serial = 0;
        path = fs::temp_directory_path() /
               ("lexi-review-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// One answer about one word, `day` days after kDay0.
struct Step {
    int day;
    bool right;
};

void Answer(LearnStore& store, int list, int record, const Step& s) {
    SetOutcome o;
    o.list = list;
    o.kind = SetKind::Lesson;
    o.lesson = record / 3;
    o.passed = s.right;
    o.answers = {{record, s.right}};
    ASSERT_TRUE(store.RecordSet(o, kDay0 + s.day));
}

// Tables of a database file as the sqlite3 library sees them, without the game.
std::vector<std::string> TablesIn(const fs::path& file) {
    sqlite3* db = nullptr;
    std::vector<std::string> names;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return names;
}

}  // namespace

TEST(Calendar, DatesReadBackAsTheyWereWrittenAndNonDatesAreRefused) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"1970-01-01", true}, {"2024-02-29", true}, {"2000-02-29", true}, {"2031-12-31", true},
        {"2023-02-29", false}, {"1900-02-29", false}, {"2024-04-31", false}, {"2024-13-01", false},
        {"2024-00-10", false}, {"2024-1-01", false}, {"24-01-01", false}, {"2024/01/01", false},
        {"2024-01-01 ", false}, {"", false}, {"abcd-ef-gh", false},
    };
    for (const Case& c : cases) {
        int day = -1;
        EXPECT_EQ(ParseIsoDate(c.text, day), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(IsoDate(day), c.text);
        }
    }
    EXPECT_EQ(DayFromDate(1970, 1, 1), 0);
    // Days run on across month, leap-day and year ends.
    EXPECT_EQ(IsoDate(DayFromDate(2024, 2, 28) + 1), "2024-02-29");
    EXPECT_EQ(IsoDate(DayFromDate(2024, 12, 31) + 1), "2025-01-01");
    EXPECT_EQ(DayFromDate(2025, 3, 1) - DayFromDate(2024, 3, 1), 365);
    Calendar fixed;
    fixed.SetToday(kDay0);
    EXPECT_EQ(fixed.Today(), kDay0);
}

TEST(ReviewDeck, BoxesAndDueDatesOverSimulatedDays) {
    // place: 'd' in the deck with box and due (days after kDay0), 'l' learned, '-' never in it.
    struct Case {
        const char* what;
        std::vector<Step> answers;
        char place;
        int box, due, right, wrong;
    } cases[] = {
        {"right and never missed", {{0, true}}, '-', 0, 0, 0, 0},
        {"a wrong answer", {{0, false}}, 'd', 1, 1, 0, 1},
        {"then right the next day", {{0, false}, {1, true}}, 'd', 2, 3, 1, 1},
        {"right again the same day: counted, not moved", {{0, false}, {0, true}}, 'd', 1, 1, 1, 1},
        {"right before it is due", {{0, false}, {1, true}, {2, true}}, 'd', 2, 3, 2, 1},
        {"right days late: the next wait counts from then", {{0, false}, {10, true}}, 'd', 2, 12, 1, 1},
        {"up to box 5", {{0, false}, {1, true}, {3, true}, {7, true}, {15, true}}, 'd', 5, 31, 4, 1},
        {"past box 5: learned", {{0, false}, {1, true}, {3, true}, {7, true}, {15, true}, {31, true}}, 'l', 0, 0, 0, 0},
        {"wrong in box 3: back to box 1", {{0, false}, {1, true}, {3, true}, {5, false}}, 'd', 1, 6, 2, 2},
        {"learned, then missed: in review again",
         {{0, false}, {1, true}, {3, true}, {7, true}, {15, true}, {31, true}, {40, false}}, 'd', 1, 41, 0, 1},
    };
    for (const Case& c : cases) {
        LearnStore store("");
        for (const Step& s : c.answers) Answer(store, 2, 17, s);
        std::optional<DeckWord> w = store.Find(2, 17);
        const std::vector<int> learned = store.LearnedRecords(2);
        EXPECT_EQ(w.has_value(), c.place == 'd') << c.what;
        EXPECT_EQ(learned == std::vector<int>{17}, c.place == 'l') << c.what;
        if (!w) continue;
        EXPECT_EQ(w->box, c.box) << c.what;
        EXPECT_EQ(IsoDate(w->due), IsoDate(kDay0 + c.due)) << c.what;
        EXPECT_EQ(w->timesRight, c.right) << c.what;
        EXPECT_EQ(w->timesWrong, c.wrong) << c.what;
        EXPECT_EQ(w->lastSeen, kDay0 + c.answers.back().day) << c.what;
    }
}

TEST(ReviewDeck, ASetsAnswersAndItsHistoryRowAreOneWrite) {
    LearnStore store("");
    SetOutcome o;
    o.list = 1;
    o.kind = SetKind::Random;
    o.seconds = 41.5f;
    // The same word twice (a tiny list): the second answer sees the first one's result.
    o.answers = {{4, false}, {9, true}, {4, true}};
    ASSERT_TRUE(store.RecordSet(o, kDay0));
    EXPECT_EQ(store.DeckSize(), 1);
    EXPECT_EQ(store.Find(1, 4)->timesRight, 1);
    EXPECT_EQ(store.Find(1, 4)->box, 1);  // answered right on the day it went in: not moved
    auto rows = store.Tables().Query("SELECT played_on, list, kind, lesson, passed, seconds FROM play_history");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(SqlText(rows[0][0]), "2024-05-01");
    EXPECT_EQ(SqlInt(rows[0][1]), 1);
    EXPECT_EQ(SqlText(rows[0][2]), "random");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(rows[0][3]));  // only a lesson has a lesson
    EXPECT_EQ(SqlInt(rows[0][4]), 0);
    EXPECT_DOUBLE_EQ(SqlReal(rows[0][5]), 41.5);
}

TEST(TableStore, AWriteLandsWholeOrNotAtAllAndTextIsNeverSpliced) {
    TableStore t("", {"CREATE TABLE IF NOT EXISTS t(k TEXT NOT NULL, v INTEGER NOT NULL CHECK (v >= 0))"});
    const std::string nasty = "x'); DROP TABLE t; --";
    EXPECT_TRUE(t.Write({{"INSERT INTO t VALUES (?1, ?2)", {nasty, 1LL}}}));
    Log::Get().ClearCaptured();
    // The second step breaks a rule: the first must not land either.
    EXPECT_FALSE(t.Write({{"INSERT INTO t VALUES (?1, ?2)", {std::string("a"), 2LL}},
                          {"INSERT INTO t VALUES (?1, ?2)", {std::string("b"), -1LL}}}));
    EXPECT_FALSE(Log::Get().Captured().empty());
    auto rows = t.Query("SELECT k, v FROM t ORDER BY v");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(SqlText(rows[0][0]), nasty);
    EXPECT_EQ(t.Query("SELECT k FROM t WHERE k = ?1", {nasty}).size(), 1u);
}

TEST(TableStore, AFileThatCannotBeMadeLeavesAStoreInMemory) {
    TempDir dir;
    // A folder where the database file should be: nothing can be opened there.
    fs::create_directories(dir.path / "prefs.sqlite3");
    Log::Get().ClearCaptured();
    LearnStore store((dir.path / "prefs.sqlite3").string());
    EXPECT_FALSE(store.Persistent());
    ASSERT_FALSE(Log::Get().Captured().empty());
    EXPECT_NE(Log::Get().Captured().back().find("in memory for this run only"), std::string::npos);
    Answer(store, 0, 3, {0, false});
    EXPECT_EQ(store.DeckSize(), 1);
}

// Another program holds the file: reads answer what they last read (never "none"), a write is
// kept at once, and every kept write is on the file, in order, once it takes writes again. The
// written hook (the browser copies its folder out then) fires for each write as it reaches the
// file, not when it is only kept.
TEST(TableStore, UnderAnotherProgramsLockNothingWaitsAndNothingIsLost) {
    TempDir dir;
    const std::string path = (dir.path / "prefs.sqlite3").string();
    const std::vector<std::string> schema = {"CREATE TABLE IF NOT EXISTS t(k INTEGER NOT NULL)"};
    TableStore t(path, schema);
    ASSERT_TRUE(t.Persistent());
    int written = 0;
    t.SetWrittenHook([&] { ++written; });
    ASSERT_TRUE(t.Write({{"INSERT INTO t VALUES (?1)", {1LL}}}));
    EXPECT_EQ(written, 1);
    const std::string count = "SELECT COUNT(*) FROM t";
    ASSERT_EQ(SqlInt(t.Query(count)[0][0]), 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto rows = t.Query(count);
    ASSERT_EQ(rows.size(), 1u) << "a refused read must not read as no rows";
    EXPECT_EQ(SqlInt(rows[0][0]), 1);
    EXPECT_TRUE(t.Write({{"INSERT INTO t VALUES (?1)", {2LL}}}));
    EXPECT_EQ(written, 1) << "a kept write is not on the file yet";
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Past the store's rest, the next call writes what was kept, then its own.
    ::usleep(1'200'000);
    EXPECT_TRUE(t.Write({{"INSERT INTO t VALUES (?1)", {3LL}}}));
    EXPECT_EQ(written, 3);
    EXPECT_FALSE(t.Write({{"INSERT INTO t VALUES (?1)", {SqlValue{}}}}));
    EXPECT_EQ(written, 3) << "a refused write is not reported as written";
    EXPECT_TRUE(t.Persistent());
    TableStore again(path, schema);
    auto keys = again.Query("SELECT k FROM t ORDER BY rowid");
    ASSERT_EQ(keys.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SqlInt(keys[static_cast<size_t>(i)][0]), i + 1);
}

TEST(ReviewDeck, DueWordsComeOldestFirstAndByList) {
    LearnStore store("");
    // (list, record, day of the wrong answer): due the day after.
    struct Miss {
        int list, record, day;
    } misses[] = {{0, 8, 3}, {2, 5, 1}, {0, 2, 2}, {0, 7, 2}, {2, 1, 0}, {3, 4, 9}};
    for (const Miss& m : misses) Answer(store, m.list, m.record, {m.day, false});
    auto order = [](const std::vector<DeckWord>& words) {
        std::vector<std::pair<int, int>> out;
        for (const DeckWord& w : words) out.emplace_back(w.list, w.record);
        return out;
    };
    const int today = kDay0 + 4;  // the word missed on day 9 is not due yet
    using Order = std::vector<std::pair<int, int>>;
    EXPECT_EQ(order(store.Due(today, -1, 10)), (Order{{2, 1}, {2, 5}, {0, 2}, {0, 7}, {0, 8}}));
    EXPECT_EQ(order(store.Due(today, 0, 3)), (Order{{0, 2}, {0, 7}, {0, 8}}));
    EXPECT_EQ(order(store.Due(today, 2, 3)), (Order{{2, 1}, {2, 5}}));
    EXPECT_EQ(store.DeckSize(), 6);
    EXPECT_EQ(store.DueCount(today), 5);
    EXPECT_EQ(store.DueCount(today, 3), 0);
    EXPECT_EQ(store.DeckSize(3), 1);
}

TEST(ReviewDeck, AReviewSetIsTheOldestDueWordsOfOneList) {
    // Six words in each list; the deck holds words the lists have and one they do not.
    PlayGame g(PlayGame::Options{});
    Engine& e = g.engine();
    Learning& learning = *LearningOf(e);
    LearnStore& store = learning.Store();
    Answer(store, 1, 4, {0, false});
    Answer(store, 1, 2, {1, false});
    Answer(store, 3, 5, {1, false});
    Answer(store, 1, 0, {2, false});
    Answer(store, 1, 3, {2, false});
    Answer(store, 1, 40, {0, false});  // past the end of the list
    e.Service<Calendar>()->SetToday(kDay0 + 5);

    // From the main menu: the list of the oldest due word, its three oldest due words.
    ASSERT_TRUE(learning.ArmReviewSet(e, -1, "Menu"));
    const auto& m = g.State().MenuScript;
    EXPECT_EQ(m.SelDiff, 1);
    EXPECT_EQ(std::vector<int>(m.ExamSelIndex.begin(), m.ExamSelIndex.begin() + 3), (std::vector<int>{4, 2, 0}));
    EXPECT_EQ(m.ExamRunMax, 3);
    EXPECT_EQ(m.ExamRunIndex, 0);
    EXPECT_EQ(m.RestartMode, 1);  // the game's own word choice takes them as a set to replay
    EXPECT_FALSE(store.Find(1, 40).has_value());  // no such word: it left the deck

    // From the Common list's level list: only its own word, a set of one.
    ASSERT_TRUE(learning.ArmReviewSet(e, 3, "Level"));
    EXPECT_EQ(m.SelDiff, 3);
    EXPECT_EQ(m.ExamSelIndex[0], 5);
    EXPECT_EQ(m.ExamRunMax, 1);
    EXPECT_EQ(learning.Session().origin, "Level");

    // Nothing due in a list: no set, and the game's set size comes back when the review ends.
    EXPECT_FALSE(learning.ArmReviewSet(e, 0, "Level"));
    learning.EndReview(e);
    EXPECT_EQ(m.ExamRunMax, 3);
    EXPECT_FALSE(learning.InReview());
}

TEST(ReviewStore, DeckAndHistorySurviveARestartBesideTheSettings) {
    TempDir dir;
    TempAssets assets(FixtureWords());
    GameOptions go;
    go.assetsDir = assets.Path();
    go.dataDir = dir.path.string();
    go.persistentPrefs = true;
    go.noAds = true;
    go.firstScene = "Menu";
    {
        Game g(go);
        g.engine().prefs().SetInt("SelDiff", 2);
        Answer(LearningOf(g.engine())->Store(), 2, 4, {0, false});
        Answer(LearningOf(g.engine())->Store(), 2, 4, {1, true});
        EXPECT_TRUE(LearningOf(g.engine())->Store().Persistent());
    }
    Game again(go);
    LearnStore& store = LearningOf(again.engine())->Store();
    std::optional<DeckWord> w = store.Find(2, 4);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->box, 2);
    EXPECT_EQ(IsoDate(w->due), "2024-05-04");
    EXPECT_EQ(store.SetsPerDay(2, kDay0, kDay0 + 1).size(), 2u);
    EXPECT_EQ(again.engine().prefs().GetInt("SelDiff"), 2);
    // The game's own keys are all the prefs table holds.
    EXPECT_EQ(again.engine().prefs().All().size(), 1u);
}

TEST(ReviewStore, AnOlderStoreWithoutTheTablesOpensAndGainsThem) {
    TempDir dir;
    {
        SqlitePrefs old(dir.path.string());
        old.SetInt("RecordCount0_3", 2);
        old.SetFloat("RecordTime0_3", 64.5f);
    }
    const fs::path file = dir.path / "prefs.sqlite3";
    ASSERT_EQ(TablesIn(file), (std::vector<std::string>{"prefs"}));
    TempAssets assets(FixtureWords());
    GameOptions go;
    go.assetsDir = assets.Path();
    go.dataDir = dir.path.string();
    go.persistentPrefs = true;
    go.noAds = true;
    go.firstScene = "Menu";
    {
        Game g(go);
        EXPECT_EQ(g.engine().prefs().GetInt("RecordCount0_3"), 2);
        EXPECT_FLOAT_EQ(g.engine().prefs().GetFloat("RecordTime0_3"), 64.5f);
        LearnStore& store = LearningOf(g.engine())->Store();
        EXPECT_TRUE(store.Persistent());
        EXPECT_EQ(store.DeckSize(), 0);
        Answer(store, 0, 1, {0, false});
    }
    EXPECT_EQ(TablesIn(file), (std::vector<std::string>{"learned_words", "play_history", "prefs", "review_words"}));
    Game again(go);
    EXPECT_EQ(LearningOf(again.engine())->Store().DeckSize(), 1);
}
