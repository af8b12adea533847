// X11 sessions without a saver host: the X server's screen-saver extension
// says how long the input has been left alone. It has no notice of its own,
// so the wait sleeps until the timeout could be reached and asks again;
// once idle it asks twice a second to see the user come back.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <poll.h>
#include <unistd.h>

#include "platform/linux/idle/idle_source.h"

namespace {

constexpr int activeCheckMs = 500;

struct X11State {
    Display* display = nullptr;
    XScreenSaverInfo* info = nullptr;
    std::uint32_t timeoutMs = 0;
    bool idle = false;
    unsigned long lastIdleMs = 0;
};

X11State x11;

int onIoError(Display*) {
    static const char line[] = "kelvanto: the display went away\n";
    ssize_t written = write(2, line, sizeof line - 1);
    (void)written;
    _exit(1);
}

bool hasProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display, window, property, 0, 16, False, XA_STRING, &type, &format, &items,
                                    &after, &data);
    if (data) XFree(data);
    return status == Success && type != None;
}

// xscreensaver announces itself with a property on a window of its own
// among the root's children (older ones put it on the root itself).
bool xscreensaverRuns(Display* display) {
    Atom version = XInternAtom(display, "_SCREENSAVER_VERSION", True);
    if (version == None) return false;
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned count = 0;
    bool found = hasProperty(display, root, version);
    if (!found && XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = hasProperty(display, children[i], version);
    }
    if (children) XFree(children);
    return found;
}

// A window that goes away between the listing and the question gives an
// error, which must not end the watcher as Xlib's default handler would.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

void closeX11() {
    if (x11.info) XFree(x11.info);
    if (x11.display) XCloseDisplay(x11.display);
    x11 = X11State{};
}

bool openX11(std::uint32_t timeoutMs, std::string& error) {
    x11.display = XOpenDisplay(nullptr);
    if (!x11.display) {
        error = "cannot open the X display";
        return false;
    }
    XSetIOErrorHandler(onIoError);
    XSetErrorHandler(ignoreXError);
    int event, errorBase;
    if (xscreensaverRuns(x11.display)) {
        error = "xscreensaver runs on this display and starts the show itself";
    } else if (!XScreenSaverQueryExtension(x11.display, &event, &errorBase)) {
        error = "the X server has no MIT-SCREEN-SAVER extension";
    } else {
        x11.info = XScreenSaverAllocInfo();
    }
    if (!x11.info) {
        closeX11();
        return false;
    }
    x11.timeoutMs = timeoutMs;
    return true;
}

unsigned long idleMs() {
    if (!XScreenSaverQueryInfo(x11.display, DefaultRootWindow(x11.display), x11.info)) return 0;
    return x11.info->idle;
}

// Sleeps on the wake alone; true when woken.
bool sleepOnWake(int waitMs) {
    pollfd fd{idleWakeFd(), POLLIN, 0};
    if (poll(&fd, 1, waitMs) <= 0) return false;
    drainIdleWake();
    return true;
}

IdleEvent waitX11(int waitMs) {
    for (;;) {
        unsigned long idle = idleMs();
        bool cameBack = x11.idle && idle < x11.lastIdleMs;
        x11.lastIdleMs = idle;
        if (cameBack) {
            x11.idle = false;
            return IdleEvent::Active;
        }
        if (!x11.idle && idle >= x11.timeoutMs) {
            x11.idle = true;
            return IdleEvent::Idle;
        }
        int nap = x11.idle ? activeCheckMs : static_cast<int>(x11.timeoutMs - idle) + 1;
        bool limited = waitMs >= 0 && waitMs <= nap;
        if (limited) nap = waitMs;
        if (sleepOnWake(nap) || limited) return IdleEvent::Nothing;
        if (waitMs >= 0) waitMs -= nap;
    }
}

// Players inhibit an X session's saver by resetting the server's idle
// time, which the idle time above already shows.
bool x11Inhibited() { return false; }

}  // namespace

const IdleSource x11IdleSource = {"the X server's screen-saver extension", openX11, waitX11, x11Inhibited, closeX11,
                                  nullptr};
