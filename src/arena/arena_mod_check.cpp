/*
 * Loads a mod file as the arena text, then builds that text once with the world in use set aside;
 * the text stays loaded even when the build fails.
 */
#include "arena/arena_mod_check.h"

#include "arena/arena_check.h"
#include "arena/arena_mod.h"
#include "arena/script_error_text.h"

bool arenaModFileBuilds(const std::string& path, std::string* problem) {
    FileReadStatus status = FileReadStatus::ok;
    if (!loadArenaMod(path.c_str(), &status)) {
        if (problem) *problem = path + ": cannot read the file: " + fileReadStatusText(status);
        return false;
    }
    ArenaCheck check = checkArenaText(arenaText());
    // The place of the error is the last compile's, this one's.
    if (!check.ok && problem) *problem = describeScriptError(path, check.error.c_str());
    return check.ok;
}
