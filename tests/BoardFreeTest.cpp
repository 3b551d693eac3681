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
        ModelRig rig;
        rig.Put({5, 5, 10}, 3);
        for (const Cell& n : c.neighbours) rig.Put(n, 7);
        EXPECT_EQ(rig.model.CheckOneCanbeSelect(5, 5, 10), c.code) << c.what;
    }
}

TEST(BoardFree, RemovedAndNeverUsedCellsCountAsEmpty) {
    ModelRig rig;
    rig.Put({5, 5, 10}, 3);
    rig.Put({4, 5, 10}, -1);  // matched
    rig.Put({6, 5, 10}, 2);
    EXPECT_EQ(rig.model.CheckOneCanbeSelect(5, 5, 10), 0);
    // The edge of the grid reads as empty too.
    rig.Put({0, 1, 0}, 4);
    rig.Put({1, 1, 0}, 4);
    EXPECT_EQ(rig.model.CheckOneCanbeSelect(0, 1, 0), 0);
}

TEST(BoardFree, MaskMarksExactlyTheFreeTilesOfTheActiveLetter) {
    ModelRig rig;
    BoardModel& b = rig.model;
    // Letter 0: a row of four at z 2 (two free ends) and a lone tile; letter 1: a row of three.
    for (int x = 1; x <= 4; ++x) rig.Put({x, 3, 2}, 1, 0, x);
    rig.Put({2, 6, 3}, 1, 0, 5);
    for (int x = 1; x <= 3; ++x) rig.Put({x, 3, 5}, 1, 1, 5 + x);
    // A removed cell of letter 0.
    b.Put({6, 3, 2}, {-1, 0, 0});

    struct Case {
        int active;
        std::vector<Cell> marked;
    };
    // Each case runs on the marks the one before left behind: they must all be cleared.
    const Case cases[] = {
        {-1, {{1, 3, 2}, {4, 3, 2}, {2, 6, 3}}},  // no letter yet: letter 0
        {1, {{1, 3, 5}, {3, 3, 5}}},
        {0, {{1, 3, 2}, {4, 3, 2}, {2, 6, 3}}},
    };
    for (const Case& c : cases) {
        b.SetActiveLetter(c.active);
        EXPECT_EQ(b.MaskCanbeSelect(), static_cast<int>(c.marked.size())) << c.active;
        std::vector<Cell> marked;
        for (int z = 0; z < b.DefMaxZ(); ++z)
            for (int y = 0; y < b.DefMaxY(); ++y)
                for (int x = 0; x < b.DefMaxX(); ++x) {
                    if (b.Marked(x, y, z)) marked.push_back({x, y, z});
                    EXPECT_FALSE(b.Paired(x, y, z));
                }
        std::vector<Cell> want = c.marked;
        auto order = [](const Cell& p, const Cell& q) { return std::tie(p.z, p.y, p.x) < std::tie(q.z, q.y, q.x); };
        std::sort(want.begin(), want.end(), order);
        EXPECT_EQ(marked, want) << c.active;
        // Pairing leaves marks of its own for the next mask to clear.
        b.CheckAllEnPair();
    }
}

TEST(BoardFree, ARealLetterIsTakenFromTheEndsOfItsRuns) {
    BoardRig rig;
    rig.Build("ham");
    ASSERT_TRUE(rig.RunUntilPlayable());
    BoardModel& b = rig.board->Model();
    // "h": rows of one, two and five dots; in every row and layer exactly the run ends are free.
    const int count = b.MaskCanbeSelect();
    int expected = 0;
    for (const Cell& c : rig.LiveCells(0)) {
        const bool left = b.Tile(c.x - 1, c.y, c.z).childCubeObjType >= 1,
                   right = b.Tile(c.x + 1, c.y, c.z).childCubeObjType >= 1;
        const bool free = !(left && right);
        EXPECT_EQ(b.Marked(c.x, c.y, c.z), free);
        expected += free;
    }
    EXPECT_EQ(count, expected);
    EXPECT_GT(count, 0);
}
