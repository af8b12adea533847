#include "settings/settings.h"

// The settings store is not built yet: defaults, applied, never stored.
Settings editedSettings = {640, 480, 32, 0, 2, 1};
AppliedSettings appliedSettings = {{640, 480, 32, 0, 2, 1}, true, 4, true, 640, 480, 32, 0};

void resetSettingsToDefaults() { editedSettings = Settings{640, 480, 32, 0, 2, 1}; }
void loadSettings() { resetSettingsToDefaults(); applySettings(editedSettings); }
void saveSettings() {}
void applySettings(const Settings& record) { appliedSettings.record = record; }
