#pragma once
// The input snapshot the game reads during a step, and the raw device state hosts feed it.
// Pointer positions are screen pixels with the origin at the top-left corner.
#include <set>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace lexi {

enum class Key { Escape, Back, Enter, Backspace, Left, Right, Up, Down, Space, Tab };

struct Touch {
    int fingerId = 0;
    Vec2 position;
};

// What a step sees. Edges (pressed/released this step) are latched from the raw events.
struct InputState {
    std::vector<Touch> touches;
    bool buttonDown = false;  // primary button pressed this step
    bool buttonUp = false;    // primary button released this step
    bool buttonHeld = false;
    Vec2 pointer;
    float wheel = 0;          // "Mouse ScrollWheel"
    float mouseX = 0;         // "Mouse X": pointer movement this step, 0 while the button is up
    float mouseY = 0;         // "Mouse Y": up is positive
    std::set<Key> keysDown;
    std::string typed;
    bool pointerOnUi = false;  // the current press belongs to an interface widget

    int TouchCount() const { return static_cast<int>(touches.size()); }
    bool KeyDown(Key k) const { return keysDown.count(k) != 0; }
    void ClearKey(Key k) { keysDown.erase(k); }
};

// Raw device events collected between steps by a host (window or driver).
class InputQueue {
public:
    void PointerMove(Vec2 p);
    void PointerDown(Vec2 p);
    void PointerUp(Vec2 p);
    void Wheel(float d) { wheel += d; }
    void TouchSet(int id, Vec2 p);
    void TouchRemove(int id);
    void KeyPress(Key k) { keys.insert(k); }
    void Text(const std::string& t) { typed += t; }

    // Builds the next step's snapshot. A press and release that both arrived since the last
    // step are delivered as a press now and the release in the next step.
    InputState Latch();

    Vec2 Pointer() const { return pointerPos; }
    bool Held() const { return buttonHeld; }

    // Pixels of pointer movement that make one unit of the "Mouse X"/"Mouse Y" axes.
    static constexpr float kAxisPerPixel = 0.1f;

private:
    Vec2 pointerPos;
    Vec2 lastLatchedPointer;
    bool buttonHeld = false;
    int pendingDowns = 0;
    int pendingUps = 0;
    bool heldAtLastLatch = false;
    float wheel = 0;
    std::vector<Touch> touches;
    std::set<Key> keys;
    std::string typed;
};

}  // namespace lexi
