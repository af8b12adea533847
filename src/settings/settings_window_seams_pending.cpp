#include "settings/settings_window_seams.h"

// Waits for the arena mod loader.
bool readArenaModForSettings(const std::string&) { return false; }
std::string storedArenaModPath() { return {}; }
bool storeArenaModPath(const std::string&) { return false; }
