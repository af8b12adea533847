#include "settings/settings_window.h"

#include "arena/arena_mod.h"
#include "platform/settings_dialog.h"

int runSettingsWindow(const char* title) {
    // The toolkit connects before the mode list opens its own connection.
    if (!settingsDialogAvailable()) return 0;
    std::vector<DisplayModeRow> modes = listDisplayModeRows();
    SettingsWindowContent content = makeSettingsWindowContent(modes, appliedSettings, storedArenaModPath());
    // A chosen file counts once an arena text is loaded (by this load or an
    // earlier one).
    SettingsDialogResult result = showSettingsDialog(title, content, [](const std::string& path) {
        loadArenaMod(path.c_str());
        return arenaText() != nullptr;
    });
    switch (result.outcome) {
    case SettingsDialogOutcome::Unavailable:
        return 0;
    case SettingsDialogOutcome::Closed:
        return 2;
    case SettingsDialogOutcome::Cancelled:
        return 3;
    case SettingsDialogOutcome::Saved:
        break;
    }
    applySaveChoice(editedSettings, modes, result.resolutionRow, result.detailRow, result.soundRow);
    applySettings(editedSettings);
    saveSettings();
    if (result.arenaChanged) storeArenaModPath(result.arenaMod);
    return 1;
}
