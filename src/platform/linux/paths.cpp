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

bool makeDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

std::string exampleModsDirectory() {
    std::error_code error;
    // Relative to the binary, so any install prefix finds its own.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    std::filesystem::path mods = program.parent_path().parent_path() / "share" / "kelvanto" / "mods";
    return std::filesystem::is_directory(mods, error) ? mods.string() : std::string();
}
