#include "screensaver/mod_option.h"

#include <cstdio>

#include "arena/arena_mod.h"
#include "screensaver/tools.h"

namespace {

bool isHostMode(RunMode mode) {
    return mode == RunMode::Saver || mode == RunMode::Preview || mode == RunMode::Root || mode == RunMode::Window;
}

bool buildsArenas(RunMode mode) {
    return isHostMode(mode) || mode == RunMode::Simulate || mode == RunMode::Screenshot || mode == RunMode::Frames ||
           mode == RunMode::Record;
}

}  // namespace

bool applyArenaModChoice(const Options& options) {
    // A stored choice whose file has gone missing leaves the default ring.
    if (isHostMode(options.mode)) loadStoredArenaMod();
    if (options.modFile.empty() || !buildsArenas(options.mode)) return true;
    FileReadStatus status = FileReadStatus::ok;
    if (loadArenaMod(options.modFile.c_str(), &status)) return true;
    reportUnreadable("mod file", options.modFile, status);
    return false;
}
