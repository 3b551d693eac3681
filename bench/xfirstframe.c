/* Starts a program and reports when its first real frame reaches the X screen, so every
 * program is timed the same way whatever toolkit it uses. It watches for the program's top
 * window to appear, then samples a few rows of it until they hold enough colours to be more
 * than an empty window (a background fill alone is one or two colours).
 *
 *   xfirstframe [-timeout S] [-colours N] -- COMMAND ARGS...
 *
 * Prints "launch_epoch_ms T", "first_frame_ms M", "window 0xID" and "pid P" on stdout, then
 * exits and leaves the program running for the caller to measure and end. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double Now(clockid_t clock) {
    struct timespec ts;
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static int IgnoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;  /* windows come and go while we look at them */
}

/* The largest viewable window that was not there before the launch. */
static Window NewTopWindow(Display* d, Window* before, unsigned nbefore, int* w, int* h) {
    Window root = DefaultRootWindow(d), r, p, *kids = NULL, best = 0;
    unsigned n = 0;
    long bestArea = 0;
    if (!XQueryTree(d, root, &r, &p, &kids, &n)) return 0;
    for (unsigned i = 0; i < n; ++i) {
        int old = 0;
        for (unsigned k = 0; k < nbefore; ++k) old |= before[k] == kids[i];
        XWindowAttributes a;
        if (old || !XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable) continue;
        long area = (long)a.width * a.height;
        if (a.width >= 64 && a.height >= 64 && area > bestArea) {
            bestArea = area;
            best = kids[i];
            *w = a.width;
            *h = a.height;
        }
    }
    if (kids) XFree(kids);
    return best;
}

/* Distinct colours in rows across the window (a small, cheap sample). The rows are close
 * enough (about 30 px apart at 720 px) that a title line between two of them is not missed. */
#define SAMPLE_ROWS 24
static int RowColours(Display* d, Window win, int w, int h) {
    unsigned long seen[256];
    int count = 0;
    for (int k = 1; k <= SAMPLE_ROWS; ++k) {
        XImage* img = XGetImage(d, win, 0, h * k / (SAMPLE_ROWS + 1), (unsigned)w, 1, AllPlanes, ZPixmap);
        if (!img) return 0;
        for (int x = 0; x < w && count < 256; x += 2) {
            unsigned long px = XGetPixel(img, x, 0) & 0xFCFCFC;  /* ignore dithering noise */
            int known = 0;
            for (int i = 0; i < count && !known; ++i) known = seen[i] == px;
            if (!known) seen[count++] = px;
        }
        XDestroyImage(img);
    }
    return count;
}

int main(int argc, char** argv) {
    double timeout = 30;
    int colours = 8, at = 1;
    for (; at < argc && strcmp(argv[at], "--") != 0; ++at) {
        if (!strcmp(argv[at], "-timeout") && at + 1 < argc) timeout = atof(argv[++at]);
        else if (!strcmp(argv[at], "-colours") && at + 1 < argc) colours = atoi(argv[++at]);
    }
    if (at + 1 >= argc) {
        fprintf(stderr, "usage: xfirstframe [-timeout S] [-colours N] -- COMMAND ARGS...\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xfirstframe: no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    Window r, p, *before = NULL;
    unsigned nbefore = 0;
    XQueryTree(d, DefaultRootWindow(d), &r, &p, &before, &nbefore);

    double start = Now(CLOCK_MONOTONIC), epoch = Now(CLOCK_REALTIME);
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[at + 1], argv + at + 1);
        fprintf(stderr, "xfirstframe: cannot run %s: %s\n", argv[at + 1], strerror(errno));
        _exit(127);
    }
    Window win = 0;
    int w = 0, h = 0;
    const struct timespec pause = {0, 2 * 1000 * 1000};
    while (Now(CLOCK_MONOTONIC) - start < timeout * 1000) {
        if (!win) win = NewTopWindow(d, before, nbefore, &w, &h);
        if (win && RowColours(d, win, w, h) >= colours) {
            printf("launch_epoch_ms %.0f\nfirst_frame_ms %.1f\nwindow 0x%lx\npid %d\n", epoch,
                   Now(CLOCK_MONOTONIC) - start, win, (int)pid);
            return 0;
        }
        nanosleep(&pause, NULL);
    }
    printf("launch_epoch_ms %.0f\nfirst_frame_ms -1\npid %d\n", epoch, (int)pid);
    return 1;
}
