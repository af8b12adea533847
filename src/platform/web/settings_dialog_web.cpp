#include "platform/settings_dialog.h"

// The page has its own settings panel (web/index.html), which writes the
// same stored record; there is no toolkit window to open.
bool settingsDialogAvailable() { return false; }

void requestSettingsDialogEnd() {}

SettingsDialogResult showSettingsDialog(const char*, const SettingsWindowContent&, ReadArenaMod, SettingsSaver) {
    return SettingsDialogResult{SettingsDialogOutcome::Unavailable, -1, -1, -1, false, {}};
}
