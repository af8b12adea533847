#include "screensaver/mod_option.h"

#include <cstdio>
#include <string>

#include "arena/arena_mod.h"
#include "physics/debug_log.h"
#include "platform/file_read.h"
#include "screensaver/tools.h"

namespace {

bool isHostMode(RunMode mode) {
    return mode == RunMode::Saver || mode == RunMode::Preview || mode == RunMode::Root || mode == RunMode::Window;
}

bool buildsArenas(RunMode mode) {
    return isHostMode(mode) || mode == RunMode::Simulate || mode == RunMode::Screenshot || mode == RunMode::Frames ||
           mode == RunMode::Record;
}

// A saver that a host starts must show something: a host shows an exit
// as a crash at every activation, so the default ring stands in and the
// reason goes where a user can find it.
void logUnreadableMod(const std::string& path, FileReadStatus status) {
    std::string line = "cannot read the arena mod " + path + ": " + fileReadStatusText(status) + "; showing the default ring";
    std::fprintf(stderr, "kelvanto: %s\n", line.c_str());
    logText(line.c_str());
}

}  // namespace

bool applyArenaModChoice(const Options& options) {
    FileReadStatus status = FileReadStatus::ok;
    if (isHostMode(options.mode)) {
        // --mod replaces the stored choice for this run; either one that
        // cannot be read leaves the default ring.
        std::string path = options.modFile.empty() ? storedArenaModPath() : options.modFile;
        if (!path.empty() && !loadArenaMod(path.c_str(), &status)) logUnreadableMod(path, status);
        return true;
    }
    if (options.modFile.empty() || !buildsArenas(options.mode)) return true;
    if (loadArenaMod(options.modFile.c_str(), &status)) return true;
    reportUnreadable("mod file", options.modFile, status);
    return false;
}
