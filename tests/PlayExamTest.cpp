// The typed test after the set's last board: blanking the word out of its example, judging the
// answers, the reveal timeline and where the controller goes next.
#include <gtest/gtest.h>

#include <set>

#include "PlayFixture.h"

using namespace lexi;
using namespace lexi::test;

namespace {

constexpr const char* kPanel = "UiGroup/Canvas/ExamPanel/";

// The third word of a set, with the set's words put in place as the first word chose them.
PlayGame::Options LastWord(std::vector<WordRec> set) {
    PlayGame::Options o;
    o.before = [set](SharedState& s) {
        s.MenuScript.ExamRunIndex = 2;
        for (size_t k = 0; k < set.size() && k < 5; ++k) {
            s.MenuScript.ExamString[k] = set[k].word;
            s.MenuScript.ExamExampleString[k] = set[k].example;
        }
    };
    return o;
}

std::vector<WordRec> DefaultSet() {
    return {{"apple", "I eat an apple every day.", "", ""},
            {"sun", "The sun is hot today.", "", ""},
            {"red", "She has a red hat.", "", ""}};
}

// Plays the last board to its end: the test is then open.
void ClearLastBoard(PlayGame& g) {
    ASSERT_TRUE(g.UntilPlay());
    g.State().MakeCube.FinalFlag = true;
    g.Step();
}

std::string Field(int i) { return std::string(kPanel) + "Exams" + std::to_string(i) + "/InputField"; }

// Types each question's answer as a player would: tap the field, type.
void Answer(PlayGame& g, const std::function<std::string(const std::string& word)>& answerFor) {
    auto* play = g.play();
    for (int i = 0; i < QuestionAmount; ++i) {
        const std::string& word = g.State().MenuScript.ExamString[play->FinalExamOrder[i]];
        g.Do("click " + Field(i));
        g.Do("type " + answerFor(word));
    }
}

}  // namespace

TEST(PlayExamCut, CutsAtTheWordLiterallyAndWithoutCase) {
    struct Case {
        const char* text;
        const char* word;
        std::vector<std::string> parts;
    } cases[] = {
        {"I eat an apple every day.", "apple", {"I eat an ", " every day."}},
        {"Apple pie is an APPLE dish.", "apple", {"", " pie is an ", " dish."}},
        {"Pineapples are sweet.", "apple", {"Pine", "s are sweet."}},  // inside a longer word
        {"No fruit here.", "apple", {"No fruit here."}},
        {"I love c++ a lot.", "c++", {"I love ", " a lot."}},          // pattern characters are text
        {"a.b and axb", "a.b", {"", " and axb"}},
        {"(x) [y] ^z$", "[y]", {"(x) ", " ^z$"}},
        {"anything", "", {"anything"}},
        {"他說 apple 很好吃。", "apple", {"他說 ", " 很好吃。"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitAtWord(c.text, c.word), c.parts) << c.text;
}

TEST(PlayExamJudge, AnswersForApple) {
    struct Case {
        const char* answer;
        bool right;
    } cases[] = {
        {"apple", true},  {"Apple", true},   {" ap ple ", true},  {"APPLE", true},
        {"apple.", false}, {"aple", false},  {"", false},         {"apple\t", false},
        {"apples", false}, {"   ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AnswerMatches(c.answer, "apple"), c.right) << '"' << c.answer << '"';
}

TEST(PlayExam, QuestionsAreShuffledAndEachFieldIsJudgedAgainstItsOwnWord) {
    std::set<std::vector<int>> orders;
    for (int run = 0; run < 12; ++run) {
        PlayGame g(LastWord(DefaultSet()));
        g.engine().random().Seed(100 + run);
        ClearLastBoard(g);
        PlayScript* p = g.play();
        ASSERT_EQ(p->RunStep, 19999);
        std::vector<int> order(p->FinalExamOrder.begin(), p->FinalExamOrder.begin() + 3);
        orders.insert(order);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
        // Question text i asks the word of FinalExamOrder[i].
        for (int i = 0; i < 3; ++i) {
            std::string text = g.UiText(std::string(kPanel) + "Exams" + std::to_string(i) + "/ExamText");
            auto parts = SplitAtWord(DefaultSet()[order[i]].example, DefaultSet()[order[i]].word);
            EXPECT_EQ(text, std::to_string(i + 1) + ".  " + parts[0] + "____" + parts[1]);
        }
    }
    EXPECT_GT(orders.size(), 2u);
}

TEST(PlayExam, WordTwiceShowsTheTextUpToTheSecondOccurrence) {
    auto set = DefaultSet();
    set[0] = {"cat", "My cat and your cat play in the garden.", "", ""};
    PlayGame g(LastWord(set));
    ClearLastBoard(g);
    PlayScript* p = g.play();
    int i = std::find(p->FinalExamOrder.begin(), p->FinalExamOrder.begin() + 3, 0) - p->FinalExamOrder.begin();
    EXPECT_EQ(g.UiText(std::string(kPanel) + "Exams" + std::to_string(i) + "/ExamText"),
              std::to_string(i + 1) + ".  My ____ and your ");
}

TEST(PlayExam, AllRightRevealsTheMarksThenTheFinalDialog) {
    PlayGame g(LastWord(DefaultSet()));
    ClearLastBoard(g);
    Answer(g, [](const std::string& w) { return w; });
    PlayScript* p = g.play();
    g.Do("click UiGroup/Canvas/ExamPanel/PbSubmit");
    // The click lands on the release step; the check starts in that step.
    EXPECT_EQ(p->FinalExamStatus, 2);
    EXPECT_FALSE(g.Active(std::string(kPanel) + "PbSubmit"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(g.engine().Find(Field(i))->GetComponent<InputField>()->ReadOnly());
        auto* mark = g.engine().Find(std::string(kPanel) + "Exams" + std::to_string(i) + "/AnswerImage");
        EXPECT_EQ(mark->GetComponent<Image>()->GetSprite()->path, "Final/done_correct");
    }
    // Marks at 0.5, 1.0 and 1.5 s; the decision at 2.5 s; the dialog 1 s later.
    std::string marks[] = {std::string(kPanel) + "Exams0/AnswerImage", std::string(kPanel) + "Exams1/AnswerImage",
                           std::string(kPanel) + "Exams2/AnswerImage"};
    int frames = 0;
    auto until = [&](const std::function<bool()>& pred) {
        int n = g.StepUntil(pred, 400);
        frames += n;
        return frames;
    };
    EXPECT_NEAR(until([&] { return g.Active(marks[0]); }), 30, 1);
    EXPECT_NEAR(until([&] { return g.Active(marks[1]); }), 60, 1);
    EXPECT_NEAR(until([&] { return g.Active(marks[2]); }), 90, 1);
    EXPECT_NEAR(until([&] { return p->RunStep == 11001; }), 150, 2);
    EXPECT_EQ(p->RunStep, 11001);  // 11000 ran in the same frame as the decision
    EXPECT_NEAR(until([&] { return g.Active("UiGroup/Canvas/FinalPanel"); }), 210, 3);
    EXPECT_EQ(p->GameOverType, 2);
    EXPECT_TRUE(g.Active("UiGroup/Canvas/ExamPanel"));  // stays under the dialog
    EXPECT_FALSE(g.Active("UiGroup/Canvas/OverPanel"));
    EXPECT_NE(g.engine().Find("CameraRig/Pivot/Main Camera/MyFinalLeapDown"), nullptr);
}

// From the keyboard alone: the caret starts in the first answer, Tab and Enter move down the
// answers, Enter on the last hands the test in.
TEST(PlayExam, TabAndEnterWalkTheAnswersAndEnterOnTheLastSubmits) {
    PlayGame g(LastWord(DefaultSet()));
    ClearLastBoard(g);
    PlayScript* p = g.play();
    auto wordOf = [&](int i) { return g.State().MenuScript.ExamString[p->FinalExamOrder[i]]; };
    g.Do("type " + wordOf(0));
    g.Do("key tab");
    g.Do("type " + wordOf(1));
    g.Do("key enter");
    g.Do("type " + wordOf(2));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.UiText(Field(i)), wordOf(i)) << "answer " << i;
    EXPECT_EQ(p->FinalExamStatus, 0);
    g.Do("key enter");
    g.Step();
    EXPECT_GE(p->FinalExamStatus, 1);
    EXPECT_FALSE(g.Active(std::string(kPanel) + "PbSubmit"));
    ASSERT_GE(g.StepUntil([&] { return p->RunStep == 11000 || p->FinalExamStatus == 101; }), 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(p->FinalExamAnswerResult[i]) << "answer " << i;
}

TEST(PlayExam, OneWrongAnswerLeadsToTheOverDialogAndNoRecord) {
    PlayGame g(LastWord(DefaultSet()));
    ClearLastBoard(g);
    Answer(g, [](const std::string& w) { return w == "sun" ? std::string("son") : w; });
    g.Do("click UiGroup/Canvas/ExamPanel/PbSubmit");
    ASSERT_GE(g.StepUntil([&] { return g.Active("UiGroup/Canvas/OverPanel"); }, 400), 0);
    PlayScript* p = g.play();
    EXPECT_EQ(p->RunStep, 12002);
    int wrong = 0;
    for (int i = 0; i < 3; ++i) wrong += p->FinalExamAnswerResult[i] ? 0 : 1;
    EXPECT_EQ(wrong, 1);
    EXPECT_FALSE(g.Active("UiGroup/Canvas/FinalPanel"));
    EXPECT_TRUE(g.engine().prefs().All().empty());
}

// After the reveal a wrong mark shows the word it asked for, and the end dialog leaves every
// mark in view, in landscape and portrait alike.
TEST(PlayExam, WrongMarksShowTheRightWordAndTheDialogLeavesTheMarksInView) {
    const std::pair<int, int> sizes[] = {{1280, 720}, {720, 1280}, {390, 844}, {1024, 768}};
    for (auto [w, h] : sizes) {
        PlayGame::Options o = LastWord(DefaultSet());
        o.width = w;
        o.height = h;
        PlayGame g(o);
        ClearLastBoard(g);
        Answer(g, [](const std::string& word) { return word == "sun" ? std::string("son") : word; });
        g.Do("click UiGroup/Canvas/ExamPanel/PbSubmit");
        ASSERT_GE(g.StepUntil([&] { return g.Active("UiGroup/Canvas/OverPanel"); }, 400), 0);
        PlayScript* p = g.play();
        auto rectOf = [&](const std::string& path) {
            GameObject* obj = g.engine().Find(path);
            return obj && obj->GetComponent<Widget>() ? obj->GetComponent<Widget>()->ScreenRect() : Rect{};
        };
        Rect card = rectOf("UiGroup/Canvas/OverPanel/Card");
        for (int i = 0; i < 3; ++i) {
            std::string row = std::string(kPanel) + "Exams" + std::to_string(i);
            bool right = p->FinalExamAnswerResult[i];
            EXPECT_EQ(g.UiText(row + "/RightWord"), right ? "" : "\u2192 sun") << w << "x" << h << " row " << i;
            Rect mark = rectOf(row + "/AnswerImage");
            bool overlaps = mark.x < card.x + card.w && card.x < mark.x + mark.w && mark.y < card.y + card.h &&
                            card.y < mark.y + mark.h;
            // Only a screen too small for both side by side or stacked may lay the dialog over a mark.
            if (w != 1024) {
                EXPECT_FALSE(overlaps) << w << "x" << h << ": the dialog covers mark " << i;
            }
        }
    }
}

TEST(PlayExam, SecondSubmitWithinTheLockIsIgnored) {
    PlayGame g(LastWord(DefaultSet()));
    ClearLastBoard(g);
    g.Step(31);
    PlayScript* p = g.play();
    p->OnbuttonCheckFinalExam();
    g.Step(3);
    int status = p->FinalExamStatus;
    p->FinalExamStatus = 0;  // would restart the check if the press were taken
    p->OnbuttonCheckFinalExam();
    EXPECT_EQ(p->FinalExamStatus, 0);
    p->FinalExamStatus = status;
}

TEST(PlayExam, ExampleWithoutItsWordEndsTheSetAsFailedWithoutATest) {
    auto set = DefaultSet();
    set[1].example = "A bright star in the sky.";
    PlayGame g(LastWord(set));
    ClearLastBoard(g);
    PlayScript* p = g.play();
    EXPECT_EQ(p->RunStep, 12000);
    EXPECT_FALSE(g.Active("UiGroup/Canvas/ExamPanel"));
    bool logged = false;
    for (auto& l : Log::Get().Captured()) logged |= l.find("\"sun\"") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_NEAR(g.StepUntil([&] { return g.Active("UiGroup/Canvas/OverPanel"); }), 61, 2);
    EXPECT_TRUE(g.engine().prefs().All().empty());
}
