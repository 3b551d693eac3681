#pragma once
// Showing a finished frame: the whole back buffer (swap), or only a rectangle of it where the
// window system can copy part of the back buffer to the screen (GLX_MESA_copy_sub_buffer).
// The partial copy lets a ticking clock cost a few hundred pixels instead of a whole frame.
#include <SDL.h>

#include "platform/Ui.h"

namespace lexi {

class Presenter {
public:
    // Looks for the partial copy on this window's GL context.
    void Init(SDL_Window* window);
    bool CanPresentPart() const { return copySubBuffer != nullptr; }
    void PresentAll();
    // Shows the rectangle (interface pixels from the top-left) of a window heightPx high.
    void PresentPart(const Rect& r, int widthPx, int heightPx);

private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
    using CurrentDrawable = unsigned long (*)();
    SDL_Window* window = nullptr;
    void* display = nullptr;
    CopySubBuffer copySubBuffer = nullptr;
    CurrentDrawable currentDrawable = nullptr;
};

}  // namespace lexi
