#pragma once
// Frames the word: the camera's field of view is chosen so that the word, seen from the rig's
// place at the end of the intro, fills the screen between the top bar and the word
// lines, in landscape and in portrait alike. The camera distances of the game (the intro's
// zooms, pinch and wheel) keep their meaning: the lens is fixed once play starts, so zooming
// still moves the camera nearer or further.
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace lexi {

class BoardFraming : public Component {
public:
    void Update(float dt) override;

    // Shares of the half-screen the word may fill across and up and down; the bar at the top
    // and the word lines at the bottom take the rest.
    float fillAcross = 0.88f;
    float fillUpDown = 0.52f;
    float minFieldOfView = 14;
    float maxFieldOfView = 62;
    float smoothing = 0.35f;  // seconds

    // The field of view that frames the current word from the rig's resting place, or 0 when
    // there is no word yet.
    float TargetFieldOfView() const;

private:
    ObjRef board;
    ObjRef play;
    float frozenTarget = 0;
};

}  // namespace lexi
