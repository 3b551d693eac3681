// Matched tiles shrinking away, blocked tiles shaking, and the match effect.
#include <gtest/gtest.h>

#include "BoardFixture.h"

using namespace lexi;
using namespace lexi::test;

namespace {

// A board in play with letter 0 active and its free cells at hand.
struct PlayRig : BoardRig {
    // Slow flights are set before Build. The first tap finds no letter active, so it only switches
    // to letter 0, and Settle waits out the input lock that follows. The check is an EXPECT
    // because googletest does not allow ASSERT in a constructor.
    explicit PlayRig(const std::string& word, unsigned seed = 2, bool slowFlights = false) : BoardRig(seed) {
        if (slowFlights) SlowFlights();
        Build(word);
        EXPECT_TRUE(RunUntilPlayable());
        TapCell(LiveCells(0)[0]);
        Settle();
    }
    // Two free tiles of letter 0 with one face, after waiting for a reshuffle if need be.
    bool FreePair(Cell& a, Cell& b) {
        // Each try reads the free cells again, because a reshuffle in between can move the faces.
        // After 300 frames without a pair the result is false and a and b keep their old values,
        // so callers must check it.
        for (int tries = 0; tries < 300; ++tries) {
            auto free = FreeCells(0);
            for (size_t i = 0; i < free.size(); ++i)
                for (size_t j = i + 1; j < free.size(); ++j)
                    if (Type(free[i]) == Type(free[j])) {
                        a = free[i], b = free[j];
                        return true;
                    }
            Steps(1);
        }
        return false;
    }
};

}  // namespace

TEST(BoardRemoval, AMatchedTileShrinksEachFrameAndGoesAfterItsTime) {
    PlayRig rig("bed");
    MakeCube& b = *rig.board;
    Cell a{}, c{};
    ASSERT_TRUE(rig.FreePair(a, c));
    // Slot and object are taken before the taps: the match writes -1 into the cell and renames the
    // object, so neither can be looked up afterwards.
    const int slotA = b.Model().Tile(a.x, a.y, a.z).childCubeObjIdx;
    ObjRef tile = rig.TileAt(a);
    rig.TapCell(a);
    rig.TapCell(c);
    EXPECT_EQ(tile->Name(), "Deaded" + std::to_string(slotA));
    EXPECT_EQ(b.Model().Tile(a.x, a.y, a.z).childCubeObjIdx, -1);
    EXPECT_EQ(b.Model().Tile(a.x, a.y, a.z).childCubeObjType, -1);
    EXPECT_EQ(b.Model().Tile(a.x, a.y, a.z).childCubeObjMast, 0);
    rig.Steps(1);
    EXPECT_FLOAT_EQ(tile->LocalScale().x, 0.92f);
    int frames = 1;
    // The reference turns false once the object is destroyed, which ends the loop; the limit of 60
    // frames stops a tile that never goes from hanging the test.
    while (tile) {
        rig.Steps(1);
        ++frames;
        ASSERT_LT(frames, 60);
    }
    // 0.4 s at 60 frames a second is 24 frames; one more is allowed because summed float frame
    // times can land just short of the limit.
    EXPECT_TRUE(frames == 24 || frames == 25) << frames;
    EXPECT_EQ(b.childPreRemovedCubeIdx[0], -1);
}

TEST(BoardRemoval, BeyondTenShrinkingTilesTheNextGoAtOnce) {
    PlayRig rig("abundance");
    MakeCube& b = *rig.board;
    // Six pairs inside 0.4 s: the first five fill the ten slots, the sixth cannot shrink.
    std::vector<ObjRef> tiles;
    // The removals are started directly by slot, with no frame between them, so all twelve fall
    // inside one shrink time. tiles[i] holds slot i + 1, so the two that find no room are
    // tiles[10] and tiles[11].
    for (int slot = 1; slot <= 12; ++slot) {
        tiles.push_back(b.TileObject(slot));
        b.StartupRemovedCube(slot);
    }
    rig.Steps(1);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(tiles[static_cast<size_t>(i)]) << i;
    EXPECT_FALSE(tiles[10]);
    EXPECT_FALSE(tiles[11]);
}

TEST(BoardRemoval, ShakesFollowTheBlockedAxisAndReturnExactly) {
    struct Case {
        int code;
        bool alongX;
    };
    for (const Case& k : {Case{-1, true}, Case{-2, false}}) {
        PlayRig rig("map");
        // World positions are compared below, so the letter has to be at rest or its flight would
        // count as shake.
        rig.Seconds(10);  // every letter has landed
        MakeCube& b = *rig.board;
        const int slot = b.Model().Tile(rig.LiveCells(0)[0].x, rig.LiveCells(0)[0].y, rig.LiveCells(0)[0].z).childCubeObjIdx;
        GameObject* tile = b.TileObject(slot);
        const Vec3 start = tile->WorldPosition();
        b.CreateShakeCube(slot, k.code);
        b.CreateShakeCube(slot, k.code);  // a shaking tile is not restarted
        int used = 0;
        for (bool e : b.ShakeCubeExist) used += e;
        EXPECT_EQ(used, 1);
        float most = 0;
        int frames = 0;
        while (b.ShakeCubeExist[0] && frames < 200) {
            rig.Steps(1);
            ++frames;
            const Vec3 d = tile->WorldPosition() - start;
            EXPECT_NEAR(k.alongX ? d.z : d.x, 0, 1e-5);
            EXPECT_NEAR(d.y, 0, 1e-5);
            most = std::max(most, std::fabs(k.alongX ? d.x : d.z));
        }
        EXPECT_NEAR(most, 0.04f, 1e-4);
        // Five cycles of a still frame and two 0.1 s moves, each move a frame over its time.
        EXPECT_NEAR(frames * kDt, 5 * 15 * kDt, 1.5 * kDt);
        // Exact equality on purpose: an offset left by each shake, however small, would add up.
        EXPECT_EQ(tile->WorldPosition(), start);
    }
}

TEST(BoardRemoval, AShakeWhileTheLetterStillFliesEndsOnTheTilesPlace) {
    PlayRig rig("map", 2, true);
    MakeCube& b = *rig.board;
    const Cell c = rig.LiveCells(2)[0];  // the last letter flies longest
    GameObject* tile = rig.TileAt(c);
    GameObject* sec = tile->Parent();
    const Vec3 secBefore = sec->WorldPosition();
    b.CreateShakeCube(b.Model().Tile(c.x, c.y, c.z).childCubeObjIdx, -1);
    // A shake lasts five cycles of 15 frames, 75 frames or 1.25 s, so it is over after 1.4 s.
    rig.Seconds(1.4f);
    ASSERT_FALSE(b.ShakeCubeExist[0]);
    EXPECT_GT(Vec3::Distance(sec->WorldPosition(), secBefore), 1);  // the letter moved meanwhile
    EXPECT_EQ(tile->LocalPosition(), b.Model().PlayPosition(c.x, c.y, c.z, 2));
}

TEST(BoardRemoval, TappingABlockedTileShakesIt) {
    PlayRig rig("emu");
    MakeCube& b = *rig.board;
    Cell blocked{};
    bool found = false;
    for (const Cell& c : rig.LiveCells(0))
        if (b.Model().CheckOneCanbeSelect(c.x, c.y, c.z) == -1) blocked = c, found = true;
    ASSERT_TRUE(found);
    rig.TapCell(blocked);
    rig.TapCell(blocked);
    EXPECT_TRUE(b.ShakeCubeExist[0]);
    EXPECT_FALSE(b.ShakeCubeExist[1]);
    EXPECT_EQ(rig.st().SeledCount, 0);
}

TEST(BoardRemoval, EachMatchReplacesItsShockwaves) {
    PlayRig rig("toot");
    MakeCube& b = *rig.board;
    Cell a{}, c{};
    ASSERT_TRUE(rig.FreePair(a, c));
    // Positions are read before the taps, because the match empties both cells and the tiles could
    // no longer be found through them.
    const Vec3 pa = rig.TileAt(a)->WorldPosition(), pc = rig.TileAt(c)->WorldPosition();
    rig.TapCell(a);
    rig.TapCell(c);
    ASSERT_TRUE(b.SeledExp && b.SeledExp1);
    EXPECT_EQ(b.SeledExp->WorldPosition(), pc);   // the second tile
    EXPECT_EQ(b.SeledExp1->WorldPosition(), pa);  // the first
    EXPECT_EQ(b.SeledExp->Parent(), nullptr);
    // Holding the old effect shows that the next match destroys it and does not merely drop it
    // from SeledExp.
    ObjRef first = b.SeledExp;
    rig.Settle();
    ASSERT_TRUE(rig.FreePair(a, c));
    rig.TapCell(a);
    rig.TapCell(c);
    rig.Steps(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(b.SeledExp);
    // The effect ends by itself.
    rig.Seconds(1);
    EXPECT_FALSE(b.SeledExp);
}
