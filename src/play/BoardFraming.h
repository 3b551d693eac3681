#pragma once
// Frames the word: the camera's field of view is chosen so that the word, seen from the rig's
// place at the end of the intro, fills the screen between the top bar and the word
// lines, in landscape and in portrait alike. While a letter with tiles left is open, the lens
// narrows on it until its tiles are big enough to tap (minTilePixels) or the letter fills the
// view, whichever comes first; it eases back to the whole word when the letter is cleared or play
// ends. The camera distances of the game (the intro's zooms, pinch and wheel) keep their
// meaning: each framing is fixed when it begins (a letter opens, play starts, the window changes
// size), so zooming still moves the camera nearer or further.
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
    // An open letter may reach nearer the bar and over the word lines (which stay readable on
    // top): its tiles come first.
    float letterFillUpDown = 0.64f;
    float minFieldOfView = 14;
    float minLetterFieldOfView = 5;  // the camera stands far off: a letter needs a long lens
    float maxFieldOfView = 62;
    float smoothing = 0.2f;  // seconds
    float minTilePixels = 46;  // a fingertip (44 px) with a little to spare for perspective

    // The field of view that frames the current word from the rig's resting place, or 0 when
    // there is no word yet.
    float TargetFieldOfView() const;
    // The field of view that frames letter s as it will be seen once the rig has turned to it
    // (never wider than the word's framing `wordFov`), or 0 when there is no such letter.
    float LetterFieldOfView(int s, float wordFov) const;

private:
    ObjRef board;
    ObjRef play;
    float frozenTarget = 0;
    float letterTarget = 0;
    int framedLetter = -1;
    int framedWidth = 0, framedHeight = 0;
};

}  // namespace lexi
