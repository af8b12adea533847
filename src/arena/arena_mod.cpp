#include "arena/arena_mod.h"

#include <cstring>
#include <vector>

namespace {

char modBuffer[modBufferSize];
const char* loadedText = nullptr;
std::string loadedPath;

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
