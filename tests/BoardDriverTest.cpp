// The board as the headless driver shows it and drives it.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "headless/Driver.h"
#include "scenes/Game.h"

using namespace lexi;
using namespace lexi::test;

namespace {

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
    rig.Run("step 1");
    EXPECT_NE(rig.Run("message Scripts Start0 0").find("\"ok\":true"), std::string::npos);
    rig.Run("wait 6");
    MakeCube* b = e.Find("Scripts")->GetComponent<MakeCube>();
    ASSERT_EQ(b->RunStep, 1005);

    std::string s = rig.Run("state");
    EXPECT_NE(s.find("\"board\":{\"word\":\"cat\",\"extent\":[7,9,10],\"SeledMastId\":-1,\"SeledCount\":0,\"RunStep\":1005,"),
              std::string::npos)
        << s.substr(0, 400);
    EXPECT_NE(s.find("\"pair\":{\"enPairHit1\":["), std::string::npos);
    EXPECT_NE(s.find("\"letters\":[{\"pos\":["), std::string::npos);
    EXPECT_NE(s.find("\"width\":5,\"tiles\":20}"), std::string::npos);
    // Every live tile, with its name in step with its cell.
    size_t count = 0;
    for (size_t at = s.find("{\"name\":\"MJ:"); at != std::string::npos; at = s.find("{\"name\":\"MJ:", at + 1)) ++count;
    EXPECT_EQ(count, 70u);
    const Cell first{1, 2, 2};
    int x = 0;
    for (; x < b->DefMaxX && b->childCubeObjIdx(x, 2, 2) < 1; ++x) {
    }
    const std::string name = MakeCube::TileName(b->childCubeObjIdx(x, 2, 2), x, 2, 2);
    EXPECT_NE(s.find("{\"name\":\"" + name + "\",\"slot\":"), std::string::npos);
    (void)first;

    rig.Run("message Scripts SeledObject " + name);
    EXPECT_EQ(b->SeledMastId, 0);
    EXPECT_NE(rig.Run("state").find("\"SeledMastId\":0"), std::string::npos);
    // A name that is no tile changes nothing.
    rig.Run("message Scripts SeledObject MJ:1:2:3:");
    EXPECT_EQ(b->SeledMastId, 0);
}
