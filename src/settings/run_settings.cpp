#include "settings/run_settings.h"

#include "settings/settings.h"

void loadSettingsForRun(const RunOverrides& overrides) {
    loadSettings();
    Settings run = appliedSettings.record;
    if (overrides.detail >= 0) run.detail = overrides.detail;
    if (overrides.width > 0 && overrides.height > 0) {
        run.width = overrides.width;
        run.height = overrides.height;
    }
    if (overrides.sound >= 0) run.soundOn = overrides.sound;
    applySettings(run);
}

StartupOptions appliedStartupOptions() {
    StartupOptions startup;
    startup.width = appliedSettings.width;
    startup.height = appliedSettings.height;
    startup.detail = FrameDetail{appliedSettings.lightCount, appliedSettings.shadowsEnabled};
    startup.soundOn = appliedSettings.soundEnabled;
    return startup;
}
