/*
 * Runs the requested number of ticks and writes the result to a JSON file or standard output. The
 * output opens before the mod loads, so an unwritable path returns 1 before an unreadable mod can
 * return 2. Lost output also returns 1, in place of the simulation's own exit code.
 */
#include <cstdio>

#include "arena/arena_mod.h"
#include "platform/clock.h"
#include "platform/terminal.h"
#include "screensaver/progress_bar.h"
#include "screensaver/simulation_run.h"
#include "screensaver/tools.h"

namespace {

// At file scope because the callback receives only the tick count, with no argument to carry the
// bar.
ProgressBar progress;

void showProgress(long long done) { advanceProgress(progress, done); }

}  // namespace

int runSimulateTool(const Options& options) {
    FILE* out = stdout;
    if (!options.jsonFile.empty()) {
        out = openFileForWriting(options.jsonFile.c_str());
        if (!out) {
            std::fprintf(stderr, "kelvanto: cannot write %s\n", options.jsonFile.c_str());
            return 1;
        }
    }
    FileReadStatus modStatus = FileReadStatus::ok;
    if (!options.modFile.empty() && !loadArenaMod(options.modFile.c_str(), &modStatus)) {
        reportUnreadable("mod file", options.modFile, modStatus);
        return 2;
    }
    unsigned clock = options.seedGiven ? options.seed : millisecondClock();
    // Bout lines on the terminal show the progress themselves, and a bar
    // between them would break them up.
    if (!(out == stdout && stdoutIsTerminal())) beginProgress(progress, options.ticks);
    int exitCode = runSimulation(out, clock, options.ticks, progress.shown ? showProgress : nullptr);
    endProgress(progress);
    if (!finishOutput(out, options.jsonFile.empty() ? "standard output" : options.jsonFile)) return 1;
    return exitCode;
}
