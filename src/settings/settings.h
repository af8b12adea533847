#pragma once
// The six user choices, stored as exactly these 24 little-endian bytes, and
// the configuration derived from them that the renderer and audio read.
#include <cstdint>
#include <string>

struct Settings {
    std::int32_t width;         // full-screen width; 0 with the other display fields: the desktop size
    std::int32_t height;
    std::int32_t bitsPerPixel;  // as the display-mode list reports it
    std::int32_t refreshRate;
    std::int32_t detail;        // a row of detailLevels (settings/detail_levels.h)
    std::int32_t soundOn;       // 0 no sound, 1 sound
};
static_assert(sizeof(Settings) == 24, "the stored record is 24 bytes");

struct AppliedSettings {
    Settings record;
    bool soundEnabled;
    int lightCount;      // 1, 2, 4 or 12
    bool shadowsEnabled;
    int width, height;   // requested display mode; the device may replace 0 x 0 by the desktop size
    int bitsPerPixel, refreshRate;
};

extern Settings editedSettings;
extern AppliedSettings appliedSettings;

constexpr int settingsRecordBytes = 24;

void resetSettingsToDefaults();
// Defaults, then the stored record if it has exactly 24 bytes; applied
// either way. True when a stored record was read.
bool loadSettings();
// Stores the edited record atomically; false when it could not be written
// (then nothing changed).
bool saveSettings();
// Where the record is kept, for messages.
std::string settingsPlace();
void applySettings(const Settings& record);

// The stored byte form: six little-endian 32-bit fields in record order.
void encodeSettings(const Settings& record, unsigned char* bytes);
Settings decodeSettings(const unsigned char* bytes);
