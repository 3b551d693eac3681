// The play controller against a stand-in board: start-up, the intro timeline, the reload for the
// next word, the buttons and their shared lock, Escape, the display and the sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlayFixture.h"
#include "state/WordList.h"
#include "play/Records.h"

using namespace lexi;
using namespace lexi::test;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Gives each case fresh defaults, so that options changed for one case cannot reach the next.
PlayGame::Options Opts() { return {}; }

}  // namespace

// Lesson and word number are stored from zero and shown from one: level 11 with run 1 reads
// "Lesson 12 - 2". The random function shows no lesson number, but the space meant for it stays.
// Difficulties other than 0, 1 and 2 take the name Common, including 9 and -1.
TEST(PlayLevelName, JoinsDifficultyFunctionAndWordNumber) {
    struct Case {
        bool zh;
        int diff, fun, level, run;
        const char* expected;
    } cases[] = {
        {false, 0, 0, 11, 1, "Easy: Lesson 12 - 2"},
        {false, 2, 1, 5, 0, "Hard: Random  - 1"},  // two spaces before the dash
        {false, 1, 0, 0, 2, "Medium: Lesson 1 - 3"},
        {false, 3, 0, 166, 0, "Common: Lesson 167 - 1"},
        {false, 9, 1, 0, 0, "Common: Random  - 1"},
        {true, 0, 0, 0, 0, "初級: 課程 1 - 1"},
        {true, 2, 1, 0, 2, "檢定: 隨選  - 3"},
        {true, -1, 0, 3, 1, "常用: 課程 4 - 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeLevelName(c.zh, c.diff, c.fun, c.level, c.run), c.expected) << c.expected;
}

// The budget depends on the difficulty and is written only while ExamRunIndex is 0, because hints
// and reshuffles are shared by all the words of a set. The preset 9 matches none of the budgets,
// so a 9 after start-up proves that nothing was written.
TEST(PlayStartUp, SetsBudgetsOnlyWhenASetBegins) {
    struct Case {
        int diff, runIndex, hints, reshuffles;
    } cases[] = {
        {0, 0, 3, 3}, {1, 0, 2, 1}, {2, 0, 1, 0}, {3, 0, 1, 0}, {7, 0, 1, 0},
        {0, 1, 9, 9},  // the second word keeps what the first left
    };
    for (const Case& c : cases) {
        auto o = Opts();
        o.before = [c](SharedState& s) {
            s.MenuScript.SelDiff = c.diff;
            s.MenuScript.ExamRunIndex = c.runIndex;
            s.PlayScript.HintCount = 9;
            s.PlayScript.ReshuffleCount = 9;
        };
        PlayGame g(o);
        g.Step();
        EXPECT_EQ(g.State().PlayScript.HintCount, c.hints) << "diff " << c.diff;
        EXPECT_EQ(g.State().PlayScript.ReshuffleCount, c.reshuffles) << "diff " << c.diff;
    }
}

// Beyond the four lists a difficulty plays the Easy list, takes its lesson from its own SelLevel
// slot where it has one (the first otherwise) and Common's names and budgets.
TEST(PlayStartUp, DifficultiesWithoutAListUseTheirStandIns) {
    // Difficulty 4 has its own slot, which holds 1: it opens lesson 2 with "dog", and Next raises
    // that slot to 2. Difficulty -1 has none and falls back on slot 0, which holds 0: it opens
    // lesson 1 with "cat", and Next raises slot 0 to 1.
    struct Case {
        int diff;
        const char* word;
        const char* name;
        std::vector<int> afterNext;
    } cases[] = {
        {4, "dog", "Common: Lesson 2 - 1", {0, 0, 0, 0, 2}},
        {-1, "cat", "Common: Lesson 1 - 1", {1, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WordListResource(c.diff), "LevelTab/GameLevelCEDef");
        auto o = Opts();
        o.before = [c](SharedState& s) {
            s.MenuScript.SelDiff = c.diff;
            s.MenuScript.SelLevel = {0, 0, 0, 0, 1};
        };
        PlayGame g(o);
        // The buttons are locked for the first half second, which is 30 frames. With fewer steps
        // here the call to OnButtonNext below would be ignored and the lesson would not move.
        g.Step(31);
        EXPECT_EQ(g.State().PlayScript.ExamString, c.word) << c.diff;
        EXPECT_EQ(g.play()->LevelName, c.name);
        EXPECT_EQ(g.State().PlayScript.HintCount, 1);
        EXPECT_EQ(g.State().PlayScript.ReshuffleCount, 0);
        g.State().MenuScript.ExamRunIndex = 2;
        g.play()->OnButtonNext();
        // Read straight after the handler, without a step: Next changes the lesson itself, and the
        // reload only picks it up.
        EXPECT_EQ(g.State().MenuScript.SelLevel, c.afterNext) << c.diff;
    }
}

// The choice goes by width over height, and the cases close in on the limit from both sides: 1024
// by 768 is 1.333 and gets 110, while 1340 by 1000 is 1.34 and gets 62. Upright screens count as
// narrow too.
TEST(PlayStartUp, CameraDistanceFollowsTheScreenShape) {
    struct Case {
        int w, h;
        float distance;
    } cases[] = {{1280, 720, 62}, {1024, 768, 110}, {1340, 1000, 62}, {720, 1280, 110}};
    for (const Case& c : cases) {
        auto o = Opts();
        o.width = c.w;
        o.height = c.h;
        PlayGame g(o);
        g.Step();
        // The intro zoom starts one frame later, so the value is still the screen's.
        EXPECT_EQ(g.State().CameraRig.closestDistance1, c.distance) << c.w << "x" << c.h;
    }
}

// A single step must do all of the start-up and also the first intro step, which is why RunStep
// already stands at 1001. The lesson is set to 1 to tell a word taken from the chosen lesson from
// the first word of the list.
TEST(PlayStartUp, PreparesTheSceneAndStartsTheBoard) {
    auto o = Opts();
    o.before = [](SharedState& s) {
        s.MenuScript.SelLevel[0] = 1;
        s.MenuScript.ExamRunIndex = 0;
    };
    PlayGame g(o);
    g.Step();
    PlayScript* p = g.play();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(g.State().StartScript.BannerViewCloseFlag);
    EXPECT_EQ(g.State().MenuScript.BufferExamMax, 6);
    EXPECT_EQ(g.board()->starts, 1);
    EXPECT_EQ(g.board()->startArg, 1);
    EXPECT_EQ(g.board()->word, "dog");  // lesson 1 begins with record 3
    EXPECT_EQ(p->RunStep, 1001);
    EXPECT_EQ(p->LevelName, "Easy: Lesson 2 - 1");
    EXPECT_FALSE(g.Active("UiGroup/Canvas/FinalPanel"));
    EXPECT_FALSE(g.Active("UiGroup/Canvas/OverPanel"));
    EXPECT_FALSE(g.Active("UiGroup/Canvas/ExamPanel"));
    bool logged = false;
    // The flag gathers over all captured lines, so the position of the ratio in the log does not
    // matter. 1.7777778 is 1280 / 720 as a float.
    for (auto& l : Log::Get().Captured()) logged |= l == "RateWH 1.7777778";
    EXPECT_TRUE(logged);
}

// StepUntil returns the frames it took, so the length of the whole timeline is checked and not
// just its end. When input opens, the step must be 1008 and the board's ready flag must have gone
// to 3, the controller's acknowledgement; a board that never reports ready leaves it at 1.
TEST(PlayIntro, ReadyBoardOpensPlayAfterTheSpinAndTheSettlingStep) {
    PlayGame g(Opts());
    // 1000 and 1001 take a frame each; the spin lasts 1.5 s; the board is long ready, so 1006
    // takes its one frame; then 0.75 s of settling.
    int frames = g.StepUntil([&] { return g.play()->StartRunFlag; });
    // In frames at sixty a second: 1.5 s is 90 and 0.75 s is 45, which makes 138 in all.
    int expected = 2 + 90 + 1 + 45;
    EXPECT_NEAR(frames, expected, 2);  // a frame of slack per countdown
    PlayScript* p = g.play();
    EXPECT_EQ(p->RunStep, 1008);
    EXPECT_EQ(p->CheckTouchTime1, -1);
    EXPECT_EQ(g.State().MakeCube.ReadyStartFlag, 3);
    EXPECT_EQ(g.UiText("UiGroup/Canvas/TextMessages/TextWord"), "cat");
    // The closing zoom went toward 48 at 0.25 a frame for 0.5 s.
    EXPECT_LT(g.State().CameraRig.closestDistance1, 62 - 6);
}

// A board that fails to report ready must not lock the player out: the wait has an upper limit,
// after which play opens all the same.
TEST(PlayIntro, BoardThatNeverGetsReadyIsWaitedForSevenAndAHalfSeconds) {
    auto o = Opts();
    o.board.neverReady = true;
    PlayGame g(o);
    int frames = g.StepUntil([&] { return g.play()->StartRunFlag; });
    // The same sum as for a ready board, except that the single frame of step 1006 becomes 7.5 s,
    // or 450 frames: 587 in all.
    int expected = 2 + 90 + 450 + 45;
    EXPECT_NEAR(frames, expected, 3);  // a frame of slack per countdown
    EXPECT_EQ(g.State().MakeCube.ReadyStartFlag, 1);  // never acknowledged
}

// Two effects run side by side here and end by different rules: the zoom stops when its half
// second is over, and the spin when its step value has been worn down to zero. Forty frames
// outlast both, as they need 30 and 34.
TEST(PlayIntro, SpinFadesAndStartZoomApproachesItsTarget) {
    auto o = Opts();
    o.board.startZoom = 80;
    PlayGame g(o);
    g.Step(2);  // 1000, 1001
    PlayScript* p = g.play();
    EXPECT_EQ(p->SmoothZoomIdx, 3);
    EXPECT_FLOAT_EQ(p->TargetZoomVal, 80);
    g.Step(40);
    // 0.5 s of 0.25 a frame from 62: the distance rose by 7.5 at most, then stopped.
    EXPECT_NEAR(g.State().CameraRig.closestDistance1, 62 + 0.25f * 30, 0.26f);
    EXPECT_EQ(p->SmoothZoomIdx, 0);
    EXPECT_FLOAT_EQ(p->RotXStepVal, 0);  // 0.1 less 0.003 a frame is gone after 34 frames
}

// Between the words of a set the player gets neither a dialog nor an ad request; the scene simply
// loads again with the next word. ExamRunIndex is what carries the progress over, since the
// controller itself is replaced.
TEST(PlayFlow, ClearedBoardBeforeTheLastWordReloadsAtOnce) {
    PlayGame g(Opts());
    ASSERT_TRUE(g.UntilPlay());
    g.State().MakeCube.FinalFlag = true;
    g.Step();
    // The reload happened at the end of that very step: a fresh controller is starting.
    EXPECT_EQ(g.State().MenuScript.ExamRunIndex, 1);
    // Fetched only now, because the controller that saw FinalFlag went away with the old scene.
    // Any pointer taken before the step would be stale.
    PlayScript* p = g.play();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->RunStep, 0);  // not started yet
    g.Step();
    EXPECT_EQ(g.board()->word, "sun");
    EXPECT_EQ(g.play()->LevelName, "Easy: Lesson 1 - 2");
    EXPECT_FALSE(g.Active("UiGroup/Canvas/FinalPanel"));
    EXPECT_FALSE(g.State().StartScript.InterstitialShowFlag);
}

// Step 1002 is the spin, which lasts 90 frames, so both the tenth frame, where the flag is raised,
// and the fortieth, where it is checked, lie inside it. Were the flag obeyed here, the word would
// count as solved before the player had touched it.
TEST(PlayFlow, FinalFlagDuringTheIntroIsIgnored) {
    PlayGame g(Opts());
    g.Step(10);
    g.State().MakeCube.FinalFlag = true;
    g.Step(30);
    EXPECT_EQ(g.State().MenuScript.ExamRunIndex, 0);
    EXPECT_EQ(g.play()->GameOverType, 0);
    EXPECT_EQ(g.play()->RunStep, 1002);
}

// Starting at index 2 makes this the third word, so clearing it raises the index to 3 and the test
// opens in place of a reload. The set has to be filled in by hand, because only the first word's
// start-up chooses it.
TEST(PlayFlow, LastWordOpensTheTestAndClosesInput) {
    auto o = Opts();
    o.before = [](SharedState& s) {
        s.MenuScript.ExamRunIndex = 2;
        // The set as the first word chose it.
        const char* words[] = {"cat", "sun", "red"};
        const char* examples[] = {"The cat sleeps on the mat.", "The sun is hot today.", "She has a red hat."};
        for (int k = 0; k < 3; ++k) {
            s.MenuScript.ExamString[k] = words[k];
            s.MenuScript.ExamExampleString[k] = examples[k];
        }
    };
    PlayGame g(o);
    ASSERT_TRUE(g.UntilPlay());
    g.State().MakeCube.FinalFlag = true;
    g.Step();
    // The controller may be kept across the following steps, as this path does not reload the
    // scene: it parks at step 19999 with StartRunFlag off while the panel is open.
    PlayScript* p = g.play();
    EXPECT_EQ(g.State().MenuScript.ExamRunIndex, 3);
    EXPECT_EQ(p->RunStep, 19999);
    EXPECT_EQ(p->GameOverType, 1);
    EXPECT_FALSE(p->StartRunFlag);
    EXPECT_TRUE(g.State().StartScript.InterstitialReloadFlag);
    EXPECT_TRUE(g.Active("UiGroup/Canvas/ExamPanel"));
    // The display empties once the board is cleared.
    g.Step();
    EXPECT_EQ(g.UiText("UiGroup/Canvas/MenuPanel/TilesText"), "");
    EXPECT_EQ(g.UiText("UiGroup/Canvas/TextMessages/TextWord"), "");
    EXPECT_EQ(g.UiText("UiGroup/Canvas/TextMessages/TextExample"), "");
}

// The lock is already running after the first frame, so a tap carried over from the previous scene
// does nothing. Another 30 frames use up its half second, and the same call then goes through.
// RestartMode is 1 for Again and 2 for Next.
TEST(PlayButtons, LockedForHalfASecondAfterTheSceneStarts) {
    PlayGame g(Opts());
    g.Step();
    g.play()->OnButtonAgain();
    g.Step();
    EXPECT_EQ(g.engine().SceneName(), "MainGame");
    EXPECT_EQ(g.State().MenuScript.RestartMode, 0);
    g.Step(30);
    g.play()->OnButtonAgain();
    EXPECT_EQ(g.State().MenuScript.RestartMode, 1);
    EXPECT_TRUE(g.State().StartScript.InterstitialShowFlag);
}

// A refused hint must not start the lock. If it did, a tap during the intro would leave the other
// buttons dead for half a second though nothing had happened.
TEST(PlayButtons, HintWorksOnlyDuringPlayAndSharesTheLock) {
    PlayGame g(Opts());
    // Forty frames are chosen to lie past the 30 of the start-up lock but still inside the intro,
    // so that the intro is the only reason left for refusing the hint.
    g.Step(40);
    EXPECT_LE(g.play()->KeyBusyTime, 0);
    g.play()->OnButtonHint();  // intro: nothing, and the lock stays open
    EXPECT_EQ(g.board()->hints, 0);
    EXPECT_LE(g.play()->KeyBusyTime, 0);
    ASSERT_TRUE(g.UntilPlay());
    g.Do("click UiGroup/Canvas/MenuPanel/PbHint");
    EXPECT_EQ(g.board()->hints, 1);
    g.Do("click UiGroup/Canvas/MenuPanel/PbHint");  // within 0.5 s
    EXPECT_EQ(g.board()->hints, 1);
    // Half a second of frames runs the lock out, so the third click counts again.
    g.Step(30);
    g.Do("click UiGroup/Canvas/MenuPanel/PbHint");
    EXPECT_EQ(g.board()->hints, 2);
}

// Lessons are numbered from zero, so the last of Easy's 334 is 333 and that of Common's 167 is
// 166; one further goes to 0. In the random function the stored lesson has no part in the choice
// and must come through unchanged.
TEST(PlayButtons, NextMovesToTheFollowingLessonAndWrapsAfterTheLast) {
    struct Case {
        int diff, fun, level, expectedLevel;
    } cases[] = {
        {0, 0, 4, 5},    {0, 0, 333, 0},  // Easy has 334 lessons
        {3, 0, 166, 0},                   // Common has 167
        {2, 1, 7, 7},                     // random: the lesson stays
    };
    for (const Case& c : cases) {
        auto o = Opts();
        o.before = [c](SharedState& s) {
            s.MenuScript.SelDiff = c.diff;
            s.MenuScript.SelFun = c.fun;
            s.MenuScript.SelLevel[c.diff] = c.level;
            s.MenuScript.ExamRunIndex = 0;
        };
        PlayGame g(o);
        g.Step(31);
        g.State().MenuScript.ExamRunIndex = 2;  // as if the set ran to its end
        g.play()->OnButtonNext();
        EXPECT_EQ(g.State().MenuScript.SelLevel[c.diff], c.expectedLevel) << c.diff << "/" << c.level;
        EXPECT_EQ(g.State().MenuScript.ExamRunIndex, 0);
        EXPECT_EQ(g.State().MenuScript.RestartMode, 2);
        EXPECT_TRUE(g.State().StartScript.InterstitialShowFlag);
        EXPECT_EQ(g.engine().prefs().All().size(), 0u) << "Next stores nothing";
        // The state is checked before this step because the step carries out the reload, and the
        // new scene's start-up writes to the shared state again.
        g.Step();
        EXPECT_EQ(g.engine().SceneName(), "MainGame");
    }
}

// The destination depends on the function alone: the random one (1) returns to Menu, the lessons
// (0) to Level. The way out decides only about the ad, which the Exit button requests and Escape
// does not.
TEST(PlayButtons, ExitAndEscapeLeaveForTheMenuOfTheFunction) {
    struct Case {
        int fun;
        bool escape;
        const char* scene;
        bool adRequested;
    } cases[] = {
        {1, false, "Menu", true}, {0, false, "Level", true}, {1, true, "Menu", false}, {0, true, "Level", false},
    };
    for (const Case& c : cases) {
        auto o = Opts();
        o.before = [c](SharedState& s) { s.MenuScript.SelFun = c.fun; };
        PlayGame g(o);
        g.Step(31);
        // A small scene takes the destination's name, so arrival can be told by SceneName without
        // building the real menu.
        g.engine().RegisterScene(c.scene, [](Engine& e) { e.CreateObject("Arrived"); });
        if (c.escape) {
            g.Do("key escape");
        } else {
            // Called directly, the handler needs the step after it for the scene change to be
            // carried out; the Escape command above is checked without one.
            g.play()->OnButtonExit();
            g.Step();
        }
        EXPECT_EQ(g.engine().SceneName(), c.scene) << c.fun << c.escape;
        EXPECT_EQ(g.State().StartScript.InterstitialShowFlag, c.adRequested);
    }
}

// The test parks the controller at step 19999 with input closed, and Escape has to be handled
// there as well or the player could not leave before finishing. The contents of the set do not
// matter, so one word fills all three places.
TEST(PlayButtons, EscapeWorksWhileTheTestIsOpen) {
    auto o = Opts();
    o.before = [](SharedState& s) {
        s.MenuScript.ExamRunIndex = 2;
        for (int k = 0; k < 3; ++k) {
            s.MenuScript.ExamString[k] = "sun";
            s.MenuScript.ExamExampleString[k] = "The sun is hot.";
        }
    };
    PlayGame g(o);
    g.engine().RegisterScene("Level", [](Engine& e) { e.CreateObject("Arrived"); });
    ASSERT_TRUE(g.UntilPlay());
    g.State().MakeCube.FinalFlag = true;
    g.Step(3);
    ASSERT_EQ(g.play()->RunStep, 19999);
    g.Do("key escape");
    EXPECT_EQ(g.engine().SceneName(), "Level");
}

// The pause button stops the game as a full-screen ad does: no steps, no clock, no engine time;
// Resume goes on where it stood; Escape keeps its meaning and leaves the board.
TEST(PlayButtons, PauseStandsTheGameStillUntilResumeOrLeave) {
    struct Case {
        const char* leaveBy;  // "" = resume
        const char* scene;
    } cases[] = {{"", "MainGame"}, {"click UiGroup/Canvas/PausePanel/PbLessons", "Level"}, {"key escape", "Level"}};
    for (const Case& c : cases) {
        PlayGame g(Opts());
        g.engine().RegisterScene("Level", [](Engine& e) { e.CreateObject("Arrived"); });
        ASSERT_TRUE(g.UntilPlay());
        // Half a second moves the clock off zero, so a clock that stands still can be told from
        // one that was reset.
        g.Step(30);
        PlayScript* p = g.play();
        g.Do("click UiGroup/Canvas/PbPause");
        ASSERT_TRUE(g.engine().Suspended());
        ASSERT_TRUE(g.Active("UiGroup/Canvas/PausePanel"));
        const double time = g.engine().Time();
        const float clock = p->CurrentRunTime;
        const long long frame = g.engine().Frame();
        // Two seconds' worth of steps. While the engine is suspended they must leave time, clock
        // and frame number exactly as they were, hence the comparisons for equality and not for
        // nearness.
        g.Step(120);
        // Taps behind the dialog reach nothing: the hint stays unused.
        const int hints = g.State().PlayScript.HintCount;
        g.Do("click UiGroup/Canvas/MenuPanel/PbHint");
        EXPECT_EQ(g.State().PlayScript.HintCount, hints);
        EXPECT_EQ(g.engine().Time(), time);
        EXPECT_EQ(p->CurrentRunTime, clock);
        EXPECT_EQ(g.engine().Frame(), frame);
        if (*c.leaveBy) {
            g.Do(c.leaveBy);
            g.Step();
        } else {
            g.Do("click UiGroup/Canvas/PausePanel/PbResume");
            EXPECT_FALSE(g.Active("UiGroup/Canvas/PausePanel"));
            g.Step(60);
            // One second has passed since Resume. Had the two seconds of the pause been counted
            // too, the clock would be about 3 s ahead, far outside the tolerance. The pointer is
            // still good here because resuming does not reload the scene.
            EXPECT_NEAR(p->CurrentRunTime, clock + 1.0f, 0.1f);
        }
        // Leaving must lift the suspension just as Resume does, or the next scene would stand
        // still from its first frame.
        EXPECT_FALSE(g.engine().Suspended()) << c.leaveBy;
        EXPECT_EQ(g.engine().SceneName(), c.scene) << c.leaveBy;
    }
}

// The clock is the engine's time less StartRunTime. That lets the test move the start back by
// 5999.95 s and reach the ceiling without stepping through a hundred minutes.
TEST(PlayClock, RunsFromZeroWhenPlayStartsAndStopsBelowTheCeiling) {
    PlayGame g(Opts());
    ASSERT_TRUE(g.UntilPlay());
    PlayScript* p = g.play();
    EXPECT_NEAR(p->CurrentRunTime, 0, kFrame * 1.5f);
    g.Step(75 * 60 + 24);  // 75.4 s
    EXPECT_EQ(g.UiText("UiGroup/Canvas/MenuPanel/TimeText"), "01:15");
    // Near the ceiling the clock holds its last value below 6000 s.
    p->StartRunTime = g.engine().Time() - 5999.95;
    // Only 0.05 s, or three frames, are left below the ceiling, so ten steps are sure to cross it.
    g.Step(10);
    EXPECT_LT(p->CurrentRunTime, 6000.0f);
    EXPECT_GT(p->CurrentRunTime, 5999.9f);
    float held = p->CurrentRunTime;
    g.Step(10);
    // Compared exactly: once held, the value may not creep on by even a fraction of a frame.
    EXPECT_EQ(p->CurrentRunTime, held);
}

TEST(PlayClock, AStillBoardTellsTheStepOfItsNextChange) {
    // The host of a still screen sleeps until the step the game names: no text of the scene may
    // change before it (a step later at most counts as in it: the clock counts in float). Twelve
    // seconds cover the clock's ticks and the example line's turns; every tick is found so.
    PlayGame g(Opts());
    ASSERT_TRUE(g.UntilPlay());
    // Takes only texts that are active all the way up, since a change inside a closed panel alters
    // nothing on the screen.
    auto texts = [&g] {
        std::vector<std::string> all;
        for (const auto& o : g.engine().Objects())
            if (auto* t = o->GetComponent<Text>(); t && o->ActiveInHierarchy()) all.push_back(t->GetText());
        return all;
    };
    int changes = 0;
    while (g.engine().Time() < 14) {
        const double ahead = g.engine().NextWake();
        ASSERT_LE(ahead, 1.0 + 1e-6) << "the clock's next second at the latest";
        // Turns seconds into whole frames, rounding up: 0.51 s is 30.6 frames and gives 31. The
        // small subtraction keeps a rounding error from making 61 out of an exact 60, and the
        // lower limit of 1 lets the loop go on when the wake time is already here.
        const int steps = std::max(1, static_cast<int>(std::ceil(ahead / kFrame - 1e-6)));
        const auto before = texts();
        g.Step(steps - 1);
        ASSERT_EQ(texts(), before) << "changed before the step it named, at " << g.engine().Time();
        g.Step();
        if (texts() == before) g.Step();
        if (texts() != before) ++changes;
    }
    // Play opens after about 138 frames, or 2.3 s, so the clock ticks near 3.3 s, 4.3 s and so on
    // up to the one that ends the loop near 14.3 s: twelve changes. A lower count would mean that
    // ticks were slept through.
    EXPECT_GE(changes, 12);
}

// Fractions are cut and not rounded, so 59.99 s still reads 00:59. 5999.9 s gives 99:59, the last
// value that fits two digits of minutes, which is why the clock stops below 6000.
TEST(PlayClock, PlayTimeText) {
    struct Case {
        float t;
        const char* text;
    } cases[] = {{0, "00:00"}, {75.4f, "01:15"}, {600, "10:00"}, {59.99f, "00:59"}, {5999.9f, "99:59"},
                 {83, "01:23"}};
    for (const Case& c : cases) EXPECT_EQ(FormatPlayTime(c.t), c.text) << c.t;
}

// A stored best counts from 5 s upward: 4.99 leaves the field empty and 5 shows it, with the count
// after the "#". Shorter values, zero included, are treated as no record even when a count is
// stored with them.
TEST(PlayHud, ShowsTilesPairsBestAndHints) {
    struct Case {
        float storedBest;
        int storedCount;
        const char* bestText;
    } cases[] = {{0, 0, ""}, {3, 2, ""}, {4.99f, 1, ""}, {5, 7, "00:05#7"}, {83, 4, "01:23#4"}};
    for (const Case& c : cases) {
        auto o = Opts();
        o.before = [](SharedState& s) { s.PlayScript.HintCount = 0; };
        PlayGame g(o);
        g.engine().prefs().SetFloat(RecordTimeKey(0, 0), c.storedBest);
        g.engine().prefs().SetInt(RecordCountKey(0, 0), c.storedCount);
        g.State().MenuScript.ExamRunIndex = 1;  // keep the budget as set here
        g.Step(3);
        std::string p = "UiGroup/Canvas/MenuPanel/";
        EXPECT_EQ(g.UiText(p + "BestText"), c.bestText) << c.storedBest;
        EXPECT_EQ(g.UiText(p + "TilesText"), "48 (6)");
        EXPECT_EQ(g.UiText(p + "PbHint/Text"), "0");  // shown, not hidden, when used up
        EXPECT_EQ(g.UiText(p + "LevelText"), "Easy: Lesson 1 - 2");
        // With no tiles left the whole figure disappears; it does not turn into "0 (0)".
        g.State().MakeCube.CardAmount = 0;
        g.Step();
        EXPECT_EQ(g.UiText(p + "TilesText"), "");
    }
}

TEST(PlayHud, EachFigureIsNamedPlainlyAboveIt) {
    // "48 (6)" is the tiles left and, in brackets, the pairs free to take: the caption names
    // both, in the same order and form.
    struct Case {
        bool zh;
        const char* tiles;
        const char* time;
        const char* best;
    } cases[] = {
        {false, "Tiles left (free pairs)", "Time", "Best"},
        {true, "剩餘字磚（可消除對數）", "時間", "最佳紀錄"},
    };
    for (const Case& c : cases) {
        auto o = Opts();
        o.before = [c](SharedState& s) { s.StartScript.LangZhFlag = c.zh; };
        PlayGame g(o);
        g.Step(3);
        const std::string p = "UiGroup/Canvas/MenuPanel/";
        EXPECT_EQ(g.UiText(p + "TilesCaption"), c.tiles);
        EXPECT_EQ(g.UiText(p + "TilesText"), "48 (6)") << "the figure itself is the game's own";
        EXPECT_EQ(g.UiText(p + "TimeCaption"), c.time);
        EXPECT_EQ(g.UiText(p + "BestCaption"), c.best);
    }
}

// In the English interface both turns of the line show the same sentence, so it is the Chinese
// case that proves the change to the translation and back.
TEST(PlayHud, WordLineAndTheExampleCycle) {
    struct Case {
        bool zh;
        const char* word;
        const char* second;
    } cases[] = {
        {false, "cat", "The cat sleeps on the mat."},
        {true, "cat - 貓", "貓睡在墊子上。"},
    };
    for (const Case& c : cases) {
        auto o = Opts();
        o.before = [c](SharedState& s) { s.StartScript.LangZhFlag = c.zh; };
        PlayGame g(o);
        ASSERT_TRUE(g.UntilPlay());
        std::string w = "UiGroup/Canvas/TextMessages/TextWord", ex = "UiGroup/Canvas/TextMessages/TextExample";
        EXPECT_EQ(g.UiText(w), c.word);
        EXPECT_EQ(g.UiText(ex), "");
        // The English example 5 s after the word (which came 0.75 s before play), then the
        // second example every 5 s.
        g.Step(static_cast<int>(4.25f / kFrame) + 2);
        EXPECT_EQ(g.UiText(ex), "The cat sleeps on the mat.");
        // The extra frame makes up for a fraction that the conversion to int may cut off, and for
        // a countdown that ends a frame late.
        g.Step(static_cast<int>(5 / kFrame) + 1);
        EXPECT_EQ(g.UiText(ex), c.second);
        g.Step(static_cast<int>(5 / kFrame) + 1);
        EXPECT_EQ(g.UiText(ex), "The cat sleeps on the mat.");
    }
}

// Each sprite is compared with the Chinese path and the outcome with the language flag, so one
// line checks both directions: Chinese must use the picture and English must not. The pressed
// picture has the same path with "1" added.
TEST(PlayHud, ChineseInterfaceSwapsTheDialogPictures) {
    for (bool zh : {false, true}) {
        auto o = Opts();
        o.before = [zh](SharedState& s) { s.StartScript.LangZhFlag = zh; };
        PlayGame g(o);
        g.Step();
        struct Pic {
            const char* path;
            const char* zhSprite;
        } pics[] = {
            {"UiGroup/Canvas/FinalPanel/PbNext", "Final/done_next_zh"},
            {"UiGroup/Canvas/FinalPanel/PbAgain", "Final/done_again_zh"},
            {"UiGroup/Canvas/FinalPanel/PbExit", "Final/done_home_zh"},
            {"UiGroup/Canvas/OverPanel/PbAgain", "Final/done_again_zh"},
            {"UiGroup/Canvas/OverPanel/PbExit", "Final/done_home_zh"},
            {"UiGroup/Canvas/ExamPanel/PbSubmit", "Final/done_submit_zh"},
        };
        for (const Pic& pic : pics) {
            auto* b = g.engine().Find(pic.path)->GetComponent<Button>();
            ASSERT_TRUE(b->NormalSprite() && b->PressedSprite()) << pic.path;
            EXPECT_EQ(b->NormalSprite()->path == pic.zhSprite, zh) << pic.path;
            EXPECT_EQ(b->PressedSprite()->path == std::string(pic.zhSprite) + "1", zh) << pic.path;
            // The pictures are plain plates: in both languages the caption is the scene's text,
            // in the interface font at the one size every dialog button uses.
            GameObject* caption = g.engine().Find(std::string(pic.path) + "/Text");
            ASSERT_NE(caption, nullptr) << pic.path;
            // Asks for the caption's own switch and not for its visibility, because the panels
            // around these buttons are still closed at this point.
            EXPECT_TRUE(caption->ActiveSelf()) << pic.path;
            auto* text = caption->GetComponent<Text>();
            EXPECT_FALSE(text->GetText().empty()) << pic.path;
            EXPECT_EQ(text->FontSize(), 42) << pic.path;
            EXPECT_TRUE(text->Bold()) << pic.path;
        }
    }
}

// The dialogs are opened directly, without playing a board to its end. Caption and destination are
// checked in the same case, so a text that names one place while the button leads to another
// fails.
TEST(PlayHud, EveryEndDialogButtonSaysWhereItLeads) {
    // Exit returns to the lesson list in the lesson function and to the main menu in the
    // random one; its caption must say which.
    struct Case {
        bool zh;
        int fun;
        const char* panel;
        const char* caption;
        const char* scene;
    } cases[] = {
        {false, 0, "OverPanel", "Lessons", "Level"}, {false, 1, "OverPanel", "Home", "Menu"},
        {true, 0, "OverPanel", "課程列表", "Level"},   {true, 1, "OverPanel", "主選單", "Menu"},
        {true, 0, "FinalPanel", "課程列表", "Level"},  {true, 1, "FinalPanel", "主選單", "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + (c.zh ? " zh" : " en") + " function " + std::to_string(c.fun));
        auto o = Opts();
        o.before = [c](SharedState& s) {
            s.StartScript.LangZhFlag = c.zh;
            s.MenuScript.SelFun = c.fun;
        };
        PlayGame g(o);
        g.Step();
        if (std::string(c.panel) == "FinalPanel") g.play()->ShowFinalDialog();
        else g.play()->ShowOverDialog();
        // A full second, so that the half-second button lock has run out before the click on Exit.
        g.Step(60);
        const std::string exit = std::string("UiGroup/Canvas/") + c.panel + "/PbExit";
        const std::string st = g.Do("state");
        EXPECT_NE(st.find("\"" + exit + "/Text\":\"" + c.caption + "\""), std::string::npos) << "the player reads it";
        g.Do("click " + exit);
        g.Step(2);
        EXPECT_EQ(g.engine().SceneName(), c.scene);
    }
}

// The picture's number is the difficulty plus one: difficulty 2 shows Main/mainmenu3.
TEST(PlayHud, BackgroundPictureFollowsTheDifficulty) {
    const char* expected[] = {"Main/mainmenu1", "Main/mainmenu2", "Main/mainmenu3", "Main/mainmenu4"};
    for (int d = 0; d < 4; ++d) {
        auto o = Opts();
        o.before = [d](SharedState& s) { s.MenuScript.SelDiff = d; };
        o.words = FixtureWords();
        PlayGame g(o);
        g.Step();
        auto* r = g.engine().Find("Background/mainmenu")->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(r->GetSprite()) << d;
        EXPECT_EQ(r->GetSprite()->path, expected[d]);
    }
}

// PlayAudioIndex holds one request at a time: a caller writes a code, the next frame plays the
// clip and sets the field back to 0. Without that reset the sound would start again on each frame.
TEST(PlaySound, RequestIsPlayedOnceAtSeventyPercentOnTheNextFrame) {
    struct Volume : AudioOut {
        std::vector<float> volumes;
        void PlayOneShot(const AudioClip&, float v) override { volumes.push_back(v); }
    } out;
    PlayGame g(Opts());
    g.engine().SetAudio(&out);
    g.Step();
    // Later counts are taken relative to this one, so clips from the first step would not upset
    // them.
    size_t before = g.engine().PlayedClips().size();
    g.State().PlayScript.PlayAudioIndex = 10;
    g.Step();
    ASSERT_EQ(g.engine().PlayedClips().size(), before + 1);
    EXPECT_EQ(g.engine().PlayedClips().back(), "Sounds/HintChime");
    EXPECT_EQ(g.State().PlayScript.PlayAudioIndex, 0);
    g.State().PlayScript.PlayAudioIndex = 1;
    // Three steps, although one would play the clip: the total of two further down shows that the
    // later frames did not repeat it.
    g.Step(3);
    EXPECT_EQ(g.engine().PlayedClips().back(), "Sounds/IntroSweep");
    g.State().PlayScript.PlayAudioIndex = 4;  // no such code: dropped
    g.Step();
    EXPECT_EQ(g.engine().PlayedClips().size(), before + 2);
    EXPECT_EQ(g.State().PlayScript.PlayAudioIndex, 0);
    // The output received exactly the two valid requests, so the unknown code was dropped before
    // it reached the device.
    ASSERT_EQ(out.volumes.size(), 2u);
    EXPECT_FLOAT_EQ(out.volumes[0], 0.7f);
    // The engine was handed a pointer to a local object, so it is taken away before the test ends.
    g.engine().SetAudio(nullptr);
}

// Works through the log: a path or resource that cannot be found shows up as a "not found" line.
// Both languages are run because the Chinese interface loads pictures of its own.
TEST(PlayScene, EveryPathTheControllerUsesExistsAndNoResourceIsMissing) {
    for (bool zh : {false, true}) {
        auto o = Opts();
        o.before = [zh](SharedState& s) {
            s.StartScript.LangZhFlag = zh;
            s.MenuScript.SelDiff = 2;
        };
        PlayGame g(o);
        g.Step();
        for (auto& line : Log::Get().Captured()) {
            EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        }
        EXPECT_NE(g.engine().Find("CameraRig/Pivot/Main Camera"), nullptr);
    }
}

// Without words there is nothing to lay out, so the very first step must leave, and to the same
// place as Exit: Menu for the random function, Level for the lessons.
TEST(PlayScene, EmptyWordListGoesBackInsteadOfBuildingABoard) {
    for (int fun : {0, 1}) {
        auto o = Opts();
        o.words = {};
        o.before = [fun](SharedState& s) { s.MenuScript.SelFun = fun; };
        PlayGame g(o);
        g.engine().RegisterScene(fun ? "Menu" : "Level", [](Engine& e) { e.CreateObject("Arrived"); });
        g.Step();
        EXPECT_EQ(g.engine().SceneName(), fun ? "Menu" : "Level");
    }
}

TEST(PlayState, DriverShowsThePlayMemberOnlyInThePlayScene) {
    PlayGame g(Opts());
    ASSERT_TRUE(g.UntilPlay());
    std::string in = g.Do("state");
    // The match includes the order of the members, so moving or inserting one near the front of
    // the play object breaks it. The closing brace in the check below likewise ties
    // FinalExamStatus to the end of its object.
    EXPECT_NE(in.find("\"play\":{\"RunStep\":1008,\"GameOverType\":0,\"StartRunFlag\":true,"), std::string::npos)
        << in.substr(0, 400);
    EXPECT_NE(in.find("\"FinalExamStatus\":0}"), std::string::npos);
    // After Escape the controller is gone with its scene, and the state must then leave out the
    // play member altogether and not report old values.
    g.engine().RegisterScene("Level", [](Engine& e) { e.CreateObject("Arrived"); });
    g.Do("key escape");
    std::string out = g.Do("state");
    EXPECT_EQ(out.find("\"play\":"), std::string::npos);
}
