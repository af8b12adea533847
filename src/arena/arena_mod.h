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
// Drops the loaded text: later builds use the default ring again. A run
// never does this itself; tests use it to start from a fresh process's state.
void forgetArenaMod();
// The path the loaded text came from, as it was given.
const std::string& arenaModPath();
// Whether a mod's arena replaces the default ring (a text is loaded).
bool arenaModInUse();

// Start-up: loads the mod whose path the settings window stored, if any.
// A stored file that has gone missing leaves the default ring.
void loadStoredArenaMod();

// The path stored beside the settings as the value "modfile" (one line),
// empty for the default ring.
std::string storedArenaModPath();
bool storeArenaModPath(const std::string& path);
// Where that value is kept, for messages.
std::string storedArenaModPathPlace();
