#pragma once
// Whether a chosen mod file builds, before anything keeps it.
#include <string>

// Reads the file as the arena mod and builds its arena once, as a bout
// would, then clears the world again. True when it builds; else false with
// the reason in `problem`: the file's read error, or the script's message
// with its place (FILE:LINE:COLUMN, the line and a caret).
bool arenaModFileBuilds(const std::string& path, std::string* problem);
