#include "platform/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Render.h"

namespace lexi {

namespace {

// The rigs of an engine, stepped by one late-update hook so they run after every component,
// including those created during the step (the letters' path followers).
struct CameraRigs {
    std::vector<CameraRig*> rigs;
};

float Approach(float current, float aim, float rate, float dt) {
    if (rate <= 0) return aim;
    return current + (aim - current) * (1.0f - std::exp(-dt / rate));
}

}  // namespace

void CameraRig::Awake() {
    Engine& e = engine();
    auto* list = e.Service<CameraRigs>();
    if (!list) {
        list = e.Provide(std::make_shared<CameraRigs>());
        e.AddLateUpdateHook([list](Engine&, float dt) {
            // Copy: a rig's step may not add rigs, but keep the loop safe if one does.
            auto rigs = list->rigs;
            for (CameraRig* r : rigs)
                if (r->Enabled() && !r->gameObject()->Destroyed() && r->gameObject()->ActiveInHierarchy())
                    r->LateUpdate(dt);
        });
    }
    list->rigs.push_back(this);
}

CameraRig::~CameraRig() {
    if (auto* list = engine().Service<CameraRigs>())
        list->rigs.erase(std::remove(list->rigs.begin(), list->rigs.end(), this), list->rigs.end());
}

void CameraRig::BindInputs(const float* yawInput, const float* tiltInput, const float* distanceInput) {
    yawIn = yawInput;
    tiltIn = tiltInput;
    distanceIn = distanceInput;
}

GameObject* CameraRig::Target() {
    if (!target && !targetPath.empty()) target = engine().Find(targetPath);
    return target.get();
}

float CameraRig::CameraDistance() const {
    float d = distanceIn ? *distanceIn : 0;
    return std::max(restingDistance, d);
}

void CameraRig::Snap() {
    if (GameObject* t = Target()) gameObject()->SetWorldPosition(t->WorldPosition());
    yawView = yawAim;
    tiltView = tiltAim;
    placed = true;
    Apply();
}

void CameraRig::LateUpdate(float dt) {
    if (!placed) tiltAim = restingTilt;  // tunables are set after the rig is made
    yawAim += (yawIn ? *yawIn : 0) * turnSpeed;
    tiltAim = std::clamp(tiltAim - (tiltIn ? *tiltIn : 0) * turnSpeed, tiltMin, tiltMax);
    KeepWithinReach();

    // The first step after the scene is built starts the rig on its target: the target is only
    // placed once the board has laid out its word.
    if (!placed) {
        Snap();
        return;
    }
    if (GameObject* t = Target()) {
        Vec3 here = gameObject()->WorldPosition();
        float k = followSpeed > 0 ? 1.0f - std::exp(-followSpeed * dt) : 1.0f;
        gameObject()->SetWorldPosition(here + (t->WorldPosition() - here) * k);
    }
    yawView = Approach(yawView, yawAim, turnSmoothing, dt);
    tiltView = Approach(tiltView, tiltAim, turnSmoothing, dt);
    Apply();
}

void CameraRig::MarkRest() {
    restMarked = true;
    restYawAim = yawAim;
    restTiltAim = tiltAim;
}

void CameraRig::KeepWithinReach() {
    if (!restMarked) return;
    yawAim = std::clamp(yawAim, restYawAim - yawReach, restYawAim + yawReach);
    tiltAim = std::clamp(tiltAim, std::max(tiltMin, restTiltAim - tiltReach), std::min(tiltMax, restTiltAim + tiltReach));
}

void CameraRig::ReturnToRest() {
    if (!restMarked) return;
    yawAim = restYawAim;
    tiltAim = restTiltAim;
}

void CameraRig::TurnTo(float yaw, float tilt) {
    yawAim = yaw;
    tiltAim = std::clamp(tilt, tiltMin, tiltMax);
    KeepWithinReach();
}

Vec3 CameraRig::EyeFor(float yaw, float tilt) const {
    Quat turn = gameObject()->Parent() ? gameObject()->Parent()->WorldRotation() : Quat::Identity();
    turn = turn * Quat::Euler(0, yaw, 0);
    Vec3 local = Vec3{0, pivotHeight, 0} + Quat::Euler(-tilt, 0, 0).Rotate({0, 0, -CameraDistance()});
    return gameObject()->WorldPosition() + turn.Rotate(local);
}

void CameraRig::Apply() {
    gameObject()->SetLocalRotation(Quat::Euler(0, yawView, 0));
    if (pivot) {
        pivot->SetLocalPosition({0, pivotHeight, 0});
        // A positive x turn pitches the view down; the rig's tilt counts upwards.
        pivot->SetLocalRotation(Quat::Euler(-tiltView, 0, 0));
    }
    if (cameraObject) {
        cameraObject->SetLocalPosition({0, 0, -CameraDistance()});
        cameraObject->SetLocalRotation(Quat::Identity());
    }
    if (backdrop && cameraObject) {
        auto* cam = cameraObject->GetComponent<Camera>();
        Quat rot = cameraObject->WorldRotation();
        backdrop->SetWorldPosition(cameraObject->WorldPosition() + rot.Rotate({0, 0, backdropDistance}));
        backdrop->SetWorldRotation(rot);
        if (cam) {
            // Cover the whole view whatever its shape; the picture keeps its own proportions.
            float h = 2.0f * backdropDistance * std::tan(cam->FieldOfView() * kDegToRad * 0.5f);
            float w = h * cam->Aspect();
            float scale = 1.02f * std::max(h, w / std::max(0.01f, backdropAspect));
            backdrop->SetLocalScale({scale, scale, 1});
        }
    }
}

}  // namespace lexi
