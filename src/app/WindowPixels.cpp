#include "app/WindowPixels.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace lexi {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
int Shift(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return mask == 0xFF ? s : -1;  // eight bits a channel, or not at all
}
#endif

}  // namespace

bool PutOnWindow(SDL_Window* window, const SoftFrame& frame) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    ::Window xwindow = info.info.x11.window;
    XWindowAttributes attrs;
    if (!display || !XGetWindowAttributes(display, xwindow, &attrs) || !attrs.visual) return false;
    int rs = Shift(attrs.visual->red_mask), gs = Shift(attrs.visual->green_mask), bs = Shift(attrs.visual->blue_mask);
    if (rs < 0 || gs < 0 || bs < 0 || (attrs.depth != 24 && attrs.depth != 32)) return false;
    const int fw = std::min(frame.Width(), attrs.width), fh = std::min(frame.Height(), attrs.height);
    if (fw <= 0 || fh <= 0) return false;
    const std::vector<uint32_t>& in = frame.Pixels();
    auto native = [&](uint32_t p) {
        return ((p >> 16 & 0xFF) << rs) | ((p >> 8 & 0xFF) << gs) | ((p & 0xFF) << bs) |
               (attrs.depth == 32 ? 0xFFu << 24 : 0);
    };
    // The server fills the plain background itself; only the box holding everything else
    // travels as pixels (a tenth of the frame for the splash).
    const uint32_t back = in[0];
    int x0 = fw, y0 = fh, x1 = -1, y1 = -1;
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x)
            if (in[static_cast<size_t>(y) * frame.Width() + x] != back) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    GC gc = XCreateGC(display, xwindow, 0, nullptr);
    XSetForeground(display, gc, native(back));
    XFillRectangle(display, xwindow, gc, 0, 0, static_cast<unsigned>(fw), static_cast<unsigned>(fh));
    if (x1 >= x0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        std::vector<uint32_t> out(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out[static_cast<size_t>(y) * w + x] = native(in[static_cast<size_t>(y0 + y) * frame.Width() + x0 + x]);
        XImage* image = XCreateImage(display, attrs.visual, static_cast<unsigned>(attrs.depth), ZPixmap, 0,
                                     reinterpret_cast<char*>(out.data()), static_cast<unsigned>(w),
                                     static_cast<unsigned>(h), 32, w * 4);
        if (image && image->bits_per_pixel != 32) {
            // A server that packs this depth in 24 bits a pixel: leave the first frame to GL.
            image->data = nullptr;
            XDestroyImage(image);
            image = nullptr;
        }
        if (image) {
            XPutImage(display, xwindow, gc, image, 0, 0, x0, y0, static_cast<unsigned>(w), static_cast<unsigned>(h));
            image->data = nullptr;  // the pixels are ours
            XDestroyImage(image);
        }
    }
    // Shown, not just queued, when this returns.
    XSync(display, False);
    return true;
#else
    (void)window;
    (void)frame;
    return false;
#endif
}

bool ReadFromWindow(SDL_Window* window, int width, int height, std::vector<unsigned char>& rgba) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || width <= 0 || height <= 0 || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    ::Window xwindow = info.info.x11.window;
    XWindowAttributes attrs;
    if (!display || !XGetWindowAttributes(display, xwindow, &attrs) || !attrs.visual) return false;
    int rs = Shift(attrs.visual->red_mask), gs = Shift(attrs.visual->green_mask), bs = Shift(attrs.visual->blue_mask);
    if (rs < 0 || gs < 0 || bs < 0) return false;
    XSync(display, False);
    const int w = std::min(width, attrs.width), h = std::min(height, attrs.height);
    XImage* image = XGetImage(display, xwindow, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return false;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            unsigned char* o = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            o[0] = static_cast<unsigned char>(p >> rs);
            o[1] = static_cast<unsigned char>(p >> gs);
            o[2] = static_cast<unsigned char>(p >> bs);
            o[3] = 255;
        }
    XDestroyImage(image);
    return true;
#else
    (void)window, (void)width, (void)height, (void)rgba;
    return false;
#endif
}

}  // namespace lexi
