// The board as the headless driver shows it and drives it.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "headless/Driver.h"
#include "scenes/Game.h"

using namespace lexi;
using namespace lexi::test;

namespace {

// Plays a seeded game through text commands and checks the text that the state command returns
// against the live board model. The rig creates the game before the driver built on it, and
// members are destroyed in reverse order, so the driver goes first. The larger test sets a word,
// sends Start0, waits for play and then taps tiles by name, comparing the replies with the
// MakeCube found through the engine.
struct DriverRig {
    GameOptions opts;
    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> driver;
    DriverRig() {
        Log::Get().SetEcho(false);
        opts.seed = 3;
        game = std::make_unique<Game>(opts);
        driver = std::make_unique<Driver>(*game);
    }
    std::string Run(const std::string& cmd) { return driver->Execute(cmd); }
};

}  // namespace

TEST(BoardDriver, NoBoardNoBoardMember) {
    DriverRig rig;
    EXPECT_EQ(rig.Run("state").find("\"board\""), std::string::npos);
}

TEST(BoardDriver, StateShowsTheBoardAndMessagesDriveIt) {
    DriverRig rig;
    Engine& e = rig.game->engine();
    BuildBoardObjects(e);
    rig.Run("set PlayScript.ExamString cat");
    // One frame must run before Start0, as in BoardRig::Build, because the board's start-up resets
    // its statics in that frame.
    rig.Run("step 1");
    EXPECT_NE(rig.Run("message Scripts Start0 0").find("\"ok\":true"), std::string::npos);
    rig.Run("wait 6");
    MakeCube* b = e.Find("Scripts")->GetComponent<MakeCube>();
    // Everything below reads a board in play, so the test stops here if the wait did not cover the
    // whole intro.
    ASSERT_EQ(b->RunStep, 1005);

    std::string s = rig.Run("state");
    EXPECT_NE(s.find("\"board\":{\"word\":\"cat\",\"extent\":[7,9,10],\"SeledMastId\":-1,\"SeledCount\":0,\"RunStep\":1005,"
                     "\"selected\":\"\","),
              std::string::npos)
        << s.substr(0, 400);
    EXPECT_NE(s.find("\"pair\":{\"enPairHit1\":["), std::string::npos);
    EXPECT_NE(s.find("\"letters\":[{\"pos\":["), std::string::npos);
    EXPECT_NE(s.find("\"width\":5,\"tiles\":20}"), std::string::npos);
    // Every live tile, with its name in step with its cell.
    size_t count = 0;
    // The pattern includes the opening of a name member, so a tile name shown under "selected" is
    // not counted.
    for (size_t at = s.find("{\"name\":\"MJ:"); at != std::string::npos; at = s.find("{\"name\":\"MJ:", at + 1)) ++count;
    EXPECT_EQ(count, 70u);
    int x = 0;
    // The empty loop stops x at the first live tile of row y 2, layer z 2; a slot below 1 means no
    // tile.
    for (; x < b->Model().DefMaxX() && b->Model().Tile(x, 2, 2).childCubeObjIdx < 1; ++x) {
    }
    const std::string name = BoardModel::TileName(b->Model().Tile(x, 2, 2).childCubeObjIdx, x, 2, 2);
    EXPECT_NE(s.find("{\"name\":\"" + name + "\",\"slot\":"), std::string::npos);

    rig.Run("message Scripts SeledObject " + name);
    // The first tap only makes the tile's letter active, moving SeledMastId from -1 to 0.
    EXPECT_EQ(b->Model().SeledMastId(), 0);
    EXPECT_NE(rig.Run("state").find("\"SeledMastId\":0"), std::string::npos);
    // A name that is no tile changes nothing.
    rig.Run("message Scripts SeledObject MJ:1:2:3:");
    EXPECT_EQ(b->Model().SeledMastId(), 0);
    // Selecting a free tile shows its name as the selection.
    rig.Run("step 30");
    std::string freeName;
    for (int z = 0; z < b->Model().DefMaxZ() && freeName.empty(); ++z)
        for (int y = 1; y < b->Model().DefMaxY() && freeName.empty(); ++y)
            for (int cx = 1; cx < b->Model().DefMaxX() && freeName.empty(); ++cx)
                if (b->Model().Tile(cx, y, z).childCubeObjIdx > 0 && b->Model().Tile(cx, y, z).childCubeObjMast == 0 &&
                    b->Model().CheckOneCanbeSelect(cx, y, z) == 0)
                    freeName = BoardModel::TileName(b->Model().Tile(cx, y, z).childCubeObjIdx, cx, y, z);
    rig.Run("message Scripts SeledObject " + freeName);
    EXPECT_NE(rig.Run("state").find("\"SeledCount\":1,\"RunStep\":1005,\"selected\":\"" + freeName + "\""),
              std::string::npos);
}
