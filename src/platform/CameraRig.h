#pragma once
// An orbit camera rig. The rig's root follows a target object and turns about the world's y axis
// (yaw); its child, the pivot, sits a little above the root and tilts about its x axis; the camera
// is the pivot's child on the pivot's backward axis. Three inputs drive it, read every step after
// the game's components have run: a yaw input and a tilt input (degrees per step before the turn
// speed) and the nearest camera distance.
//
// Tilt is measured upwards: a positive tilt puts the camera below the pivot looking up at it. The
// game's words stand upright with later rows further back, and only a view from below shows each
// row above the next one, in reading order.
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace lexi {

class CameraRig : public Component {
public:
    ~CameraRig() override;
    void Awake() override;

    // The inputs live with whoever drives the rig; a null input reads as 0.
    void BindInputs(const float* yawInput, const float* tiltInput, const float* distanceInput);

    // The rig's objects: the pivot (child of the rig's object) and the camera (child of the pivot).
    ObjRef pivot;
    ObjRef cameraObject;
    // The object followed; looked up by targetPath while it is missing.
    ObjRef target;
    std::string targetPath;

    // Tunables.
    float turnSpeed = 1.5f;      // degrees per unit of input
    float turnSmoothing = 0.1f;  // seconds for the view to close most of the gap to the aim; 0 = none
    float tiltMin = -45, tiltMax = 75;
    float followSpeed = 1;       // per second: the share of the way to the target closed each second
    float restingTilt = 40;      // where the tilt starts
    float restingDistance = 10;  // the camera is never nearer than this, nor than the distance input
    float pivotHeight = 3;       // the pivot above the target: the middle of a letter

    // A picture kept behind everything, facing the camera and filling its view (optional).
    ObjRef backdrop;
    float backdropDistance = 1500;
    float backdropAspect = 16.0f / 9.0f;  // the picture's width over its height; its size is (aspect, 1)

    // Once the view has come to its resting place (after an intro), drags tilt it at most this
    // far from there, so the word never swings over the bar or the word lines; turning round
    // (yaw) stays free, the back tiles are played from behind.
    float yawReach = 180, tiltReach = 25;

    // Runs after every component's update; also called by tests.
    void LateUpdate(float dt);
    // Takes where the inputs point now as the view's resting place.
    void MarkRest();
    bool HasRest() const { return restMarked; }
    // Aims the view (it eases there) back at its resting place, or at yaw and tilt (kept within
    // reach of the rest).
    void ReturnToRest();
    void TurnTo(float yaw, float tilt);
    float RestYaw() const { return restYawAim; }
    float RestTilt() const { return restTiltAim; }
    // Where the camera would stand, with the rig where it is now, looking at yaw and tilt.
    Vec3 EyeFor(float yaw, float tilt) const;
    // Puts the rig on its target and the view on its aim at once.
    void Snap();

    float LookAngle() const { return yawAim; }
    float TiltAngle() const { return tiltAim; }
    float CameraDistance() const;

private:
    void Apply();
    GameObject* Target();

    const float* yawIn = nullptr;
    const float* tiltIn = nullptr;
    const float* distanceIn = nullptr;
    float yawAim = 0, tiltAim = 0;    // where the inputs point
    float yawView = 0, tiltView = 0;  // where the rig looks, following the aim
    bool placed = false;
    bool restMarked = false;
    float restYawAim = 0, restTiltAim = 0;

    void KeepWithinReach();
};

}  // namespace lexi
