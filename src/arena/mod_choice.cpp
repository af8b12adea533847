#include <string>

#include "arena/arena_build.h"
#include "arena/arena_mod.h"
#include "arena/script_error_text.h"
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

namespace {

const char* checkedScriptError = nullptr;
void keepCheckedScriptError(const char* message) { checkedScriptError = message; }

}  // namespace

bool readArenaModForSettings(const std::string& path, std::string* problem) {
    FileReadStatus status = FileReadStatus::ok;
    if (!loadArenaMod(path.c_str(), &status)) {
        if (problem) *problem = path + ": cannot read the file: " + fileReadStatusText(status);
        return false;
    }
    // Built once here, as a bout would build it, so a file that cannot
    // build is refused now and not stored to fail at every bout.
    ScriptErrorReporter reporter = scriptErrorReporter;
    scriptErrorReporter = keepCheckedScriptError;
    checkedScriptError = nullptr;
    bool built = buildScriptWorld(arenaText());
    scriptErrorReporter = reporter;
    clearArenaWorld();
    if (!built && problem) *problem = describeScriptError(path, checkedScriptError ? checkedScriptError : "error");
    return built;
}
