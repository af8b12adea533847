/*
 * Writes an arena text under /mods so that the arena loader can read it by path. Trying an arena
 * stops there; keeping it also stores the text and path, from which start-up rewrites the file and
 * loads it.
 */
#include "screensaver/web/page_mod.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "arena/arena_mod.h"
#include "platform/value_store.h"

namespace {

constexpr const char* modTextValue = "modtext";
constexpr const char* modFolder = "/mods";

bool writeFile(const std::string& path, const std::string& text) {
    mkdir(modFolder, 0755);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing comes first in the test, so the file is closed even after a short write.
    return std::fclose(file) == 0 && ok;
}

// Only the file's own name: no folders of the user's machine reach the page.
std::string pathFor(const char* name) {
    std::string base = name;
    // Both separators count: "C:\maps\ring.kvd" gives "/mods/ring.kvd", while "maps/" leaves
    // nothing and gives "/mods/mod.kvd".
    std::size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos) base = base.substr(slash + 1);
    if (base.empty() || base == "." || base == "..") base = "mod.kvd";
    return std::string(modFolder) + "/" + base;
}

}  // namespace

bool usePageArena(const char* name, const std::string& text) {
    std::string path = pathFor(name);
    return writeFile(path, text) && loadArenaMod(path.c_str());
}

bool adoptPageMod(const char* name, const std::string& text) {
    if (!usePageArena(name, text)) return false;
    // The text goes first: if storing it fails, the path is not stored.
    return writeStoredValue(modTextValue, text.data(), static_cast<int>(text.size())) &&
           storeArenaModPath(pathFor(name));
}

// An empty path alone makes restorePageMod return early, even if clearing the text fails.
bool forgetPageMod() { return storeArenaModPath("") && writeStoredValue(modTextValue, "", 0); }

void usePageDefaultRing() { forgetArenaMod(); }

std::string pageArenaName() {
    if (!arenaText()) return {};
    const std::string& path = arenaModPath();
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void restorePageMod() {
    std::string path = storedArenaModPath();
    if (path.empty()) return;
    std::vector<char> text(modBufferSize);
    int length = readStoredValue(modTextValue, text.data(), maxModTextBytes);
    // A negative length must stop here, since the cast below would make it huge.
    if (length < 0 || length > maxModTextBytes) return;
    if (writeFile(path, std::string(text.data(), static_cast<std::size_t>(length)))) loadStoredArenaMod();
}
