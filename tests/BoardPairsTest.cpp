// Pair counting, the hint and its budget, and the reshuffle.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "BoardFixture.h"

using namespace lexi;
using namespace lexi::test;

namespace {

// A letter-0 board of free tiles in one row, well apart, with the given types in scan order.
void FreeRow(ModelRig& rig, const std::vector<int>& types) {
    EmptyGrid(rig.model);
    int x = 1;
    for (size_t i = 0; i < types.size(); ++i, x += 2) rig.Put({x, 2, 2}, types[i], 0, static_cast<int>(i) + 1);
}

}  // namespace

TEST(BoardPairs, GreedyCountsOverFreeTiles) {
    struct Case {
        std::vector<int> types;
        int pairs;
    };
    const Case cases[] = {
        {{5}, 0}, {{5, 5}, 1}, {{5, 5, 5}, 1}, {{5, 5, 5, 5}, 2}, {{1, 2, 3}, 0}, {{1, 2, 1, 2, 1}, 2}, {{}, 0},
    };
    for (const Case& c : cases) {
        ModelRig rig;
        FreeRow(rig, c.types);
        rig.model.MaskCanbeSelect();
        EXPECT_EQ(rig.model.CheckAllEnPair(), c.pairs) << c.types.size() << " tiles";
        EXPECT_EQ(rig.st.enPairAmounmt, c.pairs);
        EXPECT_EQ(rig.model.Pair().Exists(), c.pairs > 0);
    }
}

TEST(BoardPairs, TheRecordedPairIsTheLastOneFormedInScanOrder) {
    ModelRig rig;
    BoardModel& b = rig.model;
    // A, D, B, E, C: A B C of type 1, D E of type 2 -> pairs (A, B), (D, E); recorded D, E.
    FreeRow(rig, {1, 2, 1, 2, 1});
    b.MaskCanbeSelect();
    ASSERT_EQ(b.CheckAllEnPair(), 2);
    EXPECT_EQ(b.Pair().enPairHit1, (BoardCell{7, 2, 2}));  // E
    EXPECT_EQ(b.Pair().enPairHit2, (BoardCell{3, 2, 2}));  // D
    EXPECT_EQ(b.Pair().enPairObjIdx1, 4);
    EXPECT_EQ(b.Pair().enPairObjIdx2, 2);
    // C is left unpaired.
    EXPECT_FALSE(b.Paired(9, 2, 2));
    // A D E B: the last pair formed starts at D, although (A, B) closes later.
    FreeRow(rig, {1, 2, 2, 1});
    b.MaskCanbeSelect();
    ASSERT_EQ(b.CheckAllEnPair(), 2);
    EXPECT_EQ(b.Pair().enPairHit2.x, 3);
    EXPECT_EQ(b.Pair().enPairHit1.x, 5);
}

TEST(BoardPairs, HintGuardsAndBudget) {
    BoardRig rig(21);
    rig.Build("dog");
    ASSERT_TRUE(rig.RunUntilPlayable());
    MakeCube& b = *rig.board;
    auto& play = rig.State().PlayScript;
    play.HintCount = 2;
    auto hint = [&] { rig.engine.Find("Scripts")->SendMessage("SetHint", 0); };

    BoardRig::TakeLog();
    hint();  // no letter chosen yet
    EXPECT_EQ(play.HintCount, 2);
    EXPECT_FALSE(BoardRig::Logged(BoardRig::TakeLog(), "SetHint"));

    rig.TapCell(rig.LiveCells(0)[0]);
    rig.Settle();
    if (b.Model().Pair().enPairHit1.x < 0) rig.StepUntil([&] { return b.Model().Pair().enPairHit1.x >= 0; }, 5);
    ASSERT_GE(b.Model().Pair().enPairHit1.x, 0);
    const int slot1 = b.Model().Pair().enPairObjIdx1, slot2 = b.Model().Pair().enPairObjIdx2;
    hint();
    EXPECT_EQ(play.HintCount, 1);
    EXPECT_TRUE(BoardRig::Logged(BoardRig::TakeLog(), "SetHint " + std::to_string(rig.st().CardEveryAmount[0])));
    ASSERT_TRUE(b.childCubeHint0 && b.childCubeHint1);
    for (auto [hintObj, slot] : {std::pair{b.childCubeHint0.get(), slot1}, std::pair{b.childCubeHint1.get(), slot2}}) {
        GameObject* tile = b.TileObject(slot);
        EXPECT_EQ(hintObj->Parent(), tile->Parent());
        EXPECT_EQ(hintObj->LocalPosition(), tile->LocalPosition());
        EXPECT_EQ(hintObj->GetComponent<BoxCollider>(), nullptr);
    }
    EXPECT_FLOAT_EQ(b.ShowHintTime, 10.5f);
    EXPECT_FLOAT_EQ(rig.st().BusyTime, 0.35f);
    EXPECT_EQ(play.PlayAudioIndex, 10);
    EXPECT_EQ(rig.st().SeledCount, 0);

    rig.Settle();
    hint();  // still on show
    EXPECT_EQ(play.HintCount, 1);

    // The hint goes when its time is up, and the next one may come.
    rig.StepUntil([&] { return !b.childCubeHint0; }, 12);
    EXPECT_LE(b.ShowHintTime, 0);
    play.HintCount = 0;
    hint();
    EXPECT_EQ(play.HintCount, 0);
    EXPECT_TRUE(BoardRig::Logged(BoardRig::TakeLog(), "SetHint "));
    EXPECT_FALSE(b.childCubeHint0);
}

TEST(BoardPairs, AReshuffleKeepsEveryTileInStepWithItsCell) {
    BoardRig rig(4);
    rig.Build("quiz");
    ASSERT_TRUE(rig.RunUntilPlayable());
    MakeCube& b = *rig.board;
    auto snapshot = [&] {
        std::map<int, std::multiset<int>> facesByLetter;
        std::map<int, std::set<std::tuple<int, int, int>>> cellsByLetter;
        for (int s = 0; s < 4; ++s)
            for (const Cell& c : rig.LiveCells(s)) {
                facesByLetter[s].insert(rig.Type(c));
                cellsByLetter[s].insert({c.x, c.y, c.z});
            }
        return std::make_pair(facesByLetter, cellsByLetter);
    };
    const auto before = snapshot();
    std::map<int, int> slotType;  // a tile keeps its face
    for (int s = 0; s < 4; ++s)
        for (const Cell& c : rig.LiveCells(s)) slotType[b.Model().Tile(c.x, c.y, c.z).childCubeObjIdx] = rig.Type(c);
    b.RandomStartup();
    EXPECT_EQ(snapshot(), before);
    for (int s = 0; s < 4; ++s)
        for (const Cell& c : rig.LiveCells(s)) {
            const int slot = b.Model().Tile(c.x, c.y, c.z).childCubeObjIdx;
            EXPECT_EQ(slotType[slot], rig.Type(c));
            GameObject* tile = b.TileObject(slot);
            EXPECT_EQ(tile->Name(), BoardModel::TileName(slot, c.x, c.y, c.z));
            EXPECT_EQ(tile->Parent(), b.MjMastObjSec[static_cast<size_t>(s)].get());
            EXPECT_EQ(tile->LocalPosition(), b.Model().PlayPosition(c.x, c.y, c.z, s));
        }
    // A tap on a tile's new name selects the tile now standing in that cell.
    rig.TapCell(rig.LiveCells(1)[0]);
    rig.Settle();
    const Cell free = rig.FreeCells(1)[0];
    rig.TapCell(free);
    EXPECT_EQ(rig.st().SeledCount, 1);
    EXPECT_EQ(b.Model().TouchLoc0(), (BoardCell{free.x, free.y, free.z}));
    EXPECT_EQ(b.Model().SeledName0(), rig.NameAt(free));
}

TEST(BoardPairs, ALetterOfOneTileOrNoneStaysAsItIs) {
    ModelRig rig;
    BoardModel& b = rig.model;
    b.SetMastString("abc");
    rig.Put({2, 2, 2}, 9, 0, 1);
    for (int x = 1; x <= 6; ++x) rig.Put({x, 2, 5}, x, 1, 1 + x);
    // Letter 2 has no tile.
    b.RandomStartup();
    EXPECT_EQ(b.Tile(2, 2, 2).childCubeObjIdx, 1);
    EXPECT_EQ(b.Tile(2, 2, 2).childCubeObjType, 9);
    std::multiset<int> types, slots;
    for (int x = 1; x <= 6; ++x) {
        types.insert(b.Tile(x, 2, 5).childCubeObjType);
        // A tile keeps its face: slot x + 1 was made with type x.
        EXPECT_EQ(b.Tile(x, 2, 5).childCubeObjIdx, b.Tile(x, 2, 5).childCubeObjType + 1);
    }
    EXPECT_EQ(types, (std::multiset<int>{1, 2, 3, 4, 5, 6}));
}

TEST(BoardPairs, PlayerReshuffleSpendsTheBudgetAndDropsSelectionAndHint) {
    BoardRig rig(8);
    rig.Build("sun");
    ASSERT_TRUE(rig.RunUntilPlayable());
    MakeCube& b = *rig.board;
    auto& play = rig.State().PlayScript;
    rig.TapCell(rig.LiveCells(0)[0]);
    rig.Settle();
    rig.TapCell(rig.FreeCells(0)[0]);
    ASSERT_EQ(rig.st().SeledCount, 1);
    auto reshuffle = [&] { rig.engine.Find("Scripts")->SendMessage("SetReshuffle", 0); };

    play.ReshuffleCount = 0;
    reshuffle();
    EXPECT_EQ(rig.st().SeledCount, 1);  // no reshuffles left: dropped

    play.ReshuffleCount = 1;
    reshuffle();
    EXPECT_EQ(play.ReshuffleCount, 0);
    EXPECT_FLOAT_EQ(rig.st().RepTime, 0.5f);
    EXPECT_FLOAT_EQ(rig.st().BusyTime, 1.2f);
    EXPECT_EQ(rig.st().SeledCount, 0);
    EXPECT_FALSE(b.childCubeMask0->ActiveSelf());
    rig.Seconds(0.6f);
    EXPECT_GT(rig.st().enPairAmounmt, 0);
}

TEST(BoardPairs, AHopelessLetterUsesEveryRoundAndAsksAgainASecondLater) {
    BoardRig rig(9);
    rig.Build("mom");
    ASSERT_TRUE(rig.RunUntilPlayable());
    MakeCube& b = *rig.board;
    // Give letter 0 only distinct faces: no reshuffle can make a pair.
    int type = 100;
    for (const Cell& c : rig.LiveCells(0)) {
        BoardTile t = b.Model().Tile(c.x, c.y, c.z);
        t.childCubeObjType = type++;
        b.Model().Put({c.x, c.y, c.z}, t);
    }
    b.Model().reshuffleGiveUps = 0;
    rig.st().RepTime = 0.01f;
    rig.Steps(1);
    EXPECT_EQ(b.Model().reshuffleGiveUps, 1);
    EXPECT_EQ(b.Model().reshuffleMostRounds, BoardModel::kReshuffleRounds);
    EXPECT_EQ(rig.st().enPairAmounmt, 0);
    EXPECT_FLOAT_EQ(rig.st().RepTime, 1.0f);
    rig.Seconds(1.02f);
    EXPECT_EQ(b.Model().reshuffleGiveUps, 2);
}
