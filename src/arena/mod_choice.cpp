/*
 * Keeps the chosen mod's path as a one-line stored value and leaves the file reading to
 * loadArenaMod; at start-up the stored path is read back and, unless empty, loaded.
 */
#include <string>

#include "arena/arena_mod.h"
#include "platform/value_store.h"
#include "settings/settings_window_seams.h"
#include "shell/arena_seam.h"

namespace {

constexpr const char* modPathValue = "modfile";
constexpr int maxModPathBytes = 4096;

}  // namespace

bool useArenaModFile(const std::string& path, FileReadStatus* status) { return loadArenaMod(path.c_str(), status); }

bool loadArenaModFile(const char* path) { return loadArenaMod(path); }

void loadStoredArenaMod() {
    std::string path = storedArenaModPath();
    if (!path.empty()) loadArenaMod(path.c_str());
}

std::string storedArenaModPath() {
    char buffer[maxModPathBytes];
    int length = readStoredValue(modPathValue, buffer, maxModPathBytes);
    // A length of exactly 4096 still passes: the string is built from an explicit length, so the
    // buffer needs no terminating zero.
    if (length < 0 || length > maxModPathBytes) return {};
    std::string path(buffer, static_cast<size_t>(length));
    // One line of text; the line end is not part of the path.
    size_t end = path.find_first_of("\r\n");
    if (end != std::string::npos) path.resize(end);
    return path;
}

bool storeArenaModPath(const std::string& path) {
    std::string line = path.empty() ? path : path + "\n";
    return writeStoredValue(modPathValue, line.data(), static_cast<int>(line.size()));
}

std::string storedArenaModPathPlace() { return storedValuePlace(modPathValue); }

bool readArenaModForSettings(const std::string& path) {
    // A failed read keeps the earlier text, so the result tells whether some text is loaded, not
    // whether this path was read.
    loadArenaMod(path.c_str());
    return arenaText() != nullptr;
}
