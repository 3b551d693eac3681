/*
 * Carries 32-bit pixels between CPU memory and an X11 window with plain Xlib calls on SDL's own
 * display connection. Both writers resolve the SDL window into an XTarget, turn each frame pixel
 * into the visual's channel layout and send the block through one XImage helper. The reader goes
 * the other way, using the same channel shifts to unpack what the server returns into RGBA bytes.
 * In a build without SDL's X11 driver all three entry points just return false.
 */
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
// Counts the zero bits below the channel: 0xFF0000 gives 16. A zero mask or a ten-bit one such as
// 0x3FF ends up unequal to 0xFF and gives -1.
int Shift(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return mask == 0xFF ? s : -1;  // eight bits a channel, or not at all
}

// The window's X side and how its pixels are laid out; false for anything unusual.
struct XTarget {
    Display* display = nullptr;
    ::Window window = 0;
    XWindowAttributes attrs{};
    int rs = 0, gs = 0, bs = 0;
    // Takes red from bits 16-23, green from 8-15 and blue from 0-7, dropping the top byte. With
    // rs=0, gs=8, bs=16, 0x112233 becomes 0x332211. A 32-bit deep window gets its top byte set,
    // since a compositor may read it as alpha and show the window through.
    uint32_t Native(uint32_t p) const {
        return ((p >> 16 & 0xFF) << rs) | ((p >> 8 & 0xFF) << gs) | ((p & 0xFF) << bs) |
               (attrs.depth == 32 ? 0xFFu << 24 : 0);
    }
};

bool Target(SDL_Window* window, XTarget& t) {
    SDL_SysWMinfo info;
    // SDL checks this version to know the struct's layout, so it must be filled in before the
    // query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    t.display = info.info.x11.display;
    t.window = info.info.x11.window;
    if (!t.display || !XGetWindowAttributes(t.display, t.window, &t.attrs) || !t.attrs.visual) return false;
    t.rs = Shift(t.attrs.visual->red_mask);
    t.gs = Shift(t.attrs.visual->green_mask);
    t.bs = Shift(t.attrs.visual->blue_mask);
    return t.rs >= 0 && t.gs >= 0 && t.bs >= 0 && (t.attrs.depth == 24 || t.attrs.depth == 32);
}

// Puts w x h native pixels at (x, y); false when the server packs the depth otherwise.
bool Put(const XTarget& t, GC gc, std::vector<uint32_t>& pixels, int x, int y, int w, int h) {
    // XCreateImage copies nothing: the image borrows the vector's memory, with rows of w * 4 bytes
    // and no padding.
    XImage* image = XCreateImage(t.display, t.attrs.visual, static_cast<unsigned>(t.attrs.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(w),
                                 static_cast<unsigned>(h), 32, w * 4);
    if (!image) return false;
    // Xlib takes this from the server's format for the depth; at any other size the four-byte
    // pixels would be misread.
    const bool ok = image->bits_per_pixel == 32;
    if (ok) XPutImage(t.display, t.window, gc, image, 0, 0, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
    // XDestroyImage frees data along with the struct, which would release the vector's own buffer.
    image->data = nullptr;  // the pixels are ours
    XDestroyImage(image);
    return ok;
}
#endif

}  // namespace

bool PutOnWindow(SDL_Window* window, const SoftFrame& frame) {
#if defined(SDL_VIDEO_DRIVER_X11)
    XTarget t;
    if (!Target(window, t)) return false;
    const int fw = std::min(frame.Width(), t.attrs.width), fh = std::min(frame.Height(), t.attrs.height);
    if (fw <= 0 || fh <= 0) return false;
    const std::vector<uint32_t>& in = frame.Pixels();
    // The server fills the plain background itself; only the box holding everything else
    // travels as pixels (a tenth of the frame for the splash).
    const uint32_t back = in[0];
    // The box starts inside out, so a frame of one colour leaves x1 at -1, below x0, and only the
    // fill is sent.
    int x0 = fw, y0 = fh, x1 = -1, y1 = -1;
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x)
            if (in[static_cast<size_t>(y) * frame.Width() + x] != back) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    GC gc = XCreateGC(t.display, t.window, 0, nullptr);
    XSetForeground(t.display, gc, t.Native(back));
    XFillRectangle(t.display, t.window, gc, 0, 0, static_cast<unsigned>(fw), static_cast<unsigned>(fh));
    if (x1 >= x0) {
        // Both corners are inclusive, hence the + 1.
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        std::vector<uint32_t> out(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out[static_cast<size_t>(y) * w + x] = t.Native(in[static_cast<size_t>(y0 + y) * frame.Width() + x0 + x]);
        // A server that packs this depth in 24 bits a pixel leaves the first frame to GL.
        Put(t, gc, out, x0, y0, w, h);
    }
    XFreeGC(t.display, gc);
    // Shown, not just queued, when this returns.
    XSync(t.display, False);
    return true;
#else
    (void)window;
    (void)frame;
    return false;
#endif
}

bool PutPartOnWindow(SDL_Window* window, const SoftFrame& frame, int x, int y, int w, int h) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Asked once a second on a still screen: the window's layout is asked of the server once
    // (a round trip), the part is clipped by the server.
    static SDL_Window* known = nullptr;
    static XTarget t;
    static bool usable = false;
    // A failed lookup is remembered too, until a different window is passed. Only the shifts and
    // depth are used from the kept attributes, never the size, which a resize would make stale.
    if (window != known) {
        known = window;
        usable = Target(window, t);
    }
    x = std::clamp(x, 0, frame.Width());
    y = std::clamp(y, 0, frame.Height());
    // Relies on x being clamped already: in a frame 100 wide, x=90 and w=30 leave w=10.
    w = std::clamp(w, 0, frame.Width() - x);
    h = std::clamp(h, 0, frame.Height() - y);
    if (!usable) return false;
    // An empty part counts as done, so the caller has no reason to draw it another way.
    if (w == 0 || h == 0) return true;
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row)
        for (int i = 0; i < w; ++i)
            out[static_cast<size_t>(row) * w + i] = t.Native(frame.Pixels()[static_cast<size_t>(y + row) * frame.Width() + x + i]);
    GC gc = XCreateGC(t.display, t.window, 0, nullptr);
    // x and y index the frame; adding its origin gives the place in the window.
    const bool ok = Put(t, gc, out, frame.OriginX() + x, frame.OriginY() + y, w, h);
    XFreeGC(t.display, gc);
    XFlush(t.display);
    return ok;
#else
    (void)window;
    (void)frame;
    (void)x;
    (void)y;
    (void)w;
    (void)h;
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
    // XGetImage raises an X error for a rectangle reaching outside the window.
    const int w = std::min(width, attrs.width), h = std::min(height, attrs.height);
    XImage* image = XGetImage(display, xwindow, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return false;
    // Sized as requested, not as read: asking for 800 columns of a 640 wide window leaves columns
    // 640-799 at zero, alpha included.
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            unsigned char* o = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // The cast keeps the low eight bits, so higher channels fall away: 0x112233 >> 8 is
            // 0x1122, stored as 0x22.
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
