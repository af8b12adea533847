#include "platform/paths.h"

// The values live in localStorage (value_store_web.cpp); these paths only
// name them.
std::string settingsDirectory() { return "/settings"; }
std::string stateDirectory() { return "/state"; }
bool makeDirectories(const std::string&) { return true; }
// The page offers its own file picker.
std::string exampleModsDirectory() { return {}; }
std::string picturesDirectory() { return {}; }  // a page writes no files of its own
std::string cacheDirectory() { return {}; }     // nor keeps any
