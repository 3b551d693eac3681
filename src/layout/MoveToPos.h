#pragma once
// A two-stage mover a scene object may carry: wait, move to a first target, wait a little,
// move to a second target. Its values are set per scene object.
#include "platform/Component.h"
#include "platform/Math.h"

namespace lexi {

class MoveToPos : public Component {
public:
    void Update(float dt) override;

    int Step = 0;  // 1 wait, 2 move to DesPostion0, 3 wait, 4 move to DesPostion1; -1 done
    Vec3 DesPostion0{0, 0, 0};
    Vec3 DesPostion1{0, 0, 0};
    float DelayTime = 0.3f;
    float MoveTime = 0.5f;
    float Speed = 5;
    float MoveTime0 = 0.5f;  // time left of the current move
};

}  // namespace lexi
