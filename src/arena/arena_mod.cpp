#include "arena/arena_mod.h"

#include <cstdio>
#include <cstring>

namespace {

char modBuffer[modBufferSize];
char loadBuffer[modBufferSize];
const char* loadedText = nullptr;
char loadedPath[4096];

}  // namespace

// Read into a buffer of its own first, so that a file that fails half way
// (a directory, an I/O error) leaves the earlier text whole.
bool loadArenaMod(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    size_t got = std::fread(loadBuffer, 1, maxModTextBytes, file);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return false;
    std::memcpy(modBuffer, loadBuffer, got);
    modBuffer[got] = 0;
    loadedText = modBuffer;
    std::snprintf(loadedPath, sizeof loadedPath, "%s", path);
    return true;
}

const char* arenaText() { return loadedText; }

const char* arenaModFileName() { return loadedPath; }
