/*
 * Shows the back buffer either by a full swap or by copying one rectangle through a GLX extension.
 * Init does the detection and sets copySubBuffer last, so a null pointer there means every partial
 * request falls back to the swap.
 */
#include "app/Present.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "render/Gl.h"

namespace lexi {

void Presenter::Init(SDL_Window* w) {
    // Stored before the early returns, because the full swap needs it even when detection stops.
    window = w;
    // LEXI_FULL_PRESENT=1 turns the partial copy off (to compare, or on a driver that lies).
    if (const char* off = std::getenv("LEXI_FULL_PRESENT"); off && *off && *off != '0') return;
    SDL_SysWMinfo info;
    // SDL requires the version to be filled in before it will answer the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
#if defined(SDL_VIDEO_DRIVER_X11)
    display = info.info.x11.display;
#endif
    if (!display) return;
    using QueryExtensions = const char* (*)(void* display, int screen);
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    currentDrawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    if (!query || !currentDrawable || !currentDrawable()) return;
    const char* ext = query(display, 0);
    if (!ext || !std::strstr(ext, "GLX_MESA_copy_sub_buffer")) return;
    copySubBuffer = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
}

void Presenter::PresentAll() { SDL_GL_SwapWindow(window); }

void Presenter::PresentPart(const Rect& r, int widthPx, int heightPx) {
    if (!copySubBuffer) {
        PresentAll();
        return;
    }
    int x0 = std::clamp(static_cast<int>(std::floor(r.x)), 0, widthPx);
    int x1 = std::clamp(static_cast<int>(std::ceil(r.x + r.w)), 0, widthPx);
    // GL counts rows from the bottom, so y is flipped: height 600, r.y 10 and r.h 20 give rows 570
    // to 590. Rounding outward keeps partly covered pixels.
    int y0 = std::clamp(static_cast<int>(std::floor(heightPx - r.y - r.h)), 0, heightPx);
    int y1 = std::clamp(static_cast<int>(std::ceil(heightPx - r.y)), 0, heightPx);
    if (x1 <= x0 || y1 <= y0) return;
    copySubBuffer(display, currentDrawable(), x0, y0, x1 - x0, y1 - y0);
}

}  // namespace lexi
