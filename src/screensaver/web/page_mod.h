#pragma once
// The page's arena mod: the browser keeps the text itself (localStorage)
// beside the stored path, since a chosen file cannot be opened again on a
// later visit. The text is written to the path in the in-memory file
// system, where the arena loader reads it.
#include <string>

// Keeps `text` as the mod named `name` and loads it for the next bouts.
bool adoptPageMod(const char* name, const std::string& text);
// The default ring from the next visit on.
bool forgetPageMod();
// Start-up: the stored mod back into the file system, then loaded.
void restorePageMod();
