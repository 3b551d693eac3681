/*
 * Turns each SDL input event into calls on the input queue and tells the caller whether it was
 * consumed. Mouse and touch share one pointer: mouseDown and primaryDown record which of them
 * holds it, and each refuses to start while the other is set, so presses and releases stay paired.
 * Fingers are also reported one by one under small ids, whether or not they drive the pointer.
 */
#include "app/InputMap.h"

#include "platform/Input.h"

namespace lexi {

namespace {

struct KeyName {
    SDL_Keycode sdl;
    Key key;
};
constexpr KeyName kKeys[] = {
    {SDLK_ESCAPE, Key::Escape},    {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter}, {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_LEFT, Key::Left},        {SDLK_RIGHT, Key::Right},  {SDLK_UP, Key::Up},          {SDLK_DOWN, Key::Down},
    {SDLK_SPACE, Key::Space},      {SDLK_TAB, Key::Tab},
};

}  // namespace

bool InputMap::Handle(const SDL_Event& e, float k, int widthPx, int heightPx) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;  // fingers are handled as fingers
            // Mouse positions come in window units, so k scales them: x = 100 with k = 2 gives
            // pixel 200.
            queue.PointerMove({e.motion.x * k, e.motion.y * k});
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            Vec2 p{e.button.x * k, e.button.y * k};
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Drops a press or release that changes nothing, and swallows the button while a
            // finger holds the pointer. The event still counts as input.
            if (down == mouseDown || primaryDown) return true;
            mouseDown = down;
            if (down) queue.PointerDown(p);
            else queue.PointerUp(p);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            float d = static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
            if (d != 0) queue.Wheel(d);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so they are multiplied by its
            // pixel size and k is not used.
            Vec2 p{e.tfinger.x * widthPx, e.tfinger.y * heightPx};
            SDL_FingerID f = e.tfinger.fingerId;
            if (e.type == SDL_FINGERDOWN) {
                fingers[f] = nextFingerId++;
                queue.TouchSet(fingers[f], p);
                // The first finger on an empty screen is the pointer button.
                if (!primaryDown && !mouseDown && fingers.size() == 1) {
                    primary = f;
                    primaryDown = true;
                    queue.PointerDown(p);
                }
            } else if (e.type == SDL_FINGERMOTION) {
                if (auto it = fingers.find(f); it != fingers.end()) queue.TouchSet(it->second, p);
                // Only the primary finger moves the pointer; the others just update their touch.
                if (primaryDown && f == primary) queue.PointerMove(p);
            } else {
                if (auto it = fingers.find(f); it != fingers.end()) {
                    queue.TouchRemove(it->second);
                    fingers.erase(it);
                }
                // No other finger inherits the pointer. With one still down, a new touch makes the
                // count 2, so the screen must empty first.
                if (primaryDown && f == primary) {
                    primaryDown = false;
                    queue.PointerUp(p);
                }
                // Ids restart only on an empty screen: with 0 and 1 down, lifting 0 and touching
                // again gives 2, never a duplicate 1.
                if (fingers.empty()) nextFingerId = 0;
            }
            return true;
        }
        case SDL_KEYDOWN: {
            SDL_Keycode code = e.key.keysym.sym;
            if (code == SDLK_AC_BACK) {
                // Android's back key is the game's Escape.
                queue.KeyPress(Key::Back);
                queue.KeyPress(Key::Escape);
                return true;
            }
            for (const KeyName& kn : kKeys)
                if (kn.sdl == code) {
                    // Held keys repeat only for deleting text.
                    if (!e.key.repeat || kn.key == Key::Backspace) queue.KeyPress(kn.key);
                    return true;
                }
            return false;
        }
        case SDL_TEXTINPUT: queue.Text(e.text.text); return true;
        default: return false;
    }
}

}  // namespace lexi
