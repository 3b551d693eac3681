#include "platform/Input.h"

#include <algorithm>

namespace lexi {

void InputQueue::PointerMove(Vec2 p) { pointerPos = p; }

void InputQueue::PointerDown(Vec2 p) {
    pointerPos = p;
    buttonHeld = true;
    ++pendingDowns;
}

void InputQueue::PointerUp(Vec2 p) {
    pointerPos = p;
    buttonHeld = false;
    ++pendingUps;
}

void InputQueue::TouchSet(int id, Vec2 p) {
    for (auto& t : touches)
        if (t.fingerId == id) {
            t.position = p;
            return;
        }
    touches.push_back({id, p});
}

void InputQueue::TouchRemove(int id) {
    touches.erase(std::remove_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; }),
                  touches.end());
}

InputState InputQueue::Latch() {
    InputState s;
    s.touches = touches;
    s.pointer = pointerPos;
    s.wheel = wheel;
    s.typed = typed;
    s.keysDown = keys;
    wheel = 0;
    typed.clear();
    keys.clear();

    // Edges: at most one press and one release per step; a release waiting behind a press
    // of the same step is kept for the next step.
    if (!heldAtLastLatch && pendingDowns > 0) {
        s.buttonDown = true;
        --pendingDowns;
        heldAtLastLatch = true;
    } else if (heldAtLastLatch && pendingUps > 0) {
        s.buttonUp = true;
        --pendingUps;
        heldAtLastLatch = false;
    }
    // Stray edges (a release with nothing held, a second press while held) carry no meaning.
    if (!heldAtLastLatch && pendingDowns == 0) pendingUps = 0;
    if (heldAtLastLatch && pendingUps == 0) pendingDowns = 0;
    s.buttonHeld = heldAtLastLatch;

    if (s.buttonHeld && !s.buttonDown) {
        s.mouseX = (pointerPos.x - lastLatchedPointer.x) * kAxisPerPixel;
        s.mouseY = -(pointerPos.y - lastLatchedPointer.y) * kAxisPerPixel;
    }
    lastLatchedPointer = pointerPos;
    return s;
}

}  // namespace lexi
