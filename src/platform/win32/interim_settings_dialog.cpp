// Until the native settings window is in, /c says it has none.
#include "platform/settings_dialog.h"

bool settingsDialogAvailable() { return false; }

SettingsDialogResult showSettingsDialog(const char*, const SettingsWindowContent&, bool (*)(const std::string&)) {
    return SettingsDialogResult{SettingsDialogOutcome::Unavailable, -1, -1, -1, false, {}};
}
