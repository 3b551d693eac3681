/*
 * Moves an object along a Bezier path by distance travelled, after a delay. Start places the
 * object, measures the path and registers the listener that the destructor removes; Update then
 * counts down and advances.
 */
#include "layout/PathFollower.h"

namespace lexi {

PathFollower::~PathFollower() {
    // Still 0 when Start has not run or found no path.
    if (listenerId == 0) return;
    if (BezierPath* p = Path()) p->RemoveChangeListener(listenerId);
}

BezierPath* PathFollower::Path() const {
    GameObject* o = pathInstance.get();
    return o ? o->GetComponent<BezierPath>() : nullptr;
}

void PathFollower::Start() {
    BezierPath* path = Path();
    if (!path) return;
    listenerId = path->AddChangeListener([this] { OnPathChanged(); });
    endMode = 2;
    FixedRotateFlag = true;
    distanceTravelled = 0;
    gameObject()->SetWorldPosition(path->PointAtDistance(0, EndOfPath::Stop));
    TotalTime = path->Length();
    gameObject()->SetLocalEuler({0, 0, 0});
    roty = 0;
}

void PathFollower::Update(float dt) {
    BezierPath* path = Path();
    if (!path || StartFlag == 0) return;
    if (DelayTime > 0) {
        DelayTime -= dt;
        if (DelayTime <= 0) StartFlag = 2;
        // The return leaves the first movement to the next Update.
        return;
    }
    // Armed without a delay: ask to be revealed at once rather than fly unseen.
    if (StartFlag == 1) StartFlag = 2;
    const auto mode = static_cast<EndOfPath>(endMode);
    if (RotFreeFlag) {
        // Also keeps a path of zero length from reaching the division below.
        if (distanceTravelled >= TotalTime) return;
        distanceTravelled += Speed * dt;
        gameObject()->SetWorldPosition(path->PointAtDistance(distanceTravelled, mode));
        if (distanceTravelled >= TotalTime) {
            gameObject()->SetLocalEuler(FixedRotate);
        } else {
            // Halfway along the path this gives 180 degrees; at the end the branch above sets
            // FixedRotate exactly.
            roty = distanceTravelled / TotalTime * 360.0f;
            gameObject()->SetLocalEuler({FixedRotate.x, roty, FixedRotate.z});
        }
    } else {
        distanceTravelled += Speed * dt;
        gameObject()->SetWorldPosition(path->PointAtDistance(distanceTravelled, mode));
    }
}

void PathFollower::OnPathChanged() {
    if (BezierPath* path = Path()) distanceTravelled = path->ClosestDistanceToPoint(gameObject()->WorldPosition());
}

}  // namespace lexi
