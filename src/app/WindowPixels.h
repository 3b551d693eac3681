#pragma once
// Puts CPU-drawn pixels straight on the window, without GL: the splash's first frame goes up
// this way while the GL driver is still starting (a software GL takes a tenth of a second
// to be ready to draw). X11 only; elsewhere the first frame waits for GL.
#include <SDL.h>

#include <vector>

#include "render/SoftRaster.h"

namespace lexi {

// False (nothing shown) when the window is not an X11 one or its pixel format is unusual.
bool PutOnWindow(SDL_Window* window, const SoftFrame& frame);
// Puts the rectangle (x, y, w, h) of a frame that is a part of the window (its origin) in its
// place, queued, not waited for.
bool PutPartOnWindow(SDL_Window* window, const SoftFrame& frame, int x, int y, int w, int h);

// What the X server shows in the window now, as RGBA rows from the top; false where it cannot
// be read (not X11, an unusual pixel format).
bool ReadFromWindow(SDL_Window* window, int width, int height, std::vector<unsigned char>& rgba);

}  // namespace lexi
