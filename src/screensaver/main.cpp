#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/end_signals.h"
#include "platform/process.h"
#include "platform/settings_dialog.h"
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

// How long the settings window may take to close on a signal before the
// process is ended for it.
constexpr int configureSignalGraceMs = 250;

int runConfigure(const Options& options) {
    // Before the toolkit starts any thread of its own.
    watchEndSignals(requestSettingsDialogEnd, configureSignalGraceMs);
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
    case RunMode::Record: return runRecordTool(options);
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
    std::vector<std::string> arguments = programArguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& a : arguments) pointers.push_back(a.c_str());
    argc = static_cast<int>(pointers.size());
    Options options;
    ParseResult parsed = parseOptions(argc, pointers.data(), std::getenv("XSCREENSAVER_WINDOW"), options);
    if (!parsed.ok) {
        std::fprintf(stderr, "kelvanto: %s\n%s", parsed.error.c_str(), usageText());
        return 2;
    }
    // The Windows host opens a saver's settings by starting it bare.
    if (argc <= 1 && options.mode == RunMode::Saver && bareStartOpensSettings()) options.mode = RunMode::Configure;
    if (!applyArenaModChoice(options)) return 2;
    int status = dispatch(options);
    // A run a host ended with a signal ends by that signal, once all is
    // cleaned up.
    endByReceivedSignal();
    return status;
}
