#include <cstdio>
#include <cstdlib>

#include "platform/process.h"
#include "screensaver/command_line.h"
#include "screensaver/host_modes.h"
#include "screensaver/idle_watch.h"
#include "screensaver/mod_option.h"
#include "screensaver/tools.h"
#include "settings/settings.h"
#include "settings/settings_window.h"

#ifndef KELVANTO_VERSION
#define KELVANTO_VERSION "unknown"
#endif

namespace {

int runConfigure(const Options& options) {
    setSettingsDialogOwner(options.ownerWindow);
    loadSettings();
    int outcome = runSettingsWindow(settingsWindowTitle);
    if (outcome == 0) {
        std::fprintf(stderr, "kelvanto: the settings window needs a display\n");
        return 1;
    }
    return 0;
}

int dispatch(const Options& options) {
    switch (options.mode) {
    case RunMode::Saver:
    case RunMode::Preview:
    case RunMode::Root:
    case RunMode::Window: return runHostMode(options);
    case RunMode::IdleWatch: return runIdleWatch(options);
    case RunMode::Configure: return runConfigure(options);
    case RunMode::ChangePassword: return 0;
    case RunMode::Simulate: return runSimulateTool(options);
    case RunMode::Screenshot: return runScreenshotTool(options);
    case RunMode::Frames: return runFramesTool(options);
    case RunMode::RenderMusic: return runRenderMusicTool(options);
    case RunMode::CheckArena: return runCheckArenaTool(options);
    case RunMode::DumpTextures: return runDumpTexturesTool(options);
    case RunMode::DumpEffects: return runDumpEffectsTool(options);
    case RunMode::Version: std::printf("kelvanto %s\n", KELVANTO_VERSION); return 0;
    case RunMode::Help: std::fputs(usageText(), stdout); return 0;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    prepareProcess();
    Options options;
    ParseResult parsed = parseOptions(argc, argv, std::getenv("XSCREENSAVER_WINDOW"), options);
    if (!parsed.ok) {
        std::fprintf(stderr, "kelvanto: %s\n%s", parsed.error.c_str(), usageText());
        return 2;
    }
    // The Windows host opens a saver's settings by starting it bare.
    if (argc <= 1 && options.mode == RunMode::Saver && bareStartOpensSettings()) options.mode = RunMode::Configure;
    if (!applyArenaModChoice(options)) return 2;
    return dispatch(options);
}
