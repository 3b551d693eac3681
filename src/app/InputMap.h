#pragma once
// SDL events into the engine's input queue, as the game expects them from a phone: the left
// button or the first finger is the primary pointer, every finger on the screen is a touch,
// the wheel is the scroll axis, Escape and the Android back key leave a screen, and typed text
// goes to the focused input field.
#include <SDL.h>

#include <map>

namespace lexi {

class InputQueue;

class InputMap {
public:
    explicit InputMap(InputQueue& queue) : queue(queue) {}

    // Feeds one event; pixelsPerPoint converts window coordinates to framebuffer pixels.
    // Returns true when the event was input.
    bool Handle(const SDL_Event& e, float pixelsPerPoint, int widthPx, int heightPx);

private:
    InputQueue& queue;
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> the game's finger id
    SDL_FingerID primary = 0;
    bool primaryDown = false;
    bool mouseDown = false;
    int nextFingerId = 0;
};

}  // namespace lexi
