#pragma once
// Per-user locations, following the XDG base-directory rules.
#include <string>

// $XDG_CONFIG_HOME/Drelix/Kelvanto (default ~/.config/Drelix/Kelvanto).
// Empty when the user has no home directory to default to: then nothing
// is read or stored.
std::string settingsDirectory();
// $XDG_STATE_HOME/kelvanto (default ~/.local/state/kelvanto); empty as
// above.
std::string stateDirectory();
// $XDG_CACHE_HOME/kelvanto (default ~/.cache/kelvanto): what the program
// keeps only to start faster, and can always make again. Empty where there
// is no such place (no home, the web, Windows).
std::string cacheDirectory();
// Where the user keeps pictures: $XDG_PICTURES_DIR, else its entry in
// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Pictures (the Pictures known
// folder on Windows). Empty where there is none (no home, the web).
std::string picturesDirectory();
// Creates the directory and its missing parents, private to the user;
// true when it exists afterwards.
bool makeDirectories(const std::string& path);
// The example arena mods installed with the program (share/kelvanto/mods
// beside its bin/ folder; mods\ beside the program on Windows), or empty
// when there are none.
std::string exampleModsDirectory();
