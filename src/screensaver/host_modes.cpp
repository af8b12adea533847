#include "screensaver/host_modes.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "arena/arena_build.h"
#include "arena/arena_mod.h"
#include "arena/script_error_text.h"
#include "physics/debug_log.h"
#include "platform/clock.h"
#include "platform/end_signals.h"
#include "platform/events.h"
#include "platform/process.h"
#include "platform/window.h"
#include "screensaver/host_frame.h"
#include "screensaver/screenshot_key.h"
#include "settings/run_settings.h"
#include "settings/settings.h"
#include "settings/settings_window.h"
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
// stderr and the log, and shows in a corner of the empty world, so the
// user sees why there is no arena.
void reportScriptErrorUnattended(const char* message) {
    std::string described = describeScriptError(arenaModPath(), message);
    std::string place = described.substr(0, described.find('\n'));
    std::fprintf(stderr, "kelvanto: Error in MOD file: %s\n", described.c_str());
    logText(("Error in MOD file: " + place).c_str());
    setHostNotice(place);
}

void endOnSignal() {
    requestEventLoopEnd();
    wakeSleepers();
}

// Whether the stored display mode is one the display lists, exactly as the
// settings window finds it. When it is not (the first run's 640 x 480,
// a monitor changed since), the window shows "DEFAULT RESOLUTION ***" as
// the choice, so the saver takes the desktop's size as that row does.
bool storedModeListed() { return preselectedResolutionRow(listDisplayModeRows(), appliedSettings) != 0; }

StartupOptions startupOptionsFor(const Options& options, const WindowRequest& request) {
    RunOverrides overrides;
    overrides.detail = options.detail;
    overrides.sound = options.sound;
    // Windows that follow their size draw at it from the first frame; full
    // screen keeps the stored display mode, fitted onto the display.
    if (request.kind == WindowKind::Desktop || request.kind == WindowKind::Foreign)
        windowSize(&overrides.width, &overrides.height);
    loadSettingsForRun(overrides);
    StartupOptions startup = appliedStartupOptions();
    startup.seedGiven = options.seedGiven;
    startup.seedClock = options.seed;
    if (request.kind == WindowKind::FullScreen && !storedModeListed()) startup.width = startup.height = 0;
    startup.shareSoundtrack = true;
    return startup;
}

// 2 when the window to draw into is not there (a bad id), else 0.
int checkForeignWindow(const WindowRequest& request) {
    if (request.kind != WindowKind::Foreign) return 0;
    if (!canLookUpWindows()) return 0;  // openWindow says there is no display
    if (request.foreignWindow != 0 && foreignWindowExists(request.foreignWindow)) return 0;
    std::fprintf(stderr, "kelvanto: no such window 0x%llx to draw into\n",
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
    // A box where someone can answer it: the compiler's message, the line
    // and a caret, also on stderr.
    scriptErrorReporter = unattended ? reportScriptErrorUnattended : showScriptErrorBox;
    prepareWindowEnvironment(request);  // before the preparation thread reads it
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
        awaitPreparation();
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
        // F12 in the desktop window: the game thread copies its next frame,
        // and this thread writes it, so the show never waits on the disk.
        if (takeScreenshotKeyPresses() > 0) requestScreenshot();
        saveCapturedScreenshot();
    }
    stopGameThread();
    saveCapturedScreenshot();  // one copied just before the end is still kept
    closeWindow();
    return 0;
}
