// Keys, taps, drag turning, wheel and pinch zoom. The camera is never moved here: only the
// rig's three inputs are written, and the rig turns and places the camera.
#include <cmath>

#include "learn/ReviewPlay.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "play/PlayScript.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

// Drag thresholds are in units of 720 screen pixels, so they feel alike on every screen.
constexpr float kDragReference = 720;
constexpr float kDragJumpLimit = 3.5f;
constexpr float kDragGain = 0.8f;

// Pinch: a change of more than this many pixels is one zoom step.
constexpr float kPinchStep = 1.85f;
constexpr float kPinchNear = 12, kPinchFar = 120;
// Wheel: per-frame steps while the smooth zoom runs.
constexpr float kWheelStep = 0.23f;
constexpr float kWheelNear = 15, kWheelFar = 100;
// Zoom toward a target: per-frame step and dead band.
constexpr float kTargetStep = 0.25f;
constexpr float kTargetBand = 0.2f;

constexpr double kDoubleTapSeconds = 0.4;

float Distance2(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void PlayScript::CheckKeyboard() {
    const InputState& in = engine().Input();
    if (in.KeyDown(Key::Escape) || in.KeyDown(Key::Back)) engine().LoadScene(SceneToLeaveTo(engine(), SelFun));
}

void PlayScript::Checkray() {
    const InputState& in = engine().Input();
    if (!StartRunFlag || KeyBusyTime > 0 || CheckRayTime > 0 || in.TouchCount() == 2) return;
    // A press that began on a button or a field belongs to it, and so does its release.
    if (in.pointerOnUi) return;

    if (in.buttonUp) {
        if (MouseDownFlag) {
            if (!MoveingFlag && !CheckRayed()) {
                // Two taps on empty space in quick succession bring the view back to rest.
                double now = engine().Time();
                if (now - lastEmptyTap < kDoubleTapSeconds) {
                    OnButtonViewReset();
                    lastEmptyTap = -1;
                } else {
                    lastEmptyTap = now;
                }
            }
            CheckRayTime = 0.01f;
            MoveEnableVal = 0.1f;
        }
        MouseDownFlag = false;
        MoveingFlag = false;
        MoveTime = 0;
    }
    if (in.buttonDown) {
        MouseDownFlag = true;
        MoveTime = 0;
        CheckRayTime = 0.05f;
        CheckTouchTime = 0.25f;
        MoveEnableVal = 0.5f;
        MoveingFlag = false;
    }
}

bool PlayScript::CheckRayed() {
    RaycastHit hit;
    if (!CastTap(engine().Input().pointer, hit)) return false;
    if (CubeManager) CubeManager->SendMessage("SeledObject", hit.object->Name());
    return true;
}

bool PlayScript::CastTap(Vec2 pixel, RaycastHit& hit) const {
    Camera* cam = PlayerCamera();
    return cam && Raycast(engine(), cam->ScreenPointToRay(pixel), _fDistance, hit);
}

bool PlayScript::ScreenPointOf(const Vec3& world, Vec2& pixel) const {
    Camera* cam = PlayerCamera();
    if (!cam) return false;
    const Vec3 screen = cam->WorldToScreenPoint(world);
    if (screen.z <= 0) return false;
    pixel = {screen.x, screen.y};
    return true;
}

void PlayScript::CheckMouse() {
    const InputState& in = engine().Input();
    auto& rig = State().CameraRig;
    float dt = engine().DeltaTime();

    if (CheckTouchTime >= 0) {
        CheckTouchTime -= dt;
        return;
    }
    if (in.wheel > 0) {
        SmoothZoomIdx = 2;
        SmoothZoomTime = 0.2f;
    } else if (in.wheel < 0) {
        SmoothZoomIdx = 1;
        SmoothZoomTime = 0.2f;
    }
    if (!MouseDownFlag || MoveTime < 0.1f) {
        rig.RotXVal = 0;
        rig.RotYVal = 0;
        return;
    }

    const Screen& scr = engine().screen();
    float mx = in.mouseX, my = in.mouseY;
    float a = std::fabs(mx) * kDragReference / static_cast<float>(scr.width);
    float b = std::fabs(my) * kDragReference / static_cast<float>(scr.height);
    if (a > MoveEnableVal && a < kDragJumpLimit) {
        rig.RotXVal = mx * MouseMoveScale * kDragGain;
        MoveEnableVal = 0.1f;
        MoveingFlag = true;
    }
    if (b < kDragJumpLimit && b > MoveEnableVal) {
        rig.RotYVal = my * MouseMoveScale * kDragGain;
        MoveEnableVal = 0.1f;
        MoveingFlag = true;
    }
}

void PlayScript::CheckTouch() {
    const InputState& in = engine().Input();
    float& distance = State().CameraRig.closestDistance1;
    float dt = engine().DeltaTime();

    if (CheckTouchTime >= 0) CheckTouchTime -= dt;
    if (CheckTouchTime1 >= 0) {
        CheckTouchTime1 -= dt;
        return;
    }

    if (in.TouchCount() != 2) {
        ScrZoom = false;
        return;
    }
    Vec2 p0 = in.touches[0].position, p1 = in.touches[1].position;
    auto store = [&] {
        initialTouch0Position = {p0.x, p0.y, 0};
        initialTouch1Position = {p1.x, p1.y, 0};
    };
    if (!ScrZoom) {
        store();
        ScrTouchDistanceo = Distance2(p0, p1);
        ScrZoom = true;
        return;
    }
    float d = Distance2(p0, p1);
    float delta = d - ScrTouchDistanceo;
    if (std::fabs(delta) <= kPinchStep) return;
    if (delta > 0 && distance > kPinchNear) distance *= 0.97f;
    if (delta < 0 && distance < kPinchFar) distance *= 1.03f;
    ScrTouchDistanceo = d;
    store();
}

void PlayScript::UpdateSmoothZoom(float dtime) {
    if (SmoothZoomTime <= 0) return;
    SmoothZoomTime -= dtime;
    auto& rig = State().CameraRig;
    float& distance = rig.closestDistance1;
    switch (SmoothZoomIdx) {
    case 3: {
        float delta = distance - TargetZoomVal;
        if (delta > kTargetBand) distance -= kTargetStep;
        if (delta < -kTargetBand) distance += kTargetStep;
        rig.RotXVal += TargetRotVal;
        rig.RotYVal += TargetRotVal * 0.5f;
        break;
    }
    case 2:
        if (distance > kWheelNear) distance -= kWheelStep;
        break;
    case 1:
        if (distance < kWheelFar) distance += kWheelStep;
        break;
    default:
        break;
    }
    if (SmoothZoomTime <= 0) SmoothZoomIdx = 0;
}

}  // namespace lexi
