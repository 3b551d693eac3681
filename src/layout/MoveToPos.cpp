/*
 * Takes a scene object through timed waits and moves; a Step outside 1 to 4, such as the initial
 * 0, leaves it alone.
 */
#include "layout/MoveToPos.h"

#include "platform/GameObject.h"

namespace lexi {

void MoveToPos::Update(float dt) {
    GameObject* o = gameObject();
    switch (Step) {
        case 1:
        case 3:
            DelayTime -= dt;
            if (DelayTime < 0) {
                MoveTime0 = MoveTime;
                ++Step;
            }
            break;
        case 2:
        case 4: {
            const Vec3& target = Step == 2 ? DesPostion0 : DesPostion1;
            o->SetWorldPosition(Vec3::MoveTowards(o->WorldPosition(), target, Speed * dt));
            MoveTime0 -= dt;
            if (MoveTime0 < 0) {
                // Time, not distance, ends a move: at speed 5 for 0.5 s about 2.5 units are
                // covered, and any rest is jumped here.
                o->SetWorldPosition(target);
                if (Step == 2) {
                    DelayTime = 0.1f;
                    Step = 3;
                } else {
                    Step = -1;
                }
            }
            break;
        }
        default: break;
    }
}

}  // namespace lexi
