#include "screensaver/mod_option.h"

#include <cstdio>

#include "arena/arena_mod.h"

namespace {

bool isHostMode(RunMode mode) {
    return mode == RunMode::Saver || mode == RunMode::Preview || mode == RunMode::Root || mode == RunMode::Window;
}

bool buildsArenas(RunMode mode) {
    return isHostMode(mode) || mode == RunMode::Simulate || mode == RunMode::Screenshot || mode == RunMode::Frames;
}

}  // namespace

bool applyArenaModChoice(const Options& options) {
    // A stored choice whose file has gone missing leaves the default ring.
    if (isHostMode(options.mode)) loadStoredArenaMod();
    if (options.modFile.empty() || !buildsArenas(options.mode)) return true;
    if (useArenaModFile(options.modFile)) return true;
    std::fprintf(stderr, "kelvanto: cannot read mod file %s\n", options.modFile.c_str());
    return false;
}
