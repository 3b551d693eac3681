// What a tap on a tile does: the tap state table, tile names, and the end of a word.
#include <gtest/gtest.h>

#include "BoardFixture.h"

using namespace lexi;
using namespace lexi::test;

namespace {

struct TapRig : BoardRig {
    // Leaves the board in play with no letter active, so each test makes its own first tap, which
    // only switches to the tile's letter.
    explicit TapRig(const std::string& word = "pen", unsigned seed = 31, bool slowFlights = false) : BoardRig(seed) {
        if (slowFlights) SlowFlights();
        Build(word);
        EXPECT_TRUE(RunUntilPlayable());
    }
    // Free tiles of the active letter: a pair of one face and a tile of another face.
    bool PairAndOther(int letter, Cell& a, Cell& b, Cell& other) {
        // A pair is searched first, then any free tile whose face differs from it. The three cells
        // are written only together, on success; after 600 failed tries the result is false.
        for (int tries = 0; tries < 600; ++tries) {
            auto free = FreeCells(letter);
            for (size_t i = 0; i < free.size(); ++i)
                for (size_t j = i + 1; j < free.size(); ++j) {
                    if (Type(free[i]) != Type(free[j])) continue;
                    for (const Cell& o : free)
                        if (Type(o) != Type(free[i])) {
                            a = free[i], b = free[j], other = o;
                            return true;
                        }
                }
            // No such triple now: let the board reshuffle.
            State().PlayScript.ReshuffleCount = 99;
            // The count is refilled on each pass because a reshuffle spends one and is dropped at
            // zero. The tiles change places about 0.5 s after the request, so the free cells are
            // read again only after 0.6 s and once input is open.
            board->SetReshuffle(0);
            Seconds(0.6f);
            Settle();
        }
        return false;
    }
};

}  // namespace

// The grid bounds decide the edge cases: z 0 is a valid cell, but x 0 and y 0 are refused, and 20,
// 12 and 50 are each one past the last index of their axis.
TEST(BoardTaps, TileNamesAreReadBackOnlyInTheirExactForm) {
    ModelRig rig;  // extent 20 x 12 x 50
    struct Case {
        const char* name;
        bool ok;
        int slot = 0, x = 0, y = 0, z = 0;
    };
    const Case cases[] = {
        {"MJ:12:3:5:8", true, 12, 3, 5, 8}, {"MJ:7:12:3:41", true, 7, 12, 3, 41}, {"MJ:499:1:1:0", true, 499, 1, 1, 0},
        {"MJMask0", false},                 {"MjMastObjSec3", false},             {"M:", false},
        {"MJ:1:2:3:", false},               {"MJ:1:2:3", false},                  {"MJ:1:2:3:4:5", false},
        {"MJ:1:123:3:4", false},            {"MJ::2:3:4", false},                 {"MJ:1:2:3:4x", false},
        {"MJ:1:0:3:4", false},              {"MJ:1:2:0:4", false},                {"MJ:1:-1:3:4", false},
        {"MJ:1:20:3:4", false},             {"MJ:1:2:12:4", false},               {"MJ:1:2:3:50", false},
        {"", false},                        {"MJ:", false},                       {"Deaded12", false},
        {"MJ:1:2:3:4 ", false},             {"mj:1:2:3:4", false},
    };
    for (const Case& c : cases) {
        const std::optional<TileRef> t = rig.model.GetTouchedIndexXY(c.name);
        // This is an ASSERT because the lines below read through the optional, which is undefined
        // when it is empty.
        ASSERT_EQ(t.has_value(), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(t->slot, c.slot) << c.name;
            EXPECT_EQ(t->cell, (BoardCell{c.x, c.y, c.z})) << c.name;
            EXPECT_EQ(BoardModel::TileName(*t), c.name);
        }
    }
}

TEST(BoardTaps, TheTapDecisionOnAHandMadeBoard) {
    ModelRig rig;
    BoardModel& b = rig.model;
    // Letter 0: a row A B A at z 2 (B held at its sides), a lone A, and a tile held in depth;
    // letter 1: one tile.
    rig.Put({1, 2, 2}, 1, 0, 1);
    rig.Put({2, 2, 2}, 2, 0, 2);
    rig.Put({3, 2, 2}, 1, 0, 3);
    rig.Put({6, 2, 2}, 1, 0, 4);
    rig.Put({8, 2, 2}, 5, 0, 5);
    rig.Put({8, 2, 3}, 6, 0, 6);
    rig.Put({8, 2, 4}, 5, 0, 7);
    rig.Put({1, 2, 6}, 3, 1, 8);
    // The counters are filled in to agree with the tiles placed above: seven of letter 0 and one
    // of letter 1. The single match below must bring the letter to 5 and the board to 6.
    rig.st.CardEveryAmount[0] = 7;
    rig.st.CardEveryAmount[1] = 1;
    rig.st.CardAmount = 8;

    struct Step {
        const char* what;
        Cell cell;
        TapKind kind;
        int seledCount;
        int code = 0;
    };
    // The steps share one board, so their order matters. Cell {2, 2, 2} first answers with a shake
    // and code -1; after slots 1 and 3 have matched, both its neighbours are gone and the same tap
    // selects it.
    const Step steps[] = {
        {"letter 1 while none is active: switch", {1, 2, 6}, TapKind::SwitchLetter, 0},
        {"a tile of letter 0: switch back", {1, 2, 2}, TapKind::SwitchLetter, 0},
        {"held at its sides", {2, 2, 2}, TapKind::Shake, 0, -1},
        {"held in depth", {8, 2, 3}, TapKind::Shake, 0, -2},
        {"a free A", {1, 2, 2}, TapKind::Select, 1},
        {"the same A again", {1, 2, 2}, TapKind::Again, 1},
        {"the other free A: a match", {3, 2, 2}, TapKind::Match, 0},
        {"B, free now that its row went", {2, 2, 2}, TapKind::Select, 1},
        {"another face replaces the selection", {6, 2, 2}, TapKind::Select, 1},
    };
    for (const Step& step : steps) {
        // The slot is read before the tap, since a match sets the cell's slot to -1 while the
        // outcome must still name the tile that was tapped.
        const int slot = b.Tile(step.cell.x, step.cell.y, step.cell.z).childCubeObjIdx;
        const TapOutcome out = rig.Tap(step.cell);
        EXPECT_EQ(out.kind, step.kind) << step.what;
        EXPECT_EQ(out.code, step.code) << step.what;
        EXPECT_EQ(out.tapped.slot, slot) << step.what;
        EXPECT_EQ(rig.st.SeledCount, step.seledCount) << step.what;
        if (out.kind == TapKind::Select) {
            EXPECT_EQ(b.TouchLoc0(), (BoardCell{step.cell.x, step.cell.y, step.cell.z})) << step.what;
        }
    }
    // What the match took.
    EXPECT_EQ(b.Tile(1, 2, 2).childCubeObjIdx, -1);
    EXPECT_EQ(b.Tile(3, 2, 2).childCubeObjType, -1);
    EXPECT_EQ(rig.st.CardEveryAmount[0], 5);
    EXPECT_EQ(rig.st.CardAmount, 6);
    EXPECT_FALSE(b.Pair().Exists());
    // The letter switch reports a letter with no pair, so the scene can reshuffle it.
    EXPECT_TRUE(rig.Tap({1, 2, 6}).noPair);
    EXPECT_FALSE(rig.Tap({8, 2, 2}).noPair);  // letter 0: the 5s at z 2 and 4
}

TEST(BoardTaps, ANameThatIsNotTheTileInItsCellIsIgnored) {
    ModelRig rig;
    rig.Put({3, 3, 3}, 1, 0, 9);
    const struct {
        const char* what;
        TileRef ref;
    } cases[] = {
        {"another slot", {8, {3, 3, 3}}},
        {"an empty cell", {9, {4, 3, 3}}},
        {"slot 0", {0, {5, 3, 3}}},
    };
    for (const auto& c : cases) {
        // Each reference agrees with its name but not with the board, so only a comparison with
        // the cell can refuse it. The active letter must stay unset too: a stale name may not even
        // switch letters.
        const TapOutcome out = rig.model.Tap(c.ref, BoardModel::TileName(c.ref));
        EXPECT_EQ(out.kind, TapKind::Ignore) << c.what;
        EXPECT_EQ(rig.model.SeledMastId(), -1) << c.what;
    }
}

TEST(BoardTaps, NamesThatAreNoTileChangeNothing) {
    TapRig rig;
    MakeCube& b = *rig.board;
    GameObject* target = rig.engine.Find("CamTarget");
    const Vec3 before = target->WorldPosition();
    // Objects that exist but are no tile, and a tile name whose object has gone.
    rig.engine.CreateObject("MJ:1:2:3");
    rig.engine.CreateObject("MJ:3:99:3:4");
    const std::string gone = rig.NameAt(rig.LiveCells(1)[0]);
    // The object is destroyed directly through the engine, with no tap or match that would clear
    // its cell first.
    rig.engine.Destroy(rig.engine.FindByName(gone));
    rig.Steps(1);
    for (const std::string& name : {std::string("MJMask0"), std::string("MJMask1"), std::string("MjMastObj"),
                                    std::string("MJ:1:2:3"), std::string("MJ:3:99:3:4"), gone, std::string("nothing")}) {
        // Three signs together show that no letter was chosen: no active id, no selected parent
        // object and a camera target that has not moved.
        rig.Tap(name);
        EXPECT_EQ(b.Model().SeledMastId(), -1) << name;
        EXPECT_FALSE(b.SeledParentObj) << name;
        EXPECT_EQ(target->WorldPosition(), before) << name;
    }
}

// One board is taken through the whole sequence, each step starting from the state the last one
// left. Settle is called where the input lock must be over for the next tap to count.
TEST(BoardTaps, TheTapStateTable) {
    TapRig rig("pen");
    MakeCube& b = *rig.board;
    auto& st = rig.st();
    GameObject* target = rig.engine.Find("CamTarget");

    // No active letter: a tap on a free tile of letter 1 only switches to it.
    const Cell first = rig.FreeCells(1)[0];
    rig.TapCell(first);
    EXPECT_EQ(b.Model().SeledMastId(), 1);
    EXPECT_EQ(st.SeledCount, 0);
    EXPECT_EQ(target->WorldPosition(), b.MjMastObjSec[1]->WorldPosition());
    // Within 0.3 s of the switch a tap is ignored.
    rig.Steps(5);
    // Five frames are about 0.08 s, well inside the lock.
    rig.TapCell(rig.FreeCells(1)[0]);
    EXPECT_EQ(st.SeledCount, 0);
    rig.Settle();

    Cell a{}, c{}, other{};
    // PairAndOther may reshuffle, which moves faces between cells, so the three cells are chosen
    // here and the taps that follow rely on no reshuffle coming between.
    ASSERT_TRUE(rig.PairAndOther(1, a, c, other));
    // Select A; tapping A again changes nothing.
    rig.TapCell(a);
    EXPECT_EQ(st.SeledCount, 1);
    EXPECT_TRUE(b.childCubeMask0->ActiveSelf());
    EXPECT_EQ(b.childCubeMask0->WorldPosition(), rig.TileAt(a)->WorldPosition());
    rig.TapCell(a);
    EXPECT_EQ(st.SeledCount, 1);
    // Another face replaces the selection; A again selects A.
    rig.TapCell(other);
    EXPECT_EQ(b.Model().TouchLoc0(), (BoardCell{other.x, other.y, other.z}));
    rig.TapCell(a);
    EXPECT_EQ(b.Model().TouchLoc0(), (BoardCell{a.x, a.y, a.z}));
    EXPECT_EQ(st.SeledCount, 1);
    // A blocked tile shakes and keeps the selection.
    for (const Cell& blocked : rig.LiveCells(1))
        if (b.Model().CheckOneCanbeSelect(blocked.x, blocked.y, blocked.z) < 0) {
            rig.TapCell(blocked);
            break;
        }
    EXPECT_EQ(st.SeledCount, 1);
    // The same face: a match.
    const int left = st.CardEveryAmount[1], total = st.CardAmount;
    rig.TapCell(c);
    EXPECT_EQ(st.SeledCount, 0);
    EXPECT_FALSE(b.childCubeMask0->ActiveSelf());
    EXPECT_EQ(st.CardEveryAmount[1], left - 2);
    EXPECT_EQ(st.CardAmount, total - 2);
    // The recorded pair is dropped at the match, since it may name a tile that has just gone.
    // Until pairs are counted again, -1 means that none is known.
    EXPECT_EQ(b.Model().Pair().enPairHit1.x, -1);
    EXPECT_FLOAT_EQ(b.MaskCanbeSelectTime, 0.01f);

    // A tile of another letter switches and drops the selection.
    rig.Settle();
    rig.TapCell(rig.FreeCells(1)[0]);
    ASSERT_EQ(st.SeledCount, 1);
    rig.TapCell(rig.LiveCells(2)[0]);
    EXPECT_EQ(b.Model().SeledMastId(), 2);
    EXPECT_EQ(st.SeledCount, 0);
    EXPECT_FLOAT_EQ(st.BusyTime, 0.3f);
}

TEST(BoardTaps, TheLastPairEndsTheWordTwoSecondsLater) {
    TapRig rig("ill", 33);
    MakeCube& b = *rig.board;
    auto& st = rig.st();
    // Clear every letter but the last pair, straight through the rules.
    for (int s = 0; s < 3; ++s) {
        rig.TapCell(rig.LiveCells(s)[0]);
        rig.Settle();
        // The second condition stops the clearing when two tiles are left on the board, whatever
        // their letter. A pass that finds no pair taps nothing, and the frame and Settle after it
        // give the board time to reshuffle.
        while (st.CardEveryAmount[static_cast<size_t>(s)] > 0 && st.CardAmount > 2) {
            auto free = rig.FreeCells(s);
            bool done = false;
            for (size_t i = 0; i < free.size() && !done; ++i)
                for (size_t j = i + 1; j < free.size() && !done; ++j)
                    if (rig.Type(free[i]) == rig.Type(free[j])) {
                        rig.TapCell(free[i]);
                        rig.TapCell(free[j]);
                        done = true;
                    }
            rig.Steps(1);
            rig.Settle();
        }
    }
    ASSERT_EQ(st.CardAmount, 2);
    int s = 0;
    while (st.CardEveryAmount[static_cast<size_t>(s)] == 0) ++s;
    // Switched only if needed: a tap on a letter that is already active would select the tile
    // instead, and the two taps below would no longer be the first and second of a pair.
    if (b.Model().SeledMastId() != s) {
        rig.TapCell(rig.LiveCells(s)[0]);
        rig.Settle();
    }
    auto last = rig.LiveCells(s);
    ASSERT_EQ(last.size(), 2u);
    rig.TapCell(last[0]);
    rig.TapCell(last[1]);
    EXPECT_EQ(st.CardAmount, 0);
    EXPECT_EQ(st.enPairAmounmt, 0);
    EXPECT_FLOAT_EQ(st.BusyTime, 0.5f);
    EXPECT_FALSE(st.FinalFlag);
    int frames = 0;
    // At 60 frames a second the two seconds are about 120 frames; the limit of 300 ends the loop
    // if the flag never comes.
    while (!st.FinalFlag && frames < 300) {
        rig.Steps(1);
        ++frames;
    }
    EXPECT_NEAR(frames * kDt, 2.0f, kDt + 1e-4f);
}

TEST(BoardTaps, TheHighlightStaysOnATileWhoseLetterIsStillFlying) {
    TapRig rig("sky", 35, true);  // play opens before the letters have landed
    MakeCube& b = *rig.board;
    rig.TapCell(rig.LiveCells(2)[0]);
    rig.Settle();
    const Cell c = rig.FreeCells(2)[0];
    GameObject* tile = rig.TileAt(c);
    const Vec3 before = tile->WorldPosition();
    rig.TapCell(c);
    ASSERT_EQ(rig.st().SeledCount, 1);
    rig.Seconds(8);
    // This gives the next checks their worth: had the letter not moved, a highlight left at its
    // old place would pass them too.
    ASSERT_GT(Vec3::Distance(tile->WorldPosition(), before), 1);
    EXPECT_EQ(b.childCubeMask0->WorldPosition(), tile->WorldPosition());
    EXPECT_EQ(b.SeledPos0, tile->WorldPosition());
}
