#pragma once
// What the settings window needs from the device and the arena modules.
#include <string>
#include <vector>

#include "settings/settings_window.h"

std::vector<DisplayModeRow> listDisplayModeRows();
// Reads the file as the arena mod and builds it once: true when it builds,
// else false with the reason (the compiler's message with its place).
bool readArenaModForSettings(const std::string& path, std::string* problem);
// The stored mod path (empty: the default ring) and its store.
std::string storedArenaModPath();
bool storeArenaModPath(const std::string& path);
