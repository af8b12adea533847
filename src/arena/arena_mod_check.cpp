#include "arena/arena_mod_check.h"

#include "arena/arena_build.h"
#include "arena/arena_mod.h"
#include "arena/script_error_text.h"

namespace {

const char* checkedScriptError = nullptr;
void keepCheckedScriptError(const char* message) { checkedScriptError = message; }

}  // namespace

bool arenaModFileBuilds(const std::string& path, std::string* problem) {
    FileReadStatus status = FileReadStatus::ok;
    if (!loadArenaMod(path.c_str(), &status)) {
        if (problem) *problem = path + ": cannot read the file: " + fileReadStatusText(status);
        return false;
    }
    ScriptErrorReporter reporter = scriptErrorReporter;
    scriptErrorReporter = keepCheckedScriptError;
    checkedScriptError = nullptr;
    bool built = buildScriptWorld(arenaText());
    scriptErrorReporter = reporter;
    clearArenaWorld();
    if (!built && problem) *problem = describeScriptError(path, checkedScriptError ? checkedScriptError : "error");
    return built;
}
