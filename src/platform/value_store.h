#pragma once
// Small named values of the per-user settings, one stored item per value,
// named like the value: a file under settingsDirectory(), or a value of the
// user's registry key Software\Drelix\Kelvanto.
#include <string>

// Reads the value into `buffer`; returns its stored length, or some number
// above `capacity` for a longer value (then nothing is copied), or -1 when
// it does not exist.
int readStoredValue(const char* name, void* buffer, int capacity);
// Replaces the value atomically: a crash leaves the old or the new bytes,
// never a mixture. False when it could not be written.
bool writeStoredValue(const char* name, const void* bytes, int length);
// Where the value is kept, for messages: its file, or its registry value.
std::string storedValuePlace(const char* name);
