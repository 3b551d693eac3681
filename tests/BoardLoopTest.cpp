// The board's own timeline: from Start0 through the intro to play and to FinalFlag.
#include <gtest/gtest.h>

#include <cstring>

#include "BoardFixture.h"
#include "art/BoardPaths.h"

using namespace lexi;
using namespace lexi::test;

// Steps real boards frame by frame and checks when the stages of the intro arrive, where letters
// and tiles come to rest, and how recounts, stale statics, words without tiles and a second Start0
// behave. Progress is read from shared state: ReadyStartFlag is 1 when the tile root appears and 2
// when the intro ends, and RunStep reaches 1005 when play opens. Tests that need a finished intro
// or a playable board step until one of these values is seen before they look at positions or tap.
TEST(BoardLoop, StartUpMachineTimeline) {
    BoardRig rig(12);
    rig.Build("frog");
    MakeCube& b = *rig.board;
    auto& st = rig.st();
    // Drops the lines captured so far, so a "Start 1000" found in the loop was written by a frame
    // stepped there.
    BoardRig::TakeLog();
    const double t0 = rig.engine.Time();
    // -1 means not reached yet. Each time is stored once, on the first frame that shows its event,
    // and one still at -1 after ten seconds fails the checks below.
    double logged = -1, shown = -1, ready = -1, counted = -1;
    GameObject* root = rig.engine.Find("MjMastObj");
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(b.RunStep, 1000);
    float longest = 0;
    // The letter with the longest path delay decides when the intro can end, so the expected
    // length is built from it.
    for (int s = 0; s < 4; ++s) longest = std::max(longest, b.Model().Letter(s).MjMastPathDelay);
    while (rig.engine.Time() - t0 < 10 && counted < 0) {
        rig.Steps(1);
        const double t = rig.engine.Time() - t0;
        // TakeLog empties the log on each call, so each frame searches only its own new lines.
        if (logged < 0 && BoardRig::Logged(BoardRig::TakeLog(), "Start 1000")) logged = t;
        if (shown < 0 && root->ActiveSelf()) {
            shown = t;
            EXPECT_EQ(rig.State().PlayScript.PlayAudioIndex, 1);
            EXPECT_EQ(st.ReadyStartFlag, 1);
        }
        if (ready < 0 && st.ReadyStartFlag == 2) ready = t;
        if (counted < 0 && b.RunStep == 1005) counted = t;
    }
    // One frame takes the machine into 1001; each countdown after that may end a frame late.
    const double slack = 1.5 * kDt;
    // With 1/60 s frames this expects about 0.117 s, give or take 0.025 s.
    EXPECT_NEAR(logged, kDt + 0.1, slack);
    EXPECT_NEAR(shown - logged, 0.51, slack);
    EXPECT_NEAR(ready - shown, longest + 0.75, slack);
    EXPECT_NEAR(counted - ready, 1.5, slack);
    // The first reshuffle has put every tile on its play position.
    for (int s = 0; s < 4; ++s)
        for (const Cell& c : rig.LiveCells(s))
            EXPECT_EQ(rig.TileAt(c)->LocalPosition(), b.Model().PlayPosition(c.x, c.y, c.z, s));
}

TEST(BoardLoop, WithoutIntroPathsTheIntroTakesThreeQuartersOfASecond) {
    BoardRig rig(13);
    // A null prefab under each path name leaves no path to fly, so the wait shrinks to the fixed
    // 0.75 s without the path delay of the timeline test.
    for (const std::string& id : BoardPathIds()) rig.engine.resources().Register<Prefab>("Paths/Path" + id, nullptr);
    rig.Build("owl");
    ASSERT_TRUE(rig.StepUntil([&] { return rig.engine.Find("MjMastObj")->ActiveSelf(); }, 2));
    const double shown = rig.engine.Time();
    ASSERT_TRUE(rig.StepUntil([&] { return rig.st().ReadyStartFlag == 2; }, 3));
    EXPECT_NEAR(rig.engine.Time() - shown, 0.75, 2 * kDt);
    // Nothing was hidden: every letter rests on its layout position.
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(rig.board->MjMastObjSec[static_cast<size_t>(s)]->LocalScale().x, 1);
        EXPECT_EQ(rig.board->MjMastObjSec[static_cast<size_t>(s)]->LocalPosition(), rig.Model().Letter(s).MjMastObjSecPos);
    }
}

TEST(BoardLoop, LettersComeToRestOnTheirLayoutPositions) {
    BoardRig rig(14);
    rig.Build("monkey");
    ASSERT_TRUE(rig.RunUntilPlayable());
    // Ten more seconds of play show that the letters stay on their positions and do not merely
    // pass through them.
    rig.Seconds(10);
    for (int s = 0; s < 6; ++s) {
        const Vec3 p = rig.board->MjMastObjSec[static_cast<size_t>(s)]->WorldPosition();
        const Vec3 want = rig.board->Model().Letter(s).MjMastObjSecPos;
        EXPECT_NEAR(Vec3::Distance(p, want), 0, 1e-3) << s;
        EXPECT_EQ(rig.board->MjMastObjSec[static_cast<size_t>(s)]->LocalScale().x, 1);
    }
}

TEST(BoardLoop, EveryLetterLandsBeforeTheIntroEnds) {
    // Words of every length, each on two seeds (so on more than one record of its table): when
    // the intro ends every letter rests on its layout position, before the camera's closing
    // turn and before play opens.
    const char* words[] = {"cat",         "frog",         "tiger",        "monkey",        "giraffe",
                           "elephant",    "crocodile",    "chimpanzee",   "caterpillar",   "grasshopper",
                           "hippopotamus", "salamandrine", "discrimination"};
    for (const char* word : words)
        for (unsigned seed : {3u, 8u}) {
            // A new rig for each of the 26 word and seed pairs keeps one board's state out of the
            // next.
            BoardRig rig(seed);
            rig.Build(word);
            // StepUntil returns on the first frame that shows the flag, so a letter landing even
            // one frame later fails the checks below.
            ASSERT_TRUE(rig.StepUntil([&] { return rig.st().ReadyStartFlag == 2; }, 8)) << word;
            for (size_t s = 0; s < std::strlen(word); ++s) {
                const Vec3 p = rig.board->MjMastObjSec[s]->WorldPosition();
                EXPECT_NEAR(Vec3::Distance(p, rig.Model().Letter(static_cast<int>(s)).MjMastObjSecPos), 0, 1e-3) << word << " letter " << s;
                EXPECT_EQ(rig.board->MjMastObjSec[s]->LocalScale().x, 1) << word << " letter " << s;
            }
        }
}

TEST(BoardLoop, RecountWithOneFreeTileBlocksTapsAndWithNoPairReshufflesLater) {
    BoardRig rig(15);
    rig.Build("cab");
    ASSERT_TRUE(rig.RunUntilPlayable());
    MakeCube& b = *rig.board;
    auto& st = rig.st();
    // The tap makes letter 0 the active one, which the recount looks at. Settling then runs
    // BusyTime out, so the 0.5 read later comes from the recount.
    rig.TapCell(rig.LiveCells(0)[0]);
    rig.Settle();
    const auto cells = rig.LiveCells(0);

    // Leave letter 0 a single tile: the re-count only blocks taps.
    for (size_t i = 1; i < cells.size(); ++i) PutTile(b.Model(), cells[i], -1, 0, -1);
    st.RepTime = 0;
    // 0.01 s is shorter than one frame of about 0.0167 s, so the next step runs the countdown out
    // and recounts.
    b.MaskCanbeSelectTime = 0.01f;
    rig.Steps(1);
    EXPECT_FLOAT_EQ(st.BusyTime, 0.5f);
    EXPECT_LE(st.RepTime, 0);

    // Two free tiles of different faces: no pair, a hint on show is cut short.
    PutTile(b.Model(), cells[1], rig.Type(cells[0]) + 1, 0, 99);
    b.ShowHintTime = 5;
    b.MaskCanbeSelectTime = 0.01f;
    rig.Steps(1);
    EXPECT_FLOAT_EQ(b.ShowHintTime, 0.1f);
    EXPECT_FLOAT_EQ(st.RepTime, 1.5f);
    // The lock outlasts the 1.5 s reshuffle delay by half a second, so taps stay blocked when the
    // reshuffle begins.
    EXPECT_FLOAT_EQ(st.BusyTime, 2.0f);
}

TEST(BoardLoop, StaticsLeftByAnEarlierBoardAreResetAtStartUp) {
    BoardRig rig(16);
    rig.st().RepTime = 0.2f;
    rig.st().BusyTime = 3;
    rig.st().enPairAmounmt = 7;
    rig.st().FinalFlag = true;
    rig.st().SeledCount = 1;
    rig.st().ReadyStartFlag = 3;
    // Start-up runs in this first frame, so the stale values must be written before it. No word is
    // built, which leaves start-up alone to clear them.
    rig.Steps(1);
    EXPECT_EQ(rig.st().RepTime, 0);
    EXPECT_LE(rig.st().BusyTime, 0);
    EXPECT_EQ(rig.st().enPairAmounmt, 0);
    EXPECT_FALSE(rig.st().FinalFlag);
    EXPECT_EQ(rig.st().SeledCount, 0);
    EXPECT_EQ(rig.st().ReadyStartFlag, 0);
    EXPECT_EQ(rig.board->FinalDelayTime, -1);
}

TEST(BoardLoop, WordsWithoutTilesCountAsClearedAtOnce) {
    for (const char* word : {"", "   ", "\xe4\xb8\xad\xe6\x96\x87"}) {
        BoardRig rig(17);
        BoardRig::TakeLog();
        rig.Build(word);
        // No frame has run since Start0, so the flag must be set inside that message and not by a
        // later countdown.
        EXPECT_TRUE(rig.st().FinalFlag) << word;
        EXPECT_EQ(rig.st().CardAmount, 0);
        EXPECT_TRUE(BoardRig::Logged(BoardRig::TakeLog(), "Word \""));
        // Being cleared does not stop the intro: the board still reaches 1005 with no tiles.
        EXPECT_TRUE(rig.RunUntilPlayable()) << word;
        EXPECT_EQ(rig.st().ReadyStartFlag, 2);
    }
}

TEST(BoardLoop, ARepeatedStart0BuildsAFreshBoard) {
    BoardRig rig(18);
    rig.Build("zebra");
    ASSERT_TRUE(rig.RunUntilPlayable());
    rig.State().PlayScript.ExamString = "owl";
    rig.engine.Find("Scripts")->SendMessage("Start0", 0);
    // RunUntilPlayable checks RunStep before it steps, so this frame lets the board leave the
    // first word's 1005 before the wait begins.
    rig.Steps(1);
    ASSERT_TRUE(rig.RunUntilPlayable());
    MakeCube& b = *rig.board;
    int live = 0;
    // Scanning the full grid instead of the new word's extent also catches tiles the longer first
    // word left outside it.
    for (int z = 0; z < LOCMAXZ; ++z)
        for (int y = 0; y < LOCMAXY; ++y)
            for (int x = 0; x < LOCMAXX; ++x) live += b.Model().Tile(x, y, z).childCubeObjType >= 1;
    EXPECT_EQ(live, rig.st().CardAmount);
    // "zebra" has letters 0 to 4 and "owl" only 0 to 2, so an object for letter 4 could only be a
    // leftover.
    EXPECT_EQ(rig.engine.FindByName("MjMastObjSec4"), nullptr);
    int tiles = 0;
    for (auto& o : rig.engine.Objects()) tiles += o->Name().rfind("MJ:", 0) == 0;
    // The scene must agree with the grid; a tile object surviving from the first board would raise
    // this count above CardAmount.
    EXPECT_EQ(tiles, rig.st().CardAmount);
}
