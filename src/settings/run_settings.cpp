#include "settings/run_settings.h"

#include <cstdio>

#include "physics/debug_log.h"
#include "render/device.h"
#include "settings/settings.h"

namespace {

// A stored mode no display could show (a 1 x 1 back buffer, or 16384 x
// 16384 that takes gigabytes and seconds to open) gives way to the default
// resolution. Only a mode somebody stored is worth a word: the first run's
// default 640 x 480 on a smaller screen just gives way.
void replaceUnshowableDisplayMode(bool stored) {
    int width = appliedSettings.width, height = appliedSettings.height;
    if (width == 0 && height == 0) return;
    DisplayModeBounds bounds = primaryDisplayModeBounds();
    if (displayModeWithin(bounds, width, height)) return;
    appliedSettings.width = appliedSettings.height = 0;
    if (!stored) return;
    char line[192];
    std::snprintf(line, sizeof line,
                  "the stored display mode %dx%d is not within %dx%d to %dx%d: the default resolution is used", width,
                  height, bounds.minWidth, bounds.minHeight, bounds.maxWidth, bounds.maxHeight);
    std::fprintf(stderr, "kelvanto: %s\n", line);
    logText(line);
}

}  // namespace

void loadSettingsForRun(const RunOverrides& overrides) {
    bool stored = loadSettings();
    Settings run = appliedSettings.record;
    if (overrides.detail >= 0) run.detail = overrides.detail;
    bool sizeGiven = overrides.width > 0 && overrides.height > 0;
    if (sizeGiven) {
        run.width = overrides.width;
        run.height = overrides.height;
    }
    if (overrides.sound >= 0) run.soundOn = overrides.sound;
    applySettings(run);
    // A size given for this run stands in for the stored mode.
    if (!sizeGiven) replaceUnshowableDisplayMode(stored);
}

StartupOptions appliedStartupOptions() {
    StartupOptions startup;
    startup.width = appliedSettings.width;
    startup.height = appliedSettings.height;
    startup.detail = FrameDetail{appliedSettings.lightCount, appliedSettings.shadowsEnabled};
    startup.soundOn = appliedSettings.soundEnabled;
    return startup;
}
