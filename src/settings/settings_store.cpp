/*
 * Keeps the edited settings record and stores it as six 32-bit little-endian integers under one
 * named value. Loading begins from the defaults, replaces them only when a stored value of the
 * right length is read, and then applies the result. Saving encodes the edited record as it stands
 * and leaves the applied settings alone, so a caller that wants a change to take effect must also
 * apply it.
 */
#include <cstdint>
#include <cstring>

#include "platform/value_store.h"
#include "settings/detail_levels.h"
#include "settings/settings.h"

namespace {

// The record's fields with their defaults, in stored order.
constexpr Settings defaultSettings = {
    640,  // width
    480,  // height
    32,   // bitsPerPixel
    0,    // refreshRate
    defaultDetailLevel,
    1,    // soundOn
};

constexpr const char* storedValueName = "configf";

// Each byte is widened to unsigned before its shift, so a top byte of 128 or more never lands in
// the sign bit of an int. The bytes 2C 01 00 00 give 0x2C + 0x100 = 300.
std::int32_t readLittleEndian(const unsigned char* bytes) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                     static_cast<std::uint32_t>(bytes[2]) << 16 |
                                     static_cast<std::uint32_t>(bytes[3]) << 24);
}

void writeLittleEndian(std::int32_t value, unsigned char* bytes) {
    std::uint32_t v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

Settings editedSettings = defaultSettings;
AppliedSettings appliedSettings = {defaultSettings, true, 4, true, 640, 480, 32, 0};

// Field i fills bytes 4i to 4i + 3, so the buffer needs at least 24 bytes. The order must match
// decodeSettings, or values already stored would load into the wrong fields.
void encodeSettings(const Settings& record, unsigned char* bytes) {
    const std::int32_t fields[6] = {record.width, record.height, record.bitsPerPixel,
                                    record.refreshRate, record.detail, record.soundOn};
    for (int i = 0; i < 6; ++i) writeLittleEndian(fields[i], bytes + 4 * i);
}

Settings decodeSettings(const unsigned char* bytes) {
    return Settings{readLittleEndian(bytes),      readLittleEndian(bytes + 4),  readLittleEndian(bytes + 8),
                    readLittleEndian(bytes + 12), readLittleEndian(bytes + 16), readLittleEndian(bytes + 20)};
}

void resetSettingsToDefaults() { editedSettings = defaultSettings; }

// The result tells whether a stored value was used; the defaults are applied just the same when it
// is false.
bool loadSettings() {
    resetSettingsToDefaults();
    unsigned char bytes[settingsRecordBytes];
    // Only a value of exactly the record's length means anything; any other
    // length (or none) leaves the defaults.
    bool stored = readStoredValue(storedValueName, bytes, settingsRecordBytes) == settingsRecordBytes;
    if (stored) editedSettings = decodeSettings(bytes);
    applySettings(editedSettings);
    return stored;
}

bool saveSettings() {
    unsigned char bytes[settingsRecordBytes];
    encodeSettings(editedSettings, bytes);
    return writeStoredValue(storedValueName, bytes, settingsRecordBytes);
}

std::string settingsPlace() { return storedValuePlace(storedValueName); }

void applySettings(const Settings& record) {
    appliedSettings.record = record;
    // Any nonzero value counts as sound on.
    appliedSettings.soundEnabled = record.soundOn != 0;
    // The record itself keeps the stored value; only what is drawn is clamped.
    const DetailLevel& level = detailLevels[clampDetailLevel(record.detail)];
    appliedSettings.lightCount = level.lightCount;
    appliedSettings.shadowsEnabled = level.shadows;
    appliedSettings.width = record.width;
    appliedSettings.height = record.height;
    appliedSettings.bitsPerPixel = record.bitsPerPixel;
    appliedSettings.refreshRate = record.refreshRate;
}
