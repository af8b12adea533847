#include "screensaver/host_modes.h"

#include <cstdio>

#include "platform/events.h"
#include "platform/process.h"
#include "platform/window.h"
#include "shell/startup.h"

namespace {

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

StartupOptions startupOptionsFor(const Options& options) {
    StartupOptions startup;
    startup.seedGiven = options.seedGiven;
    startup.seedClock = options.seed;
    startup.detail = options.detail;
    // A desktop window draws at its own size; the other modes keep the
    // stored display mode, scaled onto the window.
    if (options.mode == RunMode::Window) {
        startup.width = options.width;
        startup.height = options.height;
    }
    return startup;
}

}  // namespace

int runHostMode(const Options& options) {
    // A second full-screen saver while one runs leaves at once.
    if (options.mode == RunMode::Saver && !claimSaverInstance()) return 0;
    WindowRequest request = windowRequestFor(options);
    if (request.kind == WindowKind::Foreign && request.foreignWindow == 0) {
        std::fprintf(stderr, "kelvanto: no window to draw into\n");
        return 1;
    }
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
    StartupResult started = runStartup(startupOptionsFor(options));
    if (started != StartupResult::Ok) {
        std::fprintf(stderr, "kelvanto: %s\n", startupFailureText(started));
        closeWindow();
        return 1;
    }
    beginEventRule(endRuleFor(options.mode));
    if (!startGameThread()) {
        std::fprintf(stderr, "kelvanto: cannot start the game thread\n");
        closeWindow();
        return 1;
    }
    while (!pumpEvents(10)) {
    }
    stopGameThread();
    closeWindow();
    return 0;
}
