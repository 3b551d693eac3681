#pragma once
// The page's touch, mouse, wheel and key events into the engine's input queue, as the desktop
// sends them (app/InputMap.cpp): the first finger on an empty screen or the left button is the
// primary pointer, every finger is a touch, Escape leaves a screen. Touches come from the html5
// touch events alone (the browser's emulated mouse events are refused), so a tap arrives once.
// Events wait with their time until the step that stands for it, so a short tap keeps its
// length however late the frame that delivers it.
#include <deque>
#include <functional>
#include <map>

#include "platform/Input.h"

namespace lexi {

class WebInput {
public:
    // pixelsPerCss converts the page's CSS pixels to the canvas's pixels; clock gives the
    // host's time in seconds.
    WebInput(InputQueue& queue, std::function<double()> clock);
    // Listens on the canvas and the document.
    void Listen(const char* canvasSelector);
    void SetPixelsPerCss(float k) { pixelsPerCss = k; }

    // Hands the events that happened at or before stepTime to the queue, oldest first.
    void DeliverUntil(double stepTime);
    // Delivers everything at once (a game stepped by the driver, not the clock).
    void DeliverAll() { DeliverUntil(1e300); }
    bool Pending() const { return !events.empty(); }
    // Time of the last input seen (wakes a quiet screen).
    double LastInputTime() const { return lastInput; }

    // Text and keys for the focused field, from the page's own input element.
    void Typed(const std::string& text);
    void Key(lexi::Key key);

    // For the callbacks.
    void OnTouch(int type, int id, Vec2 p);
    void OnMouse(int type, int button, Vec2 p);
    void OnWheel(float d);

private:
    void Push(std::function<void(InputQueue&)> apply);

    InputQueue& queue;
    std::function<double()> clock;
    float pixelsPerCss = 1;
    struct Timed {
        double time;
        std::function<void(InputQueue&)> apply;
    };
    std::deque<Timed> events;
    std::map<int, int> fingers;  // the page's touch id -> the game's finger id
    int primary = -1;
    bool primaryDown = false, mouseDown = false;
    int nextFingerId = 0;
    double lastInput = 0;
};

}  // namespace lexi
