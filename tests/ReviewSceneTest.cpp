// Review sets and the deck as a player meets them: the Review buttons of the level list and the
// main menu, a review set played through the play scene (a stand-in board, the real test and
// dialogs), Next, Again and the way back, and what lesson sets hand to the deck.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "learn/LearnStore.h"
#include "learn/Learning.h"
#include "learn/ReviewPlay.h"
#include "platform/Calendar.h"
#include "platform/TableStore.h"

using namespace lexi;
using namespace lexi::test;

namespace {

const int kDay0 = DayFromDate(2024, 5, 1);
constexpr const char* kExam = "UiGroup/Canvas/ExamPanel/";
constexpr const char* kLevelReview = "MenuPanel/Canvas/PbReview";
constexpr const char* kMenuReview = "MenuGroup/Canvas/MenuEn/MainMenu/PbReview";
constexpr const char* kMenuProgress = "MenuGroup/Canvas/MenuEn/MainMenu/PbProgress";

// The fixture's lists hold cat, sun, red (lesson 0) and dog, cup, box (lesson 1).
enum Record { kCat, kSun, kRed, kDog, kCup, kBox };

// A game that opens a front-end scene, with the stand-in board in its play scene and a fixed day.
class ReviewGame {
public:
    explicit ReviewGame(const std::string& firstScene, std::vector<WordRec> words = FixtureWords())
        : assets(words) {
        Log::Get().SetEcho(false);
        GameOptions go;
        go.seed = 1;
        go.assetsDir = assets.Path();
        go.noAds = true;
        go.firstScene = firstScene;
        game = std::make_unique<Game>(go);
        game->engine().RegisterScene("MainGame", [](Engine& e) {
            PlayScript* play = BuildPlayController(e);
            e.CreateObject("Scripts")->AddComponent<FakeBoard>(FakeBoardSetup{});
            e.CreateObject("MjMastObj");
            e.CreateObject("CamTarget");
            BuildPlaySceneContent(e, play);
        });
        driver = std::make_unique<Driver>(*game);
        SetDay(0);
    }

    void Begin() { game->Begin(); }
    Engine& engine() { return game->engine(); }
    SharedState& State() { return game->State(); }
    LearnStore& deck() { return LearningOf(engine())->Store(); }
    std::string Do(const std::string& c) { return driver->Execute(c); }
    void SetDay(int d) { engine().Service<Calendar>()->SetToday(kDay0 + d); }
    const std::string& Scene() { return engine().SceneName(); }
    PlayScript* play() {
        GameObject* o = engine().Find("PlayScript");
        return o ? o->GetComponent<PlayScript>() : nullptr;
    }
    bool Active(const std::string& path) {
        GameObject* o = engine().Find(path);
        return o && o->ActiveInHierarchy();
    }
    std::string Text(const std::string& path) {
        GameObject* o = engine().Find(path);
        auto* t = o ? o->GetComponent<lexi::Text>() : nullptr;
        return t ? t->GetText() : "<no text at " + path + ">";
    }
    bool StepUntil(const std::function<bool()>& pred, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            game->Step();
        }
        return pred();
    }
    // A word missed in a lesson `day` days after the fixed first day.
    void Miss(int list, int record, int day) {
        SetOutcome o;
        o.list = list;
        o.answers = {{record, false}};
        deck().RecordSet(o, kDay0 + day);
    }

    // Clears every board of the set (the stand-in board is cleared on cue) up to its test.
    void PlayBoards() {
        for (;;) {
            ASSERT_TRUE(StepUntil([this] { return play() && play()->StartRunFlag; }));
            const int index = State().MenuScript.ExamRunIndex;
            State().MakeCube.FinalFlag = true;
            ASSERT_TRUE(StepUntil([&] { return !play() || play()->RunStep >= 10000 ||
                                               State().MenuScript.ExamRunIndex != index; }));
            if (play() && play()->RunStep >= 19999) return;
        }
    }
    // Answers each question asked, right unless `wrong` names its word, and waits for the dialog.
    void AnswerTest(const std::string& wrong = "") {
        ASSERT_EQ(play()->RunStep, 19999);
        for (int i = 0; i < play()->QuestionCount; ++i) {
            const std::string& word = State().MenuScript.ExamString[play()->FinalExamOrder[i]];
            Do(std::string("click ") + kExam + "Exams" + std::to_string(i) + "/InputField");
            Do("type " + (word == wrong ? std::string("nope") : word));
        }
        Do("wait 0.6");
        Do(std::string("click ") + kExam + "PbSubmit");
        ASSERT_TRUE(StepUntil([this] { return play()->RunStep == 11002 || play()->RunStep == 12002; }));
    }
    std::vector<std::string> SetWords() {
        const auto& m = State().MenuScript;
        return {m.ExamString.begin(), m.ExamString.begin() + m.ExamRunMax};
    }
    std::vector<std::string> HistoryKinds() {
        std::vector<std::string> out;
        for (auto& r : deck().Tables().Query("SELECT kind, passed FROM play_history ORDER BY id"))
            out.push_back(SqlText(r[0]) + (SqlInt(r[1]) ? " passed" : " failed"));
        return out;
    }

    TempAssets assets;
    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> driver;
};

}  // namespace

TEST(ReviewSet, APassedReviewWritesNoRecordUnlocksNothingAndMovesItsWordsOn) {
    ReviewGame g("Level");
    g.Miss(0, kCup, 0);
    g.Miss(0, kSun, 1);
    g.SetDay(2);
    g.Begin();
    g.Do("wait 0.6");
    EXPECT_EQ(g.Text(std::string(kLevelReview) + "/Label"), "Review 2 due words");
    g.Do(std::string("click ") + kLevelReview);
    g.Do("step 2");
    ASSERT_EQ(g.Scene(), "MainGame");
    ASSERT_TRUE(g.StepUntil([&] { return g.play() && g.play()->RunStep >= 1001; }));
    EXPECT_EQ(g.SetWords(), (std::vector<std::string>{"cup", "sun"}));  // oldest due first
    EXPECT_EQ(g.Text("UiGroup/Canvas/MenuPanel/LevelText"), "Easy: Review - 1");
    g.PlayBoards();
    // Two words, two questions: the third row is not shown.
    EXPECT_TRUE(g.Active(std::string(kExam) + "Exams1"));
    EXPECT_FALSE(g.Active(std::string(kExam) + "Exams2"));
    g.AnswerTest();
    EXPECT_EQ(g.play()->RunStep, 11002);

    EXPECT_TRUE(g.engine().prefs().All().empty());  // no best time, no count, no unlock
    for (int r : {kCup, kSun}) {
        auto w = g.deck().Find(0, r);
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(w->box, 2);
        EXPECT_EQ(IsoDate(w->due), "2024-05-05");
    }
    EXPECT_EQ(g.HistoryKinds(), (std::vector<std::string>{"lesson failed", "lesson failed", "review passed"}));

    // Nothing else is due: Next says so and goes back to the level list, with no interstitial.
    g.State().StartScript.InterstitialShowFlag = false;
    g.Do("click UiGroup/Canvas/FinalPanel/PbNext");
    EXPECT_TRUE(g.Active("UiGroup/Canvas/ReviewDonePanel"));
    EXPECT_EQ(g.Text("UiGroup/Canvas/ReviewDonePanel/Title"), "All reviewed!");
    EXPECT_FALSE(g.State().StartScript.InterstitialShowFlag);
    ASSERT_TRUE(g.StepUntil([&] { return g.Scene() == "Level"; }, 200));
    g.Do("step 2");
    EXPECT_FALSE(LearningOf(g.engine())->InReview());
    EXPECT_EQ(g.State().MenuScript.ExamRunMax, 3);
    EXPECT_EQ(g.Text(std::string(kLevelReview) + "/Label"), "Nothing to review today");
    EXPECT_FALSE(g.engine().Find(kLevelReview)->GetComponent<Button>()->Interactable());
}

TEST(ReviewSet, NextTakesTheNextDueWordsAndAgainRepeatsThemWithoutAnInterstitial) {
    ReviewGame g("Level");
    for (int r : {kBox, kCat, kDog, kRed}) g.Miss(0, r, r);  // due on days 6, 1, 4, 3
    g.SetDay(10);
    g.Begin();
    g.Do("wait 0.6");
    g.Do(std::string("click ") + kLevelReview);
    g.Do("step 2");
    g.PlayBoards();
    EXPECT_EQ(g.SetWords(), (std::vector<std::string>{"cat", "red", "dog"}));
    g.AnswerTest();

    g.State().StartScript.InterstitialShowFlag = false;
    g.Do("click UiGroup/Canvas/FinalPanel/PbNext");
    g.Do("step 2");
    g.PlayBoards();
    EXPECT_EQ(g.SetWords(), (std::vector<std::string>{"box"}));  // fewer than three due: what is due
    EXPECT_EQ(g.play()->QuestionCount, 1);
    EXPECT_FALSE(g.State().StartScript.InterstitialShowFlag);
    g.AnswerTest("box");
    EXPECT_EQ(g.play()->RunStep, 12002);
    EXPECT_EQ(g.deck().Find(0, kBox)->box, 1);
    EXPECT_EQ(IsoDate(g.deck().Find(0, kBox)->due), "2024-05-12");

    // Again plays the missed word once more; a right answer the same day moves it nowhere.
    g.Do("click UiGroup/Canvas/OverPanel/PbAgain");
    g.Do("step 2");
    g.PlayBoards();
    EXPECT_EQ(g.SetWords(), (std::vector<std::string>{"box"}));
    EXPECT_FALSE(g.State().StartScript.InterstitialShowFlag);
    EXPECT_EQ(g.Text("UiGroup/Canvas/MenuPanel/LevelText"), "Easy: Review - 1");
    g.AnswerTest();
    EXPECT_EQ(g.deck().Find(0, kBox)->box, 1);
    EXPECT_EQ(g.deck().Find(0, kBox)->timesRight, 1);

    // Home leads back to where the review began.
    EXPECT_EQ(g.Text("UiGroup/Canvas/FinalPanel/PbExit/Text"), "Lessons");
    g.Do("wait 0.6");
    g.Do("click UiGroup/Canvas/FinalPanel/PbExit");
    EXPECT_EQ(g.Scene(), "Level");
}

TEST(ReviewSet, TheMainMenuShowsReviewOnlyWhenAWordIsDueAndPlaysTheOldestWordsList) {
    {
        ReviewGame none("Menu");
        none.Begin();
        none.Do("step 2");
        EXPECT_FALSE(none.Active(kMenuReview));
        EXPECT_TRUE(none.Active(kMenuProgress));
        EXPECT_EQ(none.engine().Find(kMenuProgress)->GetComponent<Widget>()->OffsetMin().x, -125);
        none.Do(std::string("click ") + kMenuProgress);
        none.Do("step 1");
        EXPECT_EQ(none.Scene(), "Progress");
    }
    ReviewGame g("Menu");
    g.Miss(0, kRed, 2);
    g.Miss(2, kDog, 0);  // the oldest: the review plays the Hard list
    g.Miss(0, kSun, 1);
    g.SetDay(3);
    g.Begin();
    g.Do("wait 0.6");
    ASSERT_TRUE(g.Active(kMenuReview));
    EXPECT_EQ(g.Text(std::string(kMenuReview) + "/Label"), "Review (3)");
    // Beside Review, the Progress button takes taps where it is drawn.
    GameObject* progress = g.engine().Find(kMenuProgress);
    const Vec2 drawnAt = progress->GetComponent<Image>()->ScreenRect().Center();
    EXPECT_LT(drawnAt.x, g.engine().screen().width * 0.5f);
    EXPECT_EQ(g.engine().Service<UiSystem>()->HitTest(drawnAt), progress->GetComponent<Button>());
    g.Do(std::string("click ") + kMenuReview);
    g.Do("step 2");
    ASSERT_EQ(g.Scene(), "MainGame");
    ASSERT_TRUE(g.StepUntil([&] { return g.play() && g.play()->RunStep >= 1001; }));
    EXPECT_EQ(g.State().MenuScript.SelDiff, 2);
    EXPECT_EQ(g.SetWords(), (std::vector<std::string>{"dog"}));
    EXPECT_EQ(g.Text("UiGroup/Canvas/MenuPanel/LevelText"), "Hard: Review - 1");
    g.Do("key escape");
    g.Do("step 1");
    EXPECT_EQ(g.Scene(), "Menu");
    EXPECT_FALSE(LearningOf(g.engine())->InReview());
}

TEST(LessonSets, WrongAnswersEnterTheDeckAndRightOnesMoveDueWordsOn) {
    ReviewGame g("MainGame");  // Easy lesson 0: cat, sun, red
    // "sun" went in on day 4 and was right on day 5: box 2, due on day 7.
    g.Miss(0, kSun, 4);
    SetOutcome right;
    right.answers = {{kSun, true}};
    g.deck().RecordSet(right, kDay0 + 5);
    g.SetDay(7);
    g.Begin();
    g.PlayBoards();
    g.AnswerTest("cat");
    EXPECT_EQ(g.play()->RunStep, 12002);

    auto cat = g.deck().Find(0, kCat);
    ASSERT_TRUE(cat.has_value());
    EXPECT_EQ(cat->box, 1);
    EXPECT_EQ(IsoDate(cat->due), "2024-05-09");
    EXPECT_EQ(g.deck().Find(0, kSun)->box, 3);  // right while due: a right review
    EXPECT_EQ(IsoDate(g.deck().Find(0, kSun)->due), "2024-05-12");
    EXPECT_FALSE(g.deck().Find(0, kRed).has_value());
    auto rows = g.deck().Tables().Query("SELECT kind, lesson, passed FROM play_history ORDER BY id DESC LIMIT 1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(SqlText(rows[0][0]), "lesson");
    EXPECT_EQ(SqlInt(rows[0][1]), 0);
    EXPECT_EQ(SqlInt(rows[0][2]), 0);
}

TEST(LessonSets, ATestThatCannotBeShownSendsTheWholeSetToTheDeck) {
    std::vector<WordRec> words = FixtureWords();
    words[kRed].example = "Stop at the light.";  // without its word: the test cannot ask it
    PlayGame::Options o;
    o.words = words;
    o.before = [](SharedState& s) { s.MenuScript.ExamRunMax = 1; };  // one board, then the test
    PlayGame g(o);
    ASSERT_TRUE(g.UntilPlay());
    g.State().MakeCube.FinalFlag = true;
    ASSERT_TRUE(g.StepUntil([&] { return g.play()->RunStep == 12002; }) >= 0);
    LearnStore& deck = LearningOf(g.engine())->Store();
    EXPECT_EQ(deck.DeckSize(0), 3);
    for (int r : {kCat, kSun, kRed}) EXPECT_EQ(deck.Find(0, r)->box, 1) << r;
}

TEST(ReviewDriver, DateMovesTheDayAndTheStateCountsTheDeck) {
    ReviewGame g("Menu");
    g.Miss(0, kSun, 0);
    g.Miss(3, kBox, 2);
    g.Begin();
    struct Case {
        const char* command;
        const char* answer;  // a part of it
    } cases[] = {
        {"date 2024-02-29", "\"today\":\"2024-02-29\""},
        {"date +2", "\"today\":\"2024-03-02\""},
        {"date", "\"today\":\"2024-03-02\""},
        {"date 2023-02-29", "\"error\""},
        {"date +x", "\"error\""},
        {"date -1", "\"error\""},
        {"date 9999-12-31", "\"today\":\"9999-12-31\""},
        {"date +1", "\"error\""},  // no fifth digit of years
        {"date 2024-05-02", "\"today\":\"2024-05-02\""},
    };
    for (const Case& c : cases) EXPECT_NE(g.Do(c.command).find(c.answer), std::string::npos) << c.command;
    // Day 1 of the deck: sun is due, box (missed on day 2) is not.
    const std::string state = g.Do("state");
    EXPECT_NE(state.find("\"review\":{\"today\":\"2024-05-02\",\"deck\":2,\"due\":1,\"deckByList\":[1,0,0,1],"
                         "\"dueByList\":[1,0,0,0],\"history\":2,\"inReview\":false"),
              std::string::npos)
        << state.substr(0, 400);
}
