#pragma once
// What the settings window needs from the device and the arena modules.
#include <string>
#include <vector>

#include "settings/settings_window.h"

std::vector<DisplayModeRow> listDisplayModeRows();
// Reads the file as the arena mod; true when an arena text is loaded
// afterwards (by this load or an earlier one).
bool readArenaModForSettings(const std::string& path);
// The stored mod path (empty: the default ring) and its store.
std::string storedArenaModPath();
bool storeArenaModPath(const std::string& path);
std::string storedArenaModPathPlace();
