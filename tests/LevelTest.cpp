// The level list: locks, the next lesson's caption, stars, list length, scroll position, taps.
#include <gtest/gtest.h>

#include <cmath>

#include "FrontFixture.h"
#include "frontend/LevelScript.h"
#include "platform/Engine.h"

using namespace lexi;
using namespace lexi::test;

namespace {

const std::string L = std::string(kLevelListContent) + "/";

std::string LessonPath(int number) {
    char name[16];
    // The number is padded to three digits, so lesson 1 is looked up as "Lesson001", the name its
    // button has in the list.
    std::snprintf(name, sizeof name, "Lesson%03d", number);
    return L + name;
}

// The level list opened directly for a difficulty, with stored values, built and scrolled.
struct LevelGame : FrontGame {
    // Begin opens the scene before the difficulty and the stored values are set. That is early
    // enough because the list is built on the first stepped frame and scrolled on the second, both
    // of which happen in the step at the end.
    explicit LevelGame(int diff, std::initializer_list<std::pair<std::string, int>> stored = {})
        : FrontGame("en", "Level") {
        Begin();
        State().MenuScript.SelDiff = diff;
        for (auto& [k, v] : stored) engine().prefs().SetInt(k, v);
        Run("step 3");
    }
    LevelScript& list() { return *Get<LevelScript>("LevelScript"); }
    int Stars(int number) {
        int n = 0;
        // Adds one for each visible star; a star whose object does not exist counts as not shown.
        for (int k = 0; k < LevelScript::kStarCount; ++k) n += Active(LessonPath(number) + "/Star" + std::to_string(k));
        return n;
    }
    bool Orange(int number) {
        return Near(Get<Text>(LessonPath(number) + "/NameText")->GetColor(), 225 / 255.0f, 80 / 255.0f, 0);
    }
    // The lesson must be in the list: this helper and the two colour helpers use the widget
    // without a null check.
    bool Open(int number) { return Get<Button>(LessonPath(number))->Interactable(); }
    bool Grey(int number) {
        return Near(Get<Image>(LessonPath(number))->GetColor(), 202 / 255.0f, 202 / 255.0f, 202 / 255.0f);
    }
};

}  // namespace

TEST(Level, ButtonsFollowTheRecords) {
    struct Lesson {
        int number;
        bool open, orange;
        int stars;
    };
    // The unlock value is the zero-based index of the next lesson: 2 opens lessons 1 to 3 and
    // paints lesson 3 orange. Star counts use the same index, so RecordCount0_1 belongs to lesson
    // 2. A count of 7 shows five stars, a negative one none, and a locked lesson none even with a
    // count stored. An unlock of 500 opens the whole list, and -9 acts like 0.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> stored;
        std::vector<Lesson> lessons;
    } cases[] = {
        {"no records", {}, {{1, true, true, 0}, {2, false, false, 0}, {334, false, false, 0}}},
        {"passes",
         {{"RecordRunLevelMax0", 2}, {"RecordCount0_0", 7}, {"RecordCount0_1", 3}, {"RecordCount0_5", 4}},
         {{1, true, false, 5}, {2, true, false, 3}, {3, true, true, 0}, {4, false, false, 0}, {6, false, false, 0}}},
        {"negative counts", {{"RecordRunLevelMax0", 1}, {"RecordCount0_0", -4}}, {{1, true, false, 0}, {2, true, true, 0}}},
        {"all unlocked", {{"RecordRunLevelMax0", 500}, {"RecordCount0_333", 1}},
         {{1, true, false, 0}, {333, true, false, 0}, {334, true, false, 1}}},
        {"negative unlock", {{"RecordRunLevelMax0", -9}}, {{1, true, true, 0}, {2, false, false, 0}}},
    };
    for (const Case& c : cases) {
        LevelGame g(0);
        for (auto& [k, v] : c.stored) g.engine().prefs().SetInt(k, v);
        // The list was already built without records, so the scene is loaded again to make it read
        // the stored values.
        g.Run("load Level");
        g.Run("step 3");
        for (const Lesson& l : c.lessons) {
            EXPECT_EQ(g.Open(l.number), l.open) << c.what << " lesson " << l.number;
            EXPECT_EQ(g.Grey(l.number), !l.open) << c.what << " lesson " << l.number;
            EXPECT_EQ(g.Active(LessonPath(l.number) + "/Lock"), !l.open) << c.what << " lesson " << l.number;
            EXPECT_EQ(g.Orange(l.number), l.orange) << c.what << " lesson " << l.number;
            EXPECT_EQ(g.Stars(l.number), l.stars) << c.what << " lesson " << l.number;
            EXPECT_EQ(g.TextAt(LessonPath(l.number) + "/NameText"), "Lesson " + std::to_string(l.number));
        }
    }
}

TEST(Level, EachDifficultyKeepsItsLessonsAndLabels) {
    struct Case {
        int diff;
        size_t buttons;
        const char* label;
    } cases[] = {{0, 334, "Easy"}, {1, 334, "Medium"}, {2, 334, "Hard"}, {3, 167, "Common"}};
    for (const Case& c : cases) {
        LevelGame g(c.diff);
        GameObject* content = g.engine().Find(kLevelListContent);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->Children().size(), c.buttons) << c.diff;
        // The last child carries the highest number, so the buttons stand in lesson order.
        EXPECT_EQ(content->Children().back()->Name(), c.diff == 3 ? "Lesson167" : "Lesson334");
        EXPECT_EQ(g.TextAt(kLevelDiffText), c.label);
        EXPECT_EQ(g.TextAt(kLevelFunText), "Lesson");
        // The list ends with its last row of three.
        auto* view = g.Get<ScrollView>("MenuPanel/Canvas/ScrollList/ListViewPort");
        // The division rounds up to whole rows of three. 334 lessons need 112 rows and 40 + 112 *
        // 190 - 20 = 21300; 167 need 56 rows and 10660.
        EXPECT_FLOAT_EQ(view->ContentHeight(), 20 * 2 + ((c.buttons + 2) / 3) * 190.0f - 20) << c.diff;
    }
}

// A difficulty a script sets beyond the four lists plays Easy's lessons under Common's label, and
// keeps the picked lesson only where SelLevel has a slot for it.
TEST(Level, DifficultiesWithoutAListUseTheirStandIns) {
    struct Case {
        // SelLevel has five slots. Difficulty 4 has one and gets the index 1 of lesson 2, while 5
        // and -1 lie outside and must leave the vector alone. The stored preference is written in
        // all three cases.
        int diff;
        std::vector<int> selLevel;
    } cases[] = {{4, {0, 0, 0, 0, 1}}, {5, {0, 0, 0, 0, 0}}, {-1, {0, 0, 0, 0, 0}}};
    for (const Case& c : cases) {
        LevelGame g(c.diff);
        EXPECT_EQ(g.engine().Find(kLevelListContent)->Children().size(), 334u) << c.diff;
        EXPECT_EQ(g.TextAt(kLevelDiffText), "Common") << c.diff;
        // Taps in the scene's first 0.5 s are ignored, so the pick has to come later.
        g.Run("wait 1");
        // Calls the handler directly, so the lock on the button of lesson 2 plays no part.
        g.list().ClickListButton("Lesson002");
        EXPECT_EQ(g.State().MenuScript.SelLevel, c.selLevel) << c.diff;
        EXPECT_EQ(g.engine().prefs().GetInt("SelLevel" + std::to_string(c.diff)), 1) << c.diff;
    }
}

TEST(Level, ChineseLabels) {
    const char* labels[] = {"初級", "中級", "檢定", "常用"};
    for (int d = 0; d < 4; ++d) {
        // LevelGame is fixed to English, so this test sets up its own game and puts the flag and
        // the difficulty in place before the first step.
        FrontGame g("zh-TW", "Level");
        g.Begin();
        g.State().StartScript.LangZhFlag = true;  // no start scene here to decide it
        g.State().MenuScript.SelDiff = d;
        g.Run("step 2");
        EXPECT_EQ(g.TextAt(kLevelDiffText), labels[d]);
        EXPECT_EQ(g.TextAt(kLevelFunText), "課程");
    }
}

// A value of 1 is the top of the list and 0 the bottom. The stored index is divided by 3 to give
// its row, and the row by the last row: 300 is row 100 of 111, so the value is 1 - 100 / 111. The
// lesson count itself is still accepted, so 334 goes to the bottom, while 335 and -4 open at the
// top.
TEST(Level, OpensAtTheGroupOfTheLastPickedLesson) {
    struct Case {
        int diff, stored;
        float value;
    } cases[] = {
        {0, 0, 1},   {0, 300, 1 - 100.0f / 111}, {0, 334, 0}, {0, 335, 1}, {0, -4, 1},
        {3, 167, 0}, {3, 166, 1 - 55.0f / 55},   {1, 5, 1 - 1.0f / 111},
    };
    for (const Case& c : cases) {
        LevelGame g(c.diff, {{"SelLevel" + std::to_string(c.diff), c.stored}});
        EXPECT_NEAR(g.list().scrollbar()->Value(), c.value, 1e-5f) << c.diff << " " << c.stored;
        // The view has to follow the scrollbar, not merely the scrollbar hold the right value.
        EXPECT_NEAR(g.Get<ScrollView>("MenuPanel/Canvas/ScrollList/ListViewPort")->Value(), c.value, 1e-5f);
    }
}

// The first six characters are skipped without being compared, so "Xyzzy!7" gives 7. What follows
// must be one to three digits with a value from 1 to 334. Lessons count from 1, which leaves 0
// free to mean that there is no such lesson.
TEST(Level, ButtonNamesGiveTheirNumberOnlyAsDigitsWithinTheList) {
    struct Case {
        const char* name;
        int number;
    } cases[] = {{"Lesson1", 1},    {"Lesson12", 12},  {"Lesson334", 334}, {"Lesson001", 1},   {"Xyzzy!7", 7},
                 {"Lesson0", 0},    {"Lesson000", 0},  {"Lesson335", 0},   {"Lesson", 0},      {"Lesson1234", 0},
                 {"LessonX1", 0},   {"Lesson3a4", 0},  {"Lesson-1", 0},    {"Lesson 12", 0},   {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(LevelScript::LessonNumberFromName(c.name, 334), c.number) << c.name;
}

TEST(Level, TappingALessonStartsItsSet) {
    LevelGame g(2, {{"RecordRunLevelMax2", 10}});
    auto& m = g.State().MenuScript;
    // Both values are set to something other than 0, so that the resets checked at the end can be
    // seen to happen.
    m.ExamRunIndex = 2;
    m.RestartMode = 1;
    g.Run("click " + LessonPath(1));  // within the first 0.5 s: ignored
    EXPECT_EQ(g.Scene(), "Level");
    g.Wait(0.5f);
    // Neither name gives a lesson number. The handler must then change nothing: no scene change,
    // no stored pick and no request for an ad.
    g.list().ClickListButton("Lesson000");
    g.list().ClickListButton("Lesson9x9");
    g.Run("step 1");
    EXPECT_EQ(g.Scene(), "Level");
    EXPECT_FALSE(g.engine().prefs().HasKey("SelLevel2"));
    EXPECT_FALSE(g.State().StartScript.InterstitialShowFlag);

    g.Run("click " + LessonPath(7));
    EXPECT_EQ(g.Scene(), "MainGame");
    // Button numbers start at 1 and stored picks at 0, so lesson 7 is kept as 6, both in the
    // shared state and in the preferences.
    EXPECT_EQ(m.SelLevel[2], 6);
    EXPECT_EQ(g.engine().prefs().GetInt("SelLevel2"), 6);
    EXPECT_EQ(m.ExamRunIndex, 0);
    EXPECT_EQ(m.RestartMode, 0);
    EXPECT_TRUE(g.State().StartScript.InterstitialShowFlag);
    EXPECT_TRUE(g.State().StartScript.BannerViewCloseFlag);
}

TEST(Level, RandomLessonHomeAndEscape) {
    {
        LevelGame g(3);
        g.Wait(0.5f);
        g.State().MenuScript.RestartMode = 1;
        g.Run("click MenuPanel/Canvas/Menus/PbRandom");
        EXPECT_EQ(g.Scene(), "MainGame");
        EXPECT_GE(g.State().MenuScript.SelLevel[3], 0);
        // The random pick is a zero-based index too, so with the 167 lessons of this list it runs
        // from 0 to 166.
        EXPECT_LT(g.State().MenuScript.SelLevel[3], 167);
        EXPECT_EQ(g.State().MenuScript.RestartMode, 0);
        EXPECT_FALSE(g.engine().prefs().HasKey("SelLevel3"));  // stores nothing, asks for no ad
        EXPECT_FALSE(g.State().StartScript.InterstitialShowFlag);
        EXPECT_FALSE(g.State().StartScript.BannerViewCloseFlag);
    }
    // The home button and the escape key have to lead to the same place. Each gets its own game,
    // because the first one leaves the level list.
    for (const char* how : {"click MenuPanel/Canvas/Menus/PbHome", "key escape"}) {
        LevelGame g(0);
        g.Wait(0.5f);
        g.Run(how);
        EXPECT_EQ(g.Scene(), "Menu") << how;
    }
}

TEST(Level, OpeningTheListRebuildsTheBanner) {
    LevelGame g(0);
    // The flag in the shared state is what opening the list leaves behind, so the test reads it
    // there and needs no banner on screen.
    EXPECT_TRUE(g.State().StartScript.BannerViewReloadFlag);
}
