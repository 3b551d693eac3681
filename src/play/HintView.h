#pragma once
// Turns the view when a hint outlines a tile the player cannot see. Every dot of a letter is two
// tiles, one behind the other, so a hinted pair is often partly hidden: the view then turns
// (through the rig, eased) to the nearest angle, within the rig's reach of its rest, from which
// a tap reaches both hinted tiles.
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace lexi {

class CameraRig;
class MakeCube;

class HintView : public Component {
public:
    void Update(float dt) override;

    // Whether a ray from `eye` to the tile's centre meets that tile first.
    static bool Reaches(Engine& engine, const Vec3& eye, GameObject* tile);

private:
    ObjRef board;
    ObjRef hintShown;  // the first hint outline already looked after
};

}  // namespace lexi
