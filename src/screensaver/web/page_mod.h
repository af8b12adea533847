#pragma once
// The page's arena mod: the browser keeps the text itself (localStorage)
// beside the stored path, since a chosen file cannot be opened again on a
// later visit. The text is written to the path in the in-memory file
// system, where the arena loader reads it.
#include <string>

// `text` as the arena named `name` of the next bouts of this visit only.
bool usePageArena(const char* name, const std::string& text);
// Keeps `text` as the mod named `name` and loads it for the next bouts.
bool adoptPageMod(const char* name, const std::string& text);
// The default ring from the next visit on (this visit's arena stays).
bool forgetPageMod();
// The default ring for the next bouts of this visit (nothing stored).
void usePageDefaultRing();
// The name of the arena the next bouts build, empty for the default ring.
std::string pageArenaName();
// Start-up: the stored mod back into the file system, then loaded.
void restorePageMod();
