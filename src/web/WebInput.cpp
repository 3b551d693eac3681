/*
 * Collects the browser's touch, mouse, wheel and key events and replays them into the engine's
 * InputQueue. The C callbacks get the WebInput back through their user pointer, filter and unpack
 * the event, and call OnTouch, OnMouse, OnWheel or Key. These wrap the change in a closure, which
 * Push stamps with the clock and DeliverUntil runs later. Touch and mouse share one pointer button
 * through primaryDown and mouseDown, so one cannot press it while the other holds it. Positions
 * are scaled on arrival, with the pixelsPerCss of that moment.
 */
#include "web/WebInput.h"

#include <emscripten/html5.h>

#include <cstring>

namespace lexi {

namespace {

enum TouchPhase { kStart, kMove, kEnd };

struct KeyName {
    const char* code;  // KeyboardEvent.key
    Key key;
};
constexpr KeyName kKeys[] = {
    {"Escape", Key::Escape}, {"Enter", Key::Enter}, {"Backspace", Key::Backspace}, {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up}, {"ArrowDown", Key::Down}, {" ", Key::Space}, {"Tab", Key::Tab},
    {"GoBack", Key::Back},
};

EM_BOOL OnTouchEvent(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* in = static_cast<WebInput*>(self);
    // Touchcancel falls through to kEnd like touchend, so a touch the browser takes away still
    // releases its finger.
    const int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART ? kStart : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? kMove : kEnd;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event lists resting fingers too; without this check a second finger's start would
        // register the first one again under a new number.
        if (!t.isChanged) continue;
        in->OnTouch(phase, static_cast<int>(t.identifier), {static_cast<float>(t.targetX), static_cast<float>(t.targetY)});
    }
    // Handled: the page neither scrolls nor zooms, and no mouse events are made from it.
    return EM_TRUE;
}

EM_BOOL OnMouseEvent(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* in = static_cast<WebInput*>(self);
    const int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? kStart : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? kMove : kEnd;
    in->OnMouse(phase, e->button, {static_cast<float>(e->targetX), static_cast<float>(e->targetY)});
    // Moves are reported as unhandled and keep the browser's default; presses and releases are
    // consumed.
    return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL OnWheelEvent(int, const EmscriptenWheelEvent* e, void* self) {
    // One notch of a desktop wheel is about 100 CSS pixels; the game counts notches, up positive.
    const double d = e->deltaMode == DOM_DELTA_PIXEL ? e->deltaY / 100.0 : e->deltaMode == DOM_DELTA_LINE ? e->deltaY / 3.0 : e->deltaY;
    // The browser's deltaY grows downwards, so the sign flips: 200 pixels down arrives as -2.
    static_cast<WebInput*>(self)->OnWheel(static_cast<float>(-d));
    return EM_TRUE;
}

EM_JS(int, PageTyping, (), {
    var a = document.activeElement;
    return a && (a.tagName === 'INPUT' || a.tagName === 'TEXTAREA') ? 1 : 0;
});

EM_BOOL OnKeyEvent(int, const EmscriptenKeyboardEvent* e, void* self) {
    // Keys typed into the page's answer field reach the game through that field.
    if (PageTyping()) return EM_FALSE;
    for (const KeyName& k : kKeys)
        if (std::strcmp(e->key, k.code) == 0) {
            // Held keys repeat only for deleting text, as on the desktop.
            if (e->repeat && k.key != Key::Backspace) return EM_TRUE;
            // One press of the back key queues Escape first and Back right after it.
            if (k.key == Key::Back) static_cast<WebInput*>(self)->Key(Key::Escape);
            static_cast<WebInput*>(self)->Key(k.key);
            return EM_TRUE;
        }
    return EM_FALSE;
}

}  // namespace

WebInput::WebInput(InputQueue& q, std::function<double()> c) : queue(q), clock(std::move(c)) {}

// Registers this as a raw pointer, so the object must stay at its address while the callbacks are
// set. Keys are heard on the document because a canvas gets them only while it has focus.
void WebInput::Listen(const char* canvas) {
    emscripten_set_touchstart_callback(canvas, this, EM_FALSE, OnTouchEvent);
    emscripten_set_touchmove_callback(canvas, this, EM_FALSE, OnTouchEvent);
    emscripten_set_touchend_callback(canvas, this, EM_FALSE, OnTouchEvent);
    emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, OnTouchEvent);
    emscripten_set_mousedown_callback(canvas, this, EM_FALSE, OnMouseEvent);
    emscripten_set_mousemove_callback(canvas, this, EM_FALSE, OnMouseEvent);
    emscripten_set_mouseup_callback(canvas, this, EM_FALSE, OnMouseEvent);
    emscripten_set_wheel_callback(canvas, this, EM_FALSE, OnWheelEvent);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, OnKeyEvent);
}

// Events are appended in arrival order, so the deque stays sorted by time as long as the clock
// does not run backwards; DeliverUntil relies on that.
void WebInput::Push(std::function<void(InputQueue&)> apply) {
    lastInput = clock();
    events.push_back({lastInput, std::move(apply)});
}

// Stops at the first later event. With stamps 1.00 and 1.02, a stepTime of 1.01 delivers the first
// and leaves the second for a later step.
void WebInput::DeliverUntil(double stepTime) {
    while (!events.empty() && events.front().time <= stepTime) {
        events.front().apply(queue);
        events.pop_front();
    }
}

void WebInput::OnTouch(int phase, int id, Vec2 css) {
    const Vec2 p{css.x * pixelsPerCss, css.y * pixelsPerCss};
    if (phase == kStart) {
        // The browser may pick any identifier, so the game gets small numbers counted from 0
        // instead.
        const int finger = fingers[id] = nextFingerId++;
        Push([finger, p](InputQueue& q) { q.TouchSet(finger, p); });
        // The first finger on an empty screen is the pointer button.
        if (!primaryDown && !mouseDown && fingers.size() == 1) {
            // The map already holds this touch, so size 1 means it came alone. If the primary
            // lifts while another finger rests, a new finger does not take over the pointer.
            primary = id;
            primaryDown = true;
            Push([p](InputQueue& q) { q.PointerDown(p); });
        }
    } else if (phase == kMove) {
        if (auto it = fingers.find(id); it != fingers.end()) {
            const int finger = it->second;
            Push([finger, p](InputQueue& q) { q.TouchSet(finger, p); });
        }
        if (primaryDown && id == primary) Push([p](InputQueue& q) { q.PointerMove(p); });
    } else {
        if (auto it = fingers.find(id); it != fingers.end()) {
            const int finger = it->second;
            // Captures the number by value, since the map entry is gone by the time the closure
            // runs.
            Push([finger](InputQueue& q) { q.TouchRemove(finger); });
            fingers.erase(it);
        }
        if (primaryDown && id == primary) {
            primaryDown = false;
            Push([p](InputQueue& q) { q.PointerUp(p); });
        }
        // Numbers restart once the last finger is up. Until then none is reused: if finger 0 of 0
        // and 1 lifts, the next to land is 2.
        if (fingers.empty()) nextFingerId = 0;
    }
}

void WebInput::OnMouse(int phase, int button, Vec2 css) {
    const Vec2 p{css.x * pixelsPerCss, css.y * pixelsPerCss};
    if (phase == kMove) {
        if (!primaryDown) Push([p](InputQueue& q) { q.PointerMove(p); });
        return;
    }
    // A touch cannot become primary while mouseDown is set, so this never swallows the release of
    // a mouse press that was sent.
    if (button != 0 || primaryDown) return;
    const bool down = phase == kStart;
    // A release whose press was never seen here, such as one begun outside the canvas, sends
    // nothing.
    if (down == mouseDown) return;
    mouseDown = down;
    if (down) Push([p](InputQueue& q) { q.PointerDown(p); });
    else Push([p](InputQueue& q) { q.PointerUp(p); });
}

void WebInput::OnWheel(float d) {
    // A purely sideways scroll has a zero delta and is dropped, so it does not renew lastInput
    // either.
    if (d != 0) Push([d](InputQueue& q) { q.Wheel(d); });
}

void WebInput::Typed(const std::string& text) {
    if (!text.empty()) Push([text](InputQueue& q) { q.Text(text); });
}

void WebInput::Key(lexi::Key key) {
    Push([key](InputQueue& q) { q.KeyPress(key); });
}

}  // namespace lexi
