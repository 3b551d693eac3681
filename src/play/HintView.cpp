/*
 * Reacts once to each newly shown hint outline: it casts rays at the two hinted tiles from a
 * series of candidate eye positions and sends the rig to the first one that reaches both. It needs
 * the board's MakeCube, and a CameraRig on its own object that already has a rest.
 */
#include "play/HintView.h"

#include <cmath>
#include <cstdlib>

#include "board/MakeCube.h"
#include "platform/CameraRig.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "state/ScenePaths.h"

namespace lexi {

namespace {

// Turns tried from the rest, nearest first (degrees of yaw and of tilt).
struct Turn {
    float yaw, tilt;
};
constexpr Turn kTurns[] = {
    {0, 0},     {-15, 0},   {15, 0},   {0, -12},   {0, 12},   {-15, -12}, {15, -12}, {-15, 12}, {15, 12},
    {-30, 0},   {30, 0},    {-30, 12}, {30, 12},   {-30, -12}, {30, -12}, {0, -24},  {0, 24},   {-45, 0},
    {45, 0},    {-45, 24},  {45, 24},  {-45, -24}, {45, -24}, {-60, 0},  {60, 0},   {-90, 0},  {90, 0},
    {-90, 20},  {90, 20},   {-120, 0}, {120, 0},   {-150, 0}, {150, 0},  {180, 0},  {-150, 20}, {150, 20},
    {180, 20},  {180, -20},
};

}  // namespace

// The ray runs 2 units past the tile's centre, and the hit must be this very tile, so one standing
// in front makes the result false.
bool HintView::Reaches(Engine& engine, const Vec3& eye, GameObject* tile) {
    if (!tile) return false;
    Vec3 to = tile->WorldPosition() - eye;
    float length = to.Length();
    if (length <= 0) return false;
    RaycastHit hit;
    return Raycast(engine, {eye, to * (1.0f / length)}, length + 2, hit) && hit.object == tile;
}

void HintView::Update(float) {
    if (!board) board = engine().Find(kBoardPath);
    auto* mc = board ? board->GetComponent<MakeCube>() : nullptr;
    auto* rig = gameObject()->GetComponent<CameraRig>();
    if (!mc || !rig || !rig->HasRest()) return;
    GameObject* outline = mc->childCubeHint0.get();
    if (!outline || mc->ShowHintTime <= 0 || outline == hintShown.get()) return;
    // Marked before the search, so a hint gets one attempt and the player can then turn away
    // freely.
    hintShown = outline;

    const BoardPair& pair = mc->Model().Pair();
    GameObject* a = mc->TileObject(pair.enPairObjIdx1);
    GameObject* b = mc->TileObject(pair.enPairObjIdx2);
    if (!a || !b) return;
    Engine& e = engine();
    const float yaw = rig->LookAngle(), tilt = rig->TiltAngle();
    for (const Turn& t : kTurns) {
        // Around where the player looks now, as long as that is within the rig's reach.
        float y = yaw + t.yaw, x = tilt + t.tilt;
        // The turn is added to the current view but the limit is measured from the rest: at 20
        // degrees off it, a further 30 needs a reach of 50.
        if (std::fabs(y - rig->RestYaw()) > rig->yawReach || std::fabs(x - rig->RestTilt()) > rig->tiltReach) continue;
        Vec3 eye = rig->EyeFor(y, x);
        if (Reaches(e, eye, a) && Reaches(e, eye, b)) {
            // The first entry is no turn at all, so a view that already works is left alone.
            if (t.yaw != 0 || t.tilt != 0) rig->TurnTo(y, x);
            return;
        }
    }
}

}  // namespace lexi
