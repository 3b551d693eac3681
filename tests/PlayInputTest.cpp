// Pointer, wheel and pinch input in the play scene, driven through the headless driver: taps cast
// through the camera, drags that turn instead of tapping, and the zoom limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlayFixture.h"

using namespace lexi;
using namespace lexi::test;

namespace {

// The stand-in board puts one large tile on the camera's target, so it fills the screen centre.
struct InputFixture : ::testing::Test {
    PlayGame g{PlayGame::Options{}};
    const std::string tile = "MJ:1:2:1:0";
    std::string centre = "640 360";

    std::vector<std::string>& taps() { return g.board()->taps; }
    float& distance() { return g.State().CameraRig.closestDistance1; }
    void SetUp() override { ASSERT_TRUE(g.UntilPlay()); }
};

}  // namespace

TEST_F(InputFixture, PickCastsTheRayOfTheGamesOwnTap) {
    // The tile on the camera's target fills the screen centre; the edge shows nothing.
    EXPECT_EQ(g.Do("pick " + centre), "{\"hit\":\"" + tile + "\"}");
    EXPECT_EQ(g.Do("pick 20 700"), "{\"hit\":null}");
    g.Do("tap " + centre);
    ASSERT_EQ(taps().size(), 1u);
    EXPECT_EQ(taps().back(), tile);
    // "tile" asks the board: a stand-in board has no tiles to aim at.
    EXPECT_NE(g.Do("tile " + tile).find("error"), std::string::npos);
}

TEST_F(InputFixture, TapsShorterThanTheRayGateSelectNothing) {
    struct Case {
        const char* hold;
        size_t taps;
    } cases[] = {{"0", 0}, {"0.03", 0}, {"0.1", 1}, {"0.5", 1}};
    size_t seen = 0;
    for (const Case& c : cases) {
        g.Step(40);  // past the lock of the previous tap
        g.Do("tap " + centre + " " + c.hold);
        seen += c.taps;
        EXPECT_EQ(taps().size(), seen) << "hold " << c.hold;
    }
    EXPECT_EQ(taps().back(), tile);
}

TEST_F(InputFixture, AMissThatHitsNoColliderSendsNothing) {
    g.Do("tap 20 700");
    EXPECT_TRUE(taps().empty());
}

TEST_F(InputFixture, DragTurnsTheCameraAndIsNoTap) {
    g.Do("press " + centre);
    float turned = 0;
    for (int i = 1; i <= 20; ++i) {
        g.Do("move " + std::to_string(640 + 20 * i) + " 360");
        turned = std::max(turned, std::fabs(g.State().CameraRig.RotXVal));
    }
    // RotXVal is cleared by the next interface pass outside a drag; during it, it holds.
    EXPECT_GT(turned, 1.0f);
    EXPECT_TRUE(g.play()->MoveingFlag);
    g.Do("release 1040 360");
    g.Step(5);
    EXPECT_TRUE(taps().empty());
    EXPECT_EQ(g.State().CameraRig.RotXVal, 0);
    EXPECT_FALSE(g.play()->MouseDownFlag);
}

TEST_F(InputFixture, HeldStillNeverTurnsAndSelectsOnRelease) {
    g.Do("press " + centre);
    for (int i = 0; i < 60; ++i) {
        g.Step();
        EXPECT_EQ(g.State().CameraRig.RotXVal, 0);
        EXPECT_EQ(g.State().CameraRig.RotYVal, 0);
    }
    g.Do("release " + centre);
    ASSERT_EQ(taps().size(), 1u);
    EXPECT_EQ(taps()[0], tile);
}

TEST_F(InputFixture, JumpsOfTheDragAxesAreIgnored) {
    g.Do("press " + centre);
    g.Step(12);
    g.Do("move 1240 360");  // 600 px in one frame: far past the jump limit
    EXPECT_EQ(g.State().CameraRig.RotXVal, 0);
    EXPECT_FALSE(g.play()->MoveingFlag);
}

TEST_F(InputFixture, PressOnAButtonBelongsToTheButton) {
    auto* hint = g.engine().Find("UiGroup/Canvas/MenuPanel/PbHint")->GetComponent<Widget>();
    Vec2 c = hint->ScreenRect().Center();
    g.Do("press " + std::to_string(c.x) + " " + std::to_string(c.y));
    g.Step(6);
    g.Do("move " + centre);
    g.Do("release " + centre);
    g.Step(2);
    EXPECT_TRUE(taps().empty());
    EXPECT_EQ(g.board()->hints, 0);  // released away from the button: no click either
}

TEST_F(InputFixture, NoTapWhileTwoFingersTouch) {
    g.Do("touch 0 600 300");
    g.Do("touch 1 700 420");
    g.Do("tap " + centre);
    EXPECT_TRUE(taps().empty());
    g.Do("untouch 1");
    g.Do("untouch 0");
    g.Step(40);
    g.Do("tap " + centre);
    EXPECT_EQ(taps().size(), 1u);
}

TEST_F(InputFixture, PinchStopsAtTheFirstValuePastEachLimit) {
    g.Do("touch 0 400 360");
    g.Do("touch 1 500 360");
    // Fingers apart: nearer by 3 % a step until at or below 12, then no further.
    for (int i = 1; i <= 80; ++i) g.Do("touch 1 " + std::to_string(500 + 3 * i) + " 360");
    EXPECT_LE(distance(), 12);
    EXPECT_GT(distance(), 12 * 0.97f);
    g.Do("touch 1 1200 360");  // a big spread changes nothing at the limit
    EXPECT_GT(distance(), 12 * 0.97f);
    // Fingers together: further by 3 % a step until at or above 120, then no further.
    for (int i = 1; i <= 100; ++i) g.Do("touch 1 " + std::to_string(1200 - 3 * i) + " 360");
    EXPECT_GE(distance(), 120);
    EXPECT_LT(distance(), 120 * 1.03f);
}

TEST_F(InputFixture, SlowPinchAddsUpUntilItPassesTheStep) {
    g.Do("touch 0 400 360");
    g.Do("touch 1 500 360");
    float before = distance();
    g.Do("touch 1 501 360");  // 1 px: not yet a step
    EXPECT_EQ(distance(), before);
    g.Do("touch 1 502 360");  // 2 px since the last step
    EXPECT_FLOAT_EQ(distance(), before * 0.97f);
}

TEST_F(InputFixture, WheelZoomsInStepsWithinItsOwnLimits) {
    struct Case {
        float notch;
        float start;
        float limitCheck;  // the distance must end just past this
    } cases[] = {{1, 20, 15}, {-1, 95, 100}};
    for (const Case& c : cases) {
        distance() = c.start;
        for (int i = 0; i < 10; ++i) g.Do("wheel " + std::to_string(c.notch));
        g.Step(20);
        if (c.notch > 0) {
            EXPECT_LE(distance(), c.limitCheck);
            EXPECT_GT(distance(), c.limitCheck - 0.23f - 1e-4f);
        } else {
            EXPECT_GE(distance(), c.limitCheck);
            EXPECT_LT(distance(), c.limitCheck + 0.23f + 1e-4f);
        }
    }
}

TEST(PlayInputIntro, PinchIsGatedAtTheStartAndTapsWaitForPlay) {
    PlayGame g{PlayGame::Options{}};
    g.Step(5);
    float start = g.State().CameraRig.closestDistance1;
    g.Do("touch 0 400 360");
    g.Do("touch 1 500 360");
    for (int i = 1; i <= 10; ++i) g.Do("touch 1 " + std::to_string(500 + 5 * i) + " 360");
    // Only the intro's own zoom moved it (toward 60 from 62 at 0.25 a frame).
    EXPECT_GE(g.State().CameraRig.closestDistance1, start - 0.25f * 20);
    g.Do("untouch 1");
    g.Do("untouch 0");
    g.Do("tap 640 360");
    EXPECT_TRUE(g.board()->taps.empty());
}
