#pragma once
// Arena mod files: one script text, loaded once and built at every later
// arena build of the process.
#include <string>

#include "platform/file_read.h"

constexpr int modBufferSize = 65536;  // the text and its terminating zero
constexpr int maxModTextBytes = modBufferSize - 1;

// Reads at most 65,535 bytes of the file as the arena text; the text ends
// at the first zero byte. False, with nothing changed (an earlier text
// stays loaded), when the file cannot be opened or read or is not a regular
// file; status, when given, says why.
bool loadArenaMod(const char* path, FileReadStatus* status = nullptr);
// The loaded text, or null before the first successful load.
const char* arenaText();
// The path the loaded text came from, as it was given.
const std::string& arenaModPath();

// The mod of this run, given with --mod: loaded now, and used by every
// arena build after. False when the file cannot be read.
bool useArenaModFile(const std::string& path, FileReadStatus* status = nullptr);
// Start-up: loads the mod whose path the settings window stored, if any.
// A stored file that has gone missing leaves the default ring.
void loadStoredArenaMod();

// The path stored beside the settings as the value "modfile" (one line),
// empty for the default ring.
std::string storedArenaModPath();
bool storeArenaModPath(const std::string& path);
// Where that value is kept, for messages.
std::string storedArenaModPathPlace();
