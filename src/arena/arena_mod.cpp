#include "arena/arena_mod.h"

#include <cstring>
#include <vector>

#include "platform/value_store.h"

namespace {

char modBuffer[modBufferSize];
const char* loadedText = nullptr;
std::string loadedPath;

constexpr const char* modPathValue = "modfile";
constexpr int maxModPathBytes = 4096;

}  // namespace

// Read into a buffer of its own first, so that a file that fails half way
// (an I/O error) leaves the earlier text whole. A longer file is cut at the
// limit, like any other text: that is not a failure.
bool loadArenaMod(const char* path, FileReadStatus* status) {
    std::vector<unsigned char> bytes;
    FileReadStatus read = readRegularFile(path, maxModTextBytes, bytes);
    if (status) *status = read;
    if (read != FileReadStatus::ok && read != FileReadStatus::tooLarge) return false;
    if (!bytes.empty()) std::memcpy(modBuffer, bytes.data(), bytes.size());
    modBuffer[bytes.size()] = 0;
    loadedPath = path;
    loadedText = modBuffer;
    return true;
}

const char* arenaText() { return loadedText; }

void forgetArenaMod() {
    loadedText = nullptr;
    loadedPath.clear();
}

const std::string& arenaModPath() { return loadedPath; }

bool arenaModInUse() { return loadedText != nullptr; }

void loadStoredArenaMod() {
    std::string path = storedArenaModPath();
    if (!path.empty()) loadArenaMod(path.c_str());
}

std::string storedArenaModPath() {
    char buffer[maxModPathBytes];
    int length = readStoredValue(modPathValue, buffer, maxModPathBytes);
    if (length < 0 || length > maxModPathBytes) return {};
    std::string path(buffer, static_cast<size_t>(length));
    // One line of text; the line end is not part of the path.
    size_t end = path.find_first_of("\r\n");
    if (end != std::string::npos) path.resize(end);
    return path;
}

std::string storedArenaModPathPlace() { return storedValuePlace(modPathValue); }

bool storeArenaModPath(const std::string& path) {
    std::string line = path.empty() ? path : path + "\n";
    return writeStoredValue(modPathValue, line.data(), static_cast<int>(line.size()));
}
