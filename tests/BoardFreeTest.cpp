// The free-tile rule and the marking of the active letter's free tiles.
#include <gtest/gtest.h>

#include "BoardFixture.h"

using namespace lexi;
using namespace lexi::test;

TEST(BoardFree, CodesOfTheFreeTest) {
    struct Case {
        const char* what;
        std::vector<Cell> neighbours;  // around the tile at (5, 5, 10)
        int code;
    };
    const Case cases[] = {
        {"alone", {}, 0},
        {"one side", {{4, 5, 10}}, 0},
        {"both sides", {{4, 5, 10}, {6, 5, 10}}, -1},
        {"above and below", {{5, 4, 10}, {5, 6, 10}}, 0},
        {"front and back", {{5, 5, 9}, {5, 5, 11}}, -2},
        {"front only, both sides", {{5, 5, 9}, {4, 5, 10}, {6, 5, 10}}, -1},
        {"all four", {{5, 5, 9}, {5, 5, 11}, {4, 5, 10}, {6, 5, 10}}, -2},
        {"diagonals", {{4, 4, 10}, {6, 6, 10}, {4, 5, 9}, {6, 5, 11}}, 0},
    };
    for (const Case& c : cases) {
        BoardRig rig;
        rig.Steps(1);
        MakeCube& b = *rig.board;
        EmptyGrid(b);
        PutTile(b, {5, 5, 10}, 3);
        for (const Cell& n : c.neighbours) PutTile(b, n, 7);
        EXPECT_EQ(b.CheckOneCanbeSelect(5, 5, 10), c.code) << c.what;
    }
}

TEST(BoardFree, RemovedAndNeverUsedCellsCountAsEmpty) {
    BoardRig rig;
    rig.Steps(1);
    MakeCube& b = *rig.board;
    EmptyGrid(b);
    PutTile(b, {5, 5, 10}, 3);
    PutTile(b, {4, 5, 10}, -1);  // matched
    PutTile(b, {6, 5, 10}, 2);
    EXPECT_EQ(b.CheckOneCanbeSelect(5, 5, 10), 0);
    // The edge of the grid reads as empty too.
    PutTile(b, {0, 1, 0}, 4);
    PutTile(b, {1, 1, 0}, 4);
    EXPECT_EQ(b.CheckOneCanbeSelect(0, 1, 0), 0);
}

TEST(BoardFree, MaskMarksExactlyTheFreeTilesOfTheActiveLetter) {
    BoardRig rig;
    rig.Steps(1);
    MakeCube& b = *rig.board;
    EmptyGrid(b);
    // Letter 0: a row of four at z 2 (two free ends) and a lone tile; letter 1: a row of three.
    for (int x = 1; x <= 4; ++x) PutTile(b, {x, 3, 2}, 1, 0, x);
    PutTile(b, {2, 6, 3}, 1, 0, 5);
    for (int x = 1; x <= 3; ++x) PutTile(b, {x, 3, 5}, 1, 1, 5 + x);
    // A removed cell of letter 0 and stale marks that must be cleared.
    b.childCubeObjMast(6, 3, 2) = 0;
    b.childCubeObjIdx(6, 3, 2) = -1;
    b.childCubeObjEnChk(3, 3, 5) = 1;
    b.childCubeObjTempB(1, 3, 2) = 1;

    struct Case {
        int active;
        std::vector<Cell> marked;
    };
    const Case cases[] = {
        {-1, {{1, 3, 2}, {4, 3, 2}, {2, 6, 3}}},  // no letter yet: letter 0
        {0, {{1, 3, 2}, {4, 3, 2}, {2, 6, 3}}},
        {1, {{1, 3, 5}, {3, 3, 5}}},
    };
    for (const Case& c : cases) {
        b.SeledMastId = c.active;
        EXPECT_EQ(b.MaskCanbeSelect(), static_cast<int>(c.marked.size())) << c.active;
        std::vector<Cell> marked;
        for (int z = 0; z < b.DefMaxZ; ++z)
            for (int y = 0; y < b.DefMaxY; ++y)
                for (int x = 0; x < b.DefMaxX; ++x) {
                    if (b.childCubeObjEnChk(x, y, z)) marked.push_back({x, y, z});
                    EXPECT_EQ(b.childCubeObjTempB(x, y, z), 0);
                }
        std::vector<Cell> want = c.marked;
        auto order = [](const Cell& p, const Cell& q) { return std::tie(p.z, p.y, p.x) < std::tie(q.z, q.y, q.x); };
        std::sort(want.begin(), want.end(), order);
        EXPECT_EQ(marked, want) << c.active;
    }
}

TEST(BoardFree, ARealLetterIsTakenFromTheEndsOfItsRuns) {
    BoardRig rig;
    rig.Build("ham");
    ASSERT_TRUE(rig.RunUntilPlayable());
    MakeCube& b = *rig.board;
    // "h": rows of one, two and five dots; in every row and layer exactly the run ends are free.
    const int count = b.MaskCanbeSelect();
    int expected = 0;
    for (const Cell& c : rig.LiveCells(0)) {
        const bool left = b.childCubeObjType(c.x - 1, c.y, c.z) >= 1, right = b.childCubeObjType(c.x + 1, c.y, c.z) >= 1;
        const bool free = !(left && right);
        EXPECT_EQ(b.childCubeObjEnChk(c.x, c.y, c.z) == 1, free);
        expected += free;
    }
    EXPECT_EQ(count, expected);
    EXPECT_GT(count, 0);
}
