#include "settings/settings_window_seams.h"

// Waits for the device's mode list and the arena mod loader.
std::vector<DisplayModeRow> listDisplayModeRows() { return {}; }
bool readArenaModForSettings(const std::string&) { return false; }
std::string storedArenaModPath() { return {}; }
bool storeArenaModPath(const std::string&) { return false; }
