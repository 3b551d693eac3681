// The progress page: the figures of a list from the game's records and the learning tables, the
// streak, and the page itself in both languages and on tall and wide screens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "learn/LearnStore.h"
#include "learn/Learning.h"
#include "learn/Progress.h"
#include "learn/ProgressScript.h"
#include "platform/Calendar.h"
#include "platform/TableStore.h"

using namespace lexi;
using namespace lexi::test;

namespace {

const int kToday = DayFromDate(2024, 5, 20);
const std::string kRoot = "ProgressPanel/Canvas/";

// Thirty words a list: ten lessons.
std::vector<WordRec> ThirtyWords() {
    std::vector<WordRec> words;
    for (int i = 0; i < 30; ++i) {
        std::string w = "word" + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i);
        words.push_back({w, "Say " + w + " now.", "字", "例句"});
    }
    return words;
}

// A game on the progress page (or another scene) with its calendar at kToday.
struct ProgressGame {
    explicit ProgressGame(const std::string& lang = "en", int width = 1280, int height = 720,
                          const std::string& scene = "Menu")
        : assets(ThirtyWords()) {
        Log::Get().SetEcho(false);
        GameOptions go;
        go.assetsDir = assets.Path();
        go.noAds = true;
        go.firstScene = scene;
        go.width = width;
        go.height = height;
        game = std::make_unique<Game>(go);
        game->State().StartScript.LangZhFlag = lang == "zh-TW";
        game->engine().Service<Calendar>()->SetToday(kToday);
        driver = std::make_unique<Driver>(*game);
    }
    Engine& engine() { return game->engine(); }
    LearnStore& Store() { return LearningOf(engine())->Store(); }
    std::string Text(const std::string& path) {
        GameObject* o = engine().Find(kRoot + path);
        auto* t = o ? o->GetComponent<lexi::Text>() : nullptr;
        return t ? t->GetText() : "<no text at " + path + ">";
    }
    Rect RectOf(const std::string& path) {
        GameObject* o = engine().Find(kRoot + path);
        auto* w = o ? o->GetComponent<Widget>() : nullptr;
        return w ? w->ScreenRect() : Rect{};
    }
    void Pass(int list, int lesson, float seconds) {
        engine().prefs().SetInt("RecordCount" + std::to_string(list) + "_" + std::to_string(lesson), 1);
        engine().prefs().SetFloat("RecordTime" + std::to_string(list) + "_" + std::to_string(lesson), seconds);
    }
    void Played(int list, int day, SetKind kind = SetKind::Lesson) {
        SetOutcome o;
        o.list = list;
        o.kind = kind;
        Store().RecordSet(o, day);
    }
    // Deck and learned rows put in place directly, so they add no played set of their own.
    void InDeck(int list, int record, int due) {
        Store().Tables().Write({{"INSERT INTO review_words(list, record, box, due, last_seen) VALUES (?1, ?2, 2, ?3, ?3)",
                                 {static_cast<long long>(list), static_cast<long long>(record), IsoDate(due)}}});
    }
    void Learned(int list, int record) {
        Store().Tables().Write({{"INSERT INTO learned_words(list, record, learned_on) VALUES (?1, ?2, '2024-01-01')",
                                 {static_cast<long long>(list), static_cast<long long>(record)}}});
    }

    TempAssets assets;
    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> driver;
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

TEST(Progress, TheStreakCountsDaysInARowUpToToday) {
    struct Case {
        const char* what;
        std::vector<int> daysBack;
        int streak;
    } cases[] = {
        {"never played", {}, 0},
        {"today only", {0}, 1},
        {"today and the two days before", {0, 1, 2}, 3},
        {"not yet today: yesterday's run still counts", {1, 2}, 2},
        {"a gap ends it", {0, 1, 3, 4, 5}, 2},
        {"two days ago only: broken", {2}, 0},
    };
    for (const Case& c : cases) {
        std::vector<DayCount> days;
        for (int back : c.daysBack) days.push_back({kToday - back, 1});
        EXPECT_EQ(CurrentStreak(days, kToday), c.streak) << c.what;
    }
}

TEST(Progress, AListsFiguresComeFromItsRecordsDeckAndHistoryAlone) {
    ProgressGame g;
    g.game->Begin();
    // Easy: lessons 0-5 and 7 passed; lesson 2's time is below what counts as a record.
    const float times[] = {95, 40, 1.5f, 61, 33, 70, 0, 52};
    for (int n = 0; n < 8; ++n)
        if (n != 6) g.Pass(0, n, times[n]);
    g.InDeck(0, 4, kToday - 1);  // a word of a passed lesson, overdue
    g.InDeck(0, 28, kToday + 1);  // not of a passed lesson, due tomorrow
    g.Learned(0, 27);             // missed once, then learned through review
    // Sets played: one outside the chart, then days 29, 2 and 1 back, and today.
    for (int back : {31, 29, 2, 1, 1, 0, 0}) g.Played(0, kToday - back);
    g.Played(0, kToday, SetKind::Review);
    // Another list's figures stay its own.
    g.Pass(1, 0, 20);
    g.InDeck(1, 2, kToday);
    g.Played(1, kToday - 3);

    ListProgress p = ReadListProgress(g.engine(), g.Store(), 0, kToday);
    EXPECT_EQ(p.lessons, 334);
    EXPECT_EQ(p.lessonsPassed, 7);
    // Records 0-17 and 21-23 of the passed lessons and 27 learned, less 4 in review.
    EXPECT_EQ(p.wordsLearned, 21);
    EXPECT_EQ(p.inReview, 2);
    EXPECT_EQ(p.dueToday, 1);
    ASSERT_EQ(p.best.size(), 5u);
    const int fastest[] = {4, 1, 7, 3, 5};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.best[i].lesson, fastest[i]) << i;
    EXPECT_FLOAT_EQ(p.best[0].seconds, 33);
    std::array<int, kChartDays> sets{};
    sets[0] = 1;
    sets[27] = 1;
    sets[28] = 2;
    sets[29] = 3;
    EXPECT_EQ(p.setsPerDay, sets);
    EXPECT_EQ(p.streak, 3);

    ListProgress medium = ReadListProgress(g.engine(), g.Store(), 1, kToday);
    EXPECT_EQ(medium.lessonsPassed, 1);
    EXPECT_EQ(medium.wordsLearned, 2);
    EXPECT_EQ(medium.inReview, 1);
    EXPECT_EQ(medium.streak, 0);
    EXPECT_EQ(ReadListProgress(g.engine(), g.Store(), 3, kToday).lessons, 167);
}

TEST(ProgressPage, ShowsTheChosenListInBothLanguagesAndTheTabsSwitchIt) {
    struct Case {
        const char* lang;
        const char* title;
        const char* list;
        const char* due;
        const char* streak;
        const char* bestRow;
        const char* empty;
    } cases[] = {
        {"en", "Progress", "Medium", "1 due today", "Streak: 2 days", "Lesson 4", "No lesson passed yet"},
        {"zh-TW", "學習進度", "中級", "今天到期 1", "連續 2 天", "課程 4", "還沒有通過的課程"},
    };
    for (const Case& c : cases) {
        ProgressGame g(c.lang, 1280, 720, "Progress");
        g.game->State().MenuScript.SelDiff = 1;
        g.Pass(1, 3, 83);
        g.InDeck(1, 5, kToday);
        g.InDeck(1, 6, kToday + 2);
        g.Played(1, kToday - 1);
        g.Played(1, kToday);
        g.game->Begin();
        g.driver->Execute("step 2");
        EXPECT_EQ(g.Text("Menus/Title"), c.title);
        EXPECT_EQ(g.Text("Menus/ListText"), c.list);
        EXPECT_EQ(g.Text("Summary/Stat0/Value"), "1 / 334");
        EXPECT_EQ(g.Text("Summary/Stat1/Value"), "3");
        EXPECT_EQ(g.Text("Summary/Stat2/Value"), "2");
        EXPECT_EQ(g.Text("Summary/Stat2/Note"), c.due);
        EXPECT_EQ(g.Text("Chart/Streak"), c.streak);
        EXPECT_EQ(g.Text("Best/Rows/Row0/Name"), c.bestRow);
        EXPECT_EQ(g.Text("Best/Rows/Row0/Time"), "01:23");
        EXPECT_FALSE(g.engine().Find(kRoot + "Best/Rows/Row1")->ActiveSelf());
        EXPECT_FALSE(g.engine().Find(kRoot + "Best/Empty")->ActiveSelf());
        // Today's bar is the tallest and stands out; a day without a set keeps a stub.
        const Rect today = g.RectOf("Chart/Bars/Bar29"), yesterday = g.RectOf("Chart/Bars/Bar28");
        EXPECT_GT(today.h, 50);
        EXPECT_FLOAT_EQ(today.h, yesterday.h);
        EXPECT_LT(g.RectOf("Chart/Bars/Bar0").h, 10);

        g.driver->Execute("wait 0.4");  // the page's buttons are dead for a moment as it opens
        g.driver->Execute("click " + kRoot + "Lists/PbExam");
        EXPECT_NE(g.Text("Menus/ListText"), c.list);
        EXPECT_EQ(g.Text("Summary/Stat0/Value"), "0 / 334");
        EXPECT_TRUE(g.engine().Find(kRoot + "Best/Empty")->ActiveSelf());
        g.driver->Execute("wait 0.4");
        g.driver->Execute("key escape");
        EXPECT_EQ(g.engine().SceneName(), "Menu");
    }
}

// A difficulty a script sets beyond the four lists plays Easy's list, so the page opens on it;
// a tab handed such a value does the same.
TEST(ProgressPage, DifficultiesWithoutAListOpenTheListTheyPlay) {
    for (int diff : {4, 7, -1}) {
        ProgressGame g("en", 1280, 720, "Progress");
        g.game->State().MenuScript.SelDiff = diff;
        g.Pass(0, 2, 61);
        g.Pass(3, 0, 50);
        g.game->Begin();
        g.driver->Execute("step 2");
        EXPECT_EQ(g.Text("Menus/ListText"), "Easy") << diff;
        EXPECT_EQ(g.Text("Summary/Stat0/Value"), "1 / 334") << diff;
        EXPECT_EQ(g.Text("Best/Rows/Row0/Name"), "Lesson 3") << diff;
        g.driver->Execute("wait 0.4");
        g.driver->Execute("click " + kRoot + "Lists/PbLife");
        EXPECT_EQ(g.Text("Menus/ListText"), "Common") << diff;
        g.driver->Execute("wait 0.4");
        g.engine().Find("ProgressScript")->GetComponent<ProgressScript>()->OnList(diff + 5);
        EXPECT_EQ(g.Text("Menus/ListText"), "Easy") << diff;
    }
}

TEST(ProgressPage, TheCardsFitTallWideAndSquareScreensWithoutOverlapping) {
    struct Case {
        int w, h;
        bool stacked;
    } cases[] = {{720, 1280, true}, {1280, 720, false}, {1080, 1000, false}, {2400, 1080, false}, {600, 1400, true}};
    for (const Case& c : cases) {
        ProgressGame g("en", c.w, c.h, "Progress");
        g.game->Begin();
        g.driver->Execute("step 2");
        const Rect tabs = g.RectOf("Lists"), summary = g.RectOf("Summary"), chart = g.RectOf("Chart"),
                   best = g.RectOf("Best");
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        for (const Rect& r : {summary, chart, best}) {
            EXPECT_GE(r.x, 0) << at;
            EXPECT_LE(r.x + r.w, c.w + 0.5f) << at;
            EXPECT_LE(r.y + r.h, c.h + 0.5f) << at;
            EXPECT_GE(r.y, tabs.y + tabs.h) << at;
        }
        EXPECT_FALSE(Overlap(summary, chart)) << at;
        EXPECT_FALSE(Overlap(summary, best)) << at;
        EXPECT_FALSE(Overlap(chart, best)) << at;
        EXPECT_EQ(chart.y > summary.y, c.stacked) << at;
    }
}
