#include "settings/settings_window.h"

#include "arena/arena_mod.h"
#include "arena/arena_mod_check.h"
#include "platform/paths.h"
#include "platform/settings_dialog.h"

int runSettingsWindow(const char* title) {
    // The toolkit connects before the mode list opens its own connection.
    if (!settingsDialogAvailable()) return 0;
    std::vector<DisplayModeRow> modes = listDisplayModeRows();
    SettingsWindowContent content = makeSettingsWindowContent(modes, appliedSettings, storedArenaModPath());
    content.exampleMods = exampleModsDirectory();
    // A chosen file is built once first: one that cannot build is refused
    // with its error, and never stored to fail at every bout.
    SettingsDialogResult result = showSettingsDialog(title, content, arenaModFileBuilds);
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
