// The orbit camera rig: its three inputs, its limits and smoothing, and a resting view that
// shows every row of a long word above the next, in reading order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/CameraRig.h"
#include "platform/Engine.h"
#include "platform/Render.h"

using namespace lexi;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct RigWorld {
    Engine e;
    float yaw = 0, tilt = 0, distance = 62;
    CameraRig* rig = nullptr;
    Camera* cam = nullptr;
    GameObject* target = nullptr;

    explicit RigWorld(int w = 1280, int h = 720, float fov = 40) {
        e.screen().width = w;
        e.screen().height = h;
        target = e.CreateObject("CamTarget");
        GameObject* rigObj = e.CreateObject("CameraRig");
        rig = rigObj->AddComponent<CameraRig>();
        GameObject* pivot = e.CreateObject("Pivot", rigObj);
        GameObject* camObj = e.CreateObject("Main Camera", pivot);
        cam = camObj->AddComponent<Camera>();
        cam->SetFieldOfView(fov);
        rig->pivot = pivot;
        rig->cameraObject = camObj;
        rig->targetPath = "CamTarget";
        rig->BindInputs(&yaw, &tilt, &distance);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) e.Step(kDt);
    }
};

}  // namespace

TEST(CameraRig, YawAndTiltInputsTurnByTheTurnSpeedWithinTheTiltLimits) {
    RigWorld w;
    w.Step();
    float tilt0 = w.rig->TiltAngle();
    EXPECT_FLOAT_EQ(tilt0, 40);  // the resting tilt
    w.yaw = 2;
    w.Step(10);
    EXPECT_FLOAT_EQ(w.rig->LookAngle(), 30);  // 2 x 1.5 x 10
    w.yaw = 0;
    w.tilt = 1;  // subtracted: 1.5 a step downwards to the limit
    w.Step(10);
    EXPECT_FLOAT_EQ(w.rig->TiltAngle(), 25);
    w.Step(100);
    EXPECT_FLOAT_EQ(w.rig->TiltAngle(), -45);
    w.tilt = -10;
    w.Step(20);
    EXPECT_FLOAT_EQ(w.rig->TiltAngle(), 75);
}

TEST(CameraRig, ViewFollowsItsAimSmoothly) {
    RigWorld w;
    w.Step();
    w.yaw = 20;  // one step of input: aim 30 degrees round
    w.Step();
    w.yaw = 0;
    Vec3 fwd0 = w.cam->gameObject()->WorldRotation().Rotate({0, 0, 1});
    w.Step(5);  // about 0.1 s: most, not all, of the way
    Vec3 fwd1 = w.cam->gameObject()->WorldRotation().Rotate({0, 0, 1});
    float seen0 = std::atan2(fwd0.x, fwd0.z) / kDegToRad, seen1 = std::atan2(fwd1.x, fwd1.z) / kDegToRad;
    EXPECT_GT(seen0, 0);
    EXPECT_LT(seen0, 15);
    EXPECT_GT(seen1, 30 * 0.5f);
    EXPECT_LT(seen1, 30);
    w.Step(60);
    Vec3 fwd2 = w.cam->gameObject()->WorldRotation().Rotate({0, 0, 1});
    EXPECT_NEAR(std::atan2(fwd2.x, fwd2.z) / kDegToRad, 30, 0.01f);
}

TEST(CameraRig, CameraSitsOnThePivotsBackwardAxisAtTheInputDistance) {
    struct Case {
        float input, distance;
    } cases[] = {{62, 62}, {110, 110}, {12, 12}, {5, 10}, {0, 10}};
    for (const Case& c : cases) {
        RigWorld w;
        w.distance = c.input;
        w.Step(2);
        GameObject* cam = w.cam->gameObject();
        Vec3 pivot = w.rig->pivot->WorldPosition();
        EXPECT_NEAR(Vec3::Distance(cam->WorldPosition(), pivot), c.distance, 1e-3f) << c.input;
        // Looking at the pivot.
        Vec3 toPivot = (pivot - cam->WorldPosition()).Normalized();
        Vec3 fwd = cam->WorldRotation().Rotate({0, 0, 1});
        EXPECT_NEAR(Vec3::Dot(toPivot, fwd), 1, 1e-4f);
    }
}

TEST(CameraRig, StartsOnItsTargetAndThenFollowsAtItsFollowSpeed) {
    RigWorld w;
    w.target->SetLocalPosition({12, 0, -8});
    w.Step();
    Vec3 p = w.rig->gameObject()->WorldPosition();
    EXPECT_NEAR(p.x, 12, 1e-4f);
    EXPECT_NEAR(p.z, -8, 1e-4f);
    w.target->SetLocalPosition({22, 0, -8});
    w.Step(60);
    // One second at follow speed 1 closes 1 - 1/e of the way.
    EXPECT_NEAR(w.rig->gameObject()->WorldPosition().x, 12 + 10 * (1 - std::exp(-1.0f)), 0.05f);
    w.Step(600);
    EXPECT_NEAR(w.rig->gameObject()->WorldPosition().x, 22, 0.01f);
}

TEST(CameraRig, BackdropFillsTheViewBehindEverything) {
    for (auto [wpx, hpx] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        RigWorld w(wpx, hpx);
        GameObject* back = w.e.CreateObject("mainmenu");
        back->AddComponent<SpriteRenderer>()->SetSize({16.0f / 9.0f, 1});
        w.rig->backdrop = back;
        w.Step();
        Vec3 centre = w.cam->WorldToScreenPoint(back->WorldPosition());
        EXPECT_NEAR(centre.x, wpx / 2.0f, 0.5f);
        EXPECT_NEAR(centre.y, hpx / 2.0f, 0.5f);
        EXPECT_GT(centre.z, 1000);
        // Its corners lie outside the screen on both axes.
        float sx = back->LossyScale().x * 16.0f / 9.0f * 0.5f, sy = back->LossyScale().y * 0.5f;
        Quat r = back->WorldRotation();
        Vec3 corner = w.cam->WorldToScreenPoint(back->WorldPosition() + r.Rotate({sx, sy, 0}));
        EXPECT_GT(corner.x, wpx);
        EXPECT_LT(corner.y, 0);
    }
}

// The rows of long words: letters at their layout places (X - 100, 0, Z - 120) with the rows
// of the 14-letter and 10-letter layouts, each letter a 5 x 7 block two tiles deep. From the
// camera's resting view, and after the intro's closing turn, every row's screen band lies
// wholly above the next row's, and the whole word is on screen.
TEST(CameraRig, RestingViewShowsEveryRowOfALongWordAboveTheNext) {
    struct Layout {
        const char* name;
        std::vector<std::pair<int, int>> letters;  // X, Z of each letter
        int rows;
        float targetX, targetZ;
        float distance;
    };
    std::vector<Layout> layouts = {
        {"14 letters",
         {{100, 100}, {106, 100}, {112, 100}, {118, 100}, {124, 100}, {103, 112}, {109, 112}, {115, 112},
          {121, 112}, {100, 124}, {106, 124}, {112, 124}, {118, 124}, {124, 124}},
         3, 12, -8, 68},
        {"13 letters",
         {{100, 100}, {106, 100}, {112, 100}, {118, 100}, {124, 100}, {106, 112}, {112, 112}, {118, 112},
          {100, 124}, {106, 124}, {112, 124}, {118, 124}, {124, 124}},
         3, 12, -8, 68},
        {"10 letters",
         {{100, 100}, {106, 100}, {112, 100}, {118, 100}, {124, 100}, {100, 120}, {106, 120}, {112, 120},
          {118, 120}, {124, 120}},
         2, 15, -10, 58},
    };
    struct Screen {
        int w, h;
        float distanceScale;  // narrow screens start further out
    } screens[] = {{1280, 720, 1}, {720, 1280, 110.0f / 62.0f}, {1024, 768, 110.0f / 62.0f}};
    for (const Layout& l : layouts) {
        for (const Screen& s : screens) {
            for (float turn : {0.0f, 4.5f}) {
                RigWorld w(s.w, s.h);
                w.target->SetLocalPosition({l.targetX, 0, l.targetZ});
                w.distance = l.distance * s.distanceScale;
                w.Step();
                w.tilt = -turn / 1.5f;  // the closing turn raises the tilt
                w.Step();
                w.tilt = 0;
                w.Step(120);
                std::vector<float> top(l.rows, 1e9f), bottom(l.rows, -1e9f);
                int rowOf = 0, lastZ = l.letters[0].second;
                for (auto [X, Z] : l.letters) {
                    if (Z != lastZ) ++rowOf, lastZ = Z;
                    for (float dx : {-2.5f, 2.5f})
                        for (float y : {-0.5f, 6.5f})
                            for (float dz : {-2.5f, -0.5f}) {
                                Vec3 p = w.cam->WorldToScreenPoint({X - 100 + dx, y, Z - 120 + dz});
                                ASSERT_GT(p.z, 0);
                                EXPECT_GE(p.x, 0) << l.name;
                                EXPECT_LE(p.x, s.w) << l.name;
                                EXPECT_GE(p.y, 0) << l.name;
                                EXPECT_LE(p.y, s.h) << l.name;
                                top[rowOf] = std::min(top[rowOf], p.y);
                                bottom[rowOf] = std::max(bottom[rowOf], p.y);
                            }
                }
                for (int r = 0; r + 1 < l.rows; ++r)
                    EXPECT_LT(bottom[r], top[r + 1]) << l.name << " row " << r << " on " << s.w << "x" << s.h
                                                     << " turn " << turn;
            }
        }
    }
}

// After play begins, drags tilt the view only so far from its rest and turn it round freely;
// the reset brings both back; EyeFor is where the camera then stands.
TEST(CameraRig, FromItsRestTheViewTiltsWithinReachTurnsFreelyAndComesBack) {
    RigWorld w;
    w.Step();
    w.rig->MarkRest();
    const float restTilt = w.rig->TiltAngle();
    w.tilt = -100;  // far more than any drag
    w.yaw = 100;
    w.Step(5);
    w.tilt = w.yaw = 0;
    EXPECT_NEAR(w.rig->TiltAngle(), restTilt + w.rig->tiltReach, 1e-3);
    EXPECT_GT(w.rig->LookAngle(), 170);  // round to the back tiles
    w.rig->ReturnToRest();
    w.Step(60);
    EXPECT_NEAR(w.rig->TiltAngle(), restTilt, 1e-3);
    EXPECT_NEAR(w.rig->LookAngle(), 0, 1e-3);
    Vec3 eye = w.cam->gameObject()->WorldPosition();
    Vec3 predicted = w.rig->EyeFor(0, restTilt);
    EXPECT_NEAR(Vec3::Distance(eye, predicted), 0, 0.05f);
}
