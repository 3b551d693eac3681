#pragma once
// Flies one letter section along its intro path: it waits for its delay, asks to be revealed,
// then moves at its speed and stops at the path's end, spinning once about its vertical axis
// on the way when the word spins.
#include "platform/BezierPath.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace lexi {

class PathFollower : public Component {
public:
    ~PathFollower() override;

    void Start() override;
    void Update(float dt) override;
    // The path's change listener: carry on from the point nearest to the section.
    void OnPathChanged();

    // The object carrying the path; empty: the follower does nothing.
    ObjRef pathInstance;
    int endMode = 0;               // 0 loop, 1 reverse, 2 stop
    float Speed = 5;
    bool FixedRotateFlag = false;  // the section never takes the path's own rotation
    Vec3 FixedRotate{0, 0, 0};
    int StartFlag = 0;             // 0 idle, 1 armed, 2 delay over, 3 revealed
    float DelayTime = 0;
    bool RotFreeFlag = false;
    float distanceTravelled = 0;
    float TotalTime = 0;           // the path's length, taken at start-up
    float roty = 0;

    BezierPath* Path() const;

private:
    int listenerId = 0;
};

}  // namespace lexi
