/*
 * Builds the settings and state directory paths from the XDG variables, falling back to HOME and
 * then /tmp, and creates directories on request.
 */
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string baseDirectory(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // XDG says relative values are invalid and must be ignored.
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : "/tmp") + "/" + fallback;
}

}  // namespace

std::string settingsDirectory() { return baseDirectory("XDG_CONFIG_HOME", ".config") + "/Drelix/Kelvanto"; }

std::string stateDirectory() { return baseDirectory("XDG_STATE_HOME", ".local/state") + "/kelvanto"; }

// The final check decides the result: an existing directory counts as success, and a plain file in
// its place gives false.
bool makeDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}
