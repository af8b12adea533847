#pragma once
// Where the settings window's controls sit, in client pixels, and the texts
// they show, whichever toolkit draws them.
#include <string>

namespace settingsDialogLayout {

struct Rect {
    int x, y, width, height;
};
constexpr int clientWidth = 600, clientHeight = 460;
constexpr Rect headingRect{10, 0, 380, 20};
constexpr Rect resolutionRect{400, 10, 180, 280};
constexpr Rect detailRect{10, 30, 380, 120};
constexpr Rect soundRect{10, 190, 180, 60};
constexpr Rect saveRect{230, 420, 180, 20};
constexpr Rect cancelRect{450, 420, 80, 20};
// Our own controls sit in the free space the lists leave: a caption under
// each list (its keyboard mnemonic), and the arena controls under the sound
// list.
constexpr Rect detailCaptionRect{10, 152, 380, 18};
constexpr Rect soundCaptionRect{10, 252, 180, 18};
constexpr Rect resolutionCaptionRect{400, 292, 180, 18};
constexpr Rect arenaLabelRect{10, 300, 380, 20};
constexpr Rect modButtonRect{10, 330, 180, 20};
constexpr Rect defaultRingRect{210, 330, 180, 20};
// What went wrong with a save, in the window's own words.
constexpr Rect statusRect{10, 360, 580, 50};

constexpr const char* headingText = "System Settings";
constexpr const char* saveText = "SAVE SETTINGS";
constexpr const char* cancelText = "CANCEL";
constexpr const char* modButtonText = "LOAD ARENA MOD...";
constexpr const char* defaultRingText = "DEFAULT RING";
// The file chooser behind the mod button, and its refusal.
constexpr const char* modChooserTitle = "Choose an arena mod file";
constexpr const char* modFilterName = "Kelvanto Mods (*.kvd)";
constexpr const char* modFilterPattern = "*.kvd";
constexpr const char* allFilesFilterName = "All Files (*.*)";
constexpr const char* unreadableModText = "Cannot read the arena mod file";

// The line above the arena buttons: which arena the saver builds.
inline std::string arenaLabelText(const std::string& mod) {
    return mod.empty() ? "Arena: the default ring" : "Arena: " + mod;
}

}  // namespace settingsDialogLayout
