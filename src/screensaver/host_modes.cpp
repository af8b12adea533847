#include "screensaver/host_modes.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "arena/arena_build.h"
#include "arena/arena_mod.h"
#include "physics/debug_log.h"
#include "platform/clock.h"
#include "platform/end_signals.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/window.h"
#include "screensaver/host_frame.h"
#include "shell/startup.h"

namespace {

// How long a signalled run may take to end by itself before the process
// is ended for it.
constexpr int signalGraceMs = 250;

// The longest the input goes unexamined when no frame is presented.
constexpr int inputCheckMs = 100;

WindowRequest windowRequestFor(const Options& options) {
    WindowRequest request;
    switch (options.mode) {
    case RunMode::Window:
        request.kind = WindowKind::Desktop;
        request.width = options.width;
        request.height = options.height;
        break;
    case RunMode::Preview:
        request.kind = WindowKind::Foreign;
        request.foreignWindow = options.windowId;
        break;
    case RunMode::Root:
        request.kind = WindowKind::Foreign;
        request.foreignWindow = rootWindowId();
        break;
    default:
        request.kind = WindowKind::FullScreen;
        break;
    }
    return request;
}

EndRule endRuleFor(RunMode mode) {
    switch (mode) {
    case RunMode::Window: return EndRule::EscapeOrClose;
    case RunMode::Preview:
    case RunMode::Root: return EndRule::HostOnly;
    default: return EndRule::AnyInput;
    }
}

// Nobody answers a dialog inside a host's window: the error goes to
// stderr and the log, and the bout goes on in an empty world.
void reportScriptErrorUnattended(const char* message) {
    std::string line = std::string("Error in MOD file ") + arenaModPath() + ": " + message;
    std::fprintf(stderr, "kelvanto: %s\n", line.c_str());
    logText(line.c_str());
}

void showScriptErrorNamingTheFile(const char* message) {
    std::string text = std::string("In ") + arenaModPath() + ":\n" + message;
    showMessageBox("Error in MOD file", text.c_str());
}

void endOnSignal() {
    requestEventLoopEnd();
    wakeSleepers();
}

StartupOptions startupOptionsFor(const Options& options, const WindowRequest& request) {
    StartupOptions startup;
    startup.seedGiven = options.seedGiven;
    startup.seedClock = options.seed;
    startup.detail = options.detail;
    startup.sound = options.sound;
    // Windows that follow their size draw at it from the first frame; full
    // screen keeps the stored display mode, fitted onto the display.
    if (request.kind == WindowKind::Desktop || request.kind == WindowKind::Foreign)
        windowSize(&startup.width, &startup.height);
    return startup;
}

// 2 when the window to draw into is not there (a bad id), else 0.
int checkForeignWindow(const WindowRequest& request) {
    if (request.kind != WindowKind::Foreign) return 0;
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0]) return 0;  // openWindow says there is no display
    if (request.foreignWindow != 0 && foreignWindowExists(request.foreignWindow)) return 0;
    std::fprintf(stderr, "kelvanto: no X11 window 0x%llx to draw into\n",
                 static_cast<unsigned long long>(request.foreignWindow));
    return 2;
}

}  // namespace

int runHostMode(const Options& options) {
    // Before any thread exists, so that every later one leaves the
    // signals to the watcher.
    watchEndSignals(endOnSignal, signalGraceMs);
    // A second full-screen saver while one runs leaves at once.
    if (options.mode == RunMode::Saver && !claimSaverInstance()) return 0;
    WindowRequest request = windowRequestFor(options);
    if (int status = checkForeignWindow(request)) return status;
    bool unattended = endRuleFor(options.mode) == EndRule::HostOnly;
    scriptErrorReporter = unattended ? reportScriptErrorUnattended : showScriptErrorNamingTheFile;
    prepareStartup();  // the textures are made while the window opens
    const char* error = nullptr;
    bool opened = openWindow(request, &error);
    if (!opened && request.kind == WindowKind::FullScreen) {
        // Like a device that cannot go full screen: fall back to a window.
        request.kind = WindowKind::Desktop;
        opened = openWindow(request, &error);
    }
    if (!opened) {
        std::fprintf(stderr, "kelvanto: %s\n", error);
        return 1;
    }
    StartupResult started = runStartup(startupOptionsFor(options, request));
    if (started != StartupResult::Ok) {
        std::fprintf(stderr, "kelvanto: %s\n", startupFailureText(started));
        closeWindow();
        return 1;
    }
    beginEventRule(endRuleFor(options.mode));
    HostFrameOptions frame;
    frame.followWindowSize = request.kind != WindowKind::FullScreen;
    frame.fps = options.fps;
    frame.maxFps = options.maxFps;
    frame.dumpFile = options.dumpFrameFile;
    // Displays that do not say (a virtual X server) are taken as 60 Hz.
    int refresh = displayRefreshRate();
    frame.refreshRate = refresh > 0 ? refresh : 60;
    if (!startGameThread(hostTickSteps(frame))) {
        std::fprintf(stderr, "kelvanto: cannot start the game thread\n");
        closeWindow();
        return 1;
    }
    // The pump wakes with every presented frame; the timeout only matters
    // while none are drawn.
    while (!pumpEvents(inputCheckMs)) {
    }
    stopGameThread();
    closeWindow();
    return 0;
}
