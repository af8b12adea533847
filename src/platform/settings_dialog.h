#pragma once
// The settings window as the desktop toolkit shows it. The content (rows,
// preselection) comes from the settings module; this only shows it and
// reports what the user did. Where the controls sit and the fixed texts
// they show: settings_dialog_layout.h.
#include <string>
#include <vector>

// What the three lists show and which row of each starts selected.
struct SettingsWindowContent {
    std::vector<std::string> resolutionRows;  // the default row, then one per mode
    int resolutionRow;
    std::vector<std::string> detailRows;
    int detailRow;
    std::vector<std::string> soundRows;
    int soundRow;
    std::string arenaMod;  // path of the arena mod in use, empty for the default ring
    std::string exampleMods;  // the installed example mods' folder (the chooser's start), or empty
};

enum class SettingsDialogOutcome {
    Saved,        // "SAVE SETTINGS", or an arena choice (which continues as a save)
    Closed,       // the window's close box
    Cancelled,    // "CANCEL"
    Unavailable,  // no display or no toolkit
};

struct SettingsDialogResult {
    SettingsDialogOutcome outcome;
    int resolutionRow, detailRow, soundRow;  // -1 for a list without a selection
    bool arenaChanged;                       // the mod button or the default-ring button was used
    std::string arenaMod;                    // the chosen mod file, empty for the default ring
};

// Connects to the display once; false when there is none (or no toolkit).
bool settingsDialogAvailable();

// Reads and compiles a chosen file as the arena mod: true when it builds,
// else false with what is wrong in `problem` (shown to the user, who may
// choose again). Only a good file continues as a save.
using ReadArenaMod = bool (*)(const std::string& path, std::string* problem);

// Stores what a save chose (the rows, and the arena choice if one was
// made); returns what went wrong, for the window to show in its own text
// area while it stays open, or an empty text once everything is stored.
using SettingsSaver = std::string (*)(const SettingsDialogResult& choice);

// The window ends with Saved only when `save` succeeded (or there is none).
SettingsDialogResult showSettingsDialog(const char* title, const SettingsWindowContent& content, ReadArenaMod readMod,
                                        SettingsSaver save);

// Asks an open settings window, from any thread, to close as its close box
// does (nothing stored). Does nothing when none is open.
void requestSettingsDialogEnd();
