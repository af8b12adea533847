#include "settings/settings_window.h"

#include <cstdio>

#include "arena/arena_mod.h"
#include "arena/arena_mod_check.h"
#include "platform/paths.h"
#include "platform/settings_dialog.h"

namespace {

// The modes the open window lists; its save reads the chosen row from them.
std::vector<DisplayModeRow> listedModes;

// A save that fails keeps the window open with the reason, so the choice
// is not lost without a word; a retry stores everything again.
std::string storeChoice(const SettingsDialogResult& choice) {
    applySaveChoice(editedSettings, listedModes, choice.resolutionRow, choice.detailRow, choice.soundRow);
    applySettings(editedSettings);
    std::string failure;
    if (!saveSettings()) failure = "Cannot save the settings: " + settingsPlace() + " cannot be written.";
    else if (choice.arenaChanged && !storeArenaModPath(choice.arenaMod))
        failure = "Cannot store the arena choice: " + storedArenaModPathPlace() + " cannot be written.";
    if (!failure.empty()) std::fprintf(stderr, "kelvanto: %s\n", failure.c_str());
    return failure;
}

}  // namespace

int runSettingsWindow(const char* title) {
    // The toolkit connects before the mode list opens its own connection.
    if (!settingsDialogAvailable()) return 0;
    listedModes = listDisplayModeRows();
    SettingsWindowContent content = makeSettingsWindowContent(listedModes, appliedSettings, storedArenaModPath());
    content.exampleMods = exampleModsDirectory();
    // A chosen file is built once first: one that cannot build is refused
    // with its error, and never stored to fail at every bout.
    SettingsDialogResult result = showSettingsDialog(title, content, arenaModFileBuilds, storeChoice);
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
    return 1;
}
