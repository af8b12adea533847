#include "platform/paths.h"

#include "platform/file_read.h"
#include "platform/user_dirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// $HOME, else the passwd entry's. Never a shared directory such as /tmp:
// whoever can write there could plant the mod path we read or a link for
// the log we write.
std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(stderr, "kelvanto: no home directory (HOME is not set and the user has no passwd entry): "
                             "settings are the defaults and nothing is stored\n");
    }
    return {};
}

std::string baseDirectory(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // XDG says relative values are invalid and must be ignored.
    if (value && value[0] == '/') return value;
    std::string home = homeDirectory();
    return home.empty() ? home : home + "/" + fallback;
}

std::string below(const std::string& base, const char* name) { return base.empty() ? base : base + name; }

}  // namespace

std::string settingsDirectory() { return below(baseDirectory("XDG_CONFIG_HOME", ".config"), "/Drelix/Kelvanto"); }

std::string stateDirectory() { return below(baseDirectory("XDG_STATE_HOME", ".local/state"), "/kelvanto"); }

std::string cacheDirectory() { return below(baseDirectory("XDG_CACHE_HOME", ".cache"), "/kelvanto"); }

std::string picturesDirectory() {
    const char* value = std::getenv("XDG_PICTURES_DIR");
    if (value && value[0] == '/') return value;
    std::string home = homeDirectory();
    std::string config = baseDirectory("XDG_CONFIG_HOME", ".config");
    if (!config.empty()) {
        std::vector<unsigned char> bytes;
        // Far larger than any real one; a bigger file is not one.
        if (readRegularFile((config + "/user-dirs.dirs").c_str(), 64 * 1024, bytes) == FileReadStatus::ok) {
            std::string directory =
                userDirectoryFromConfig(std::string(bytes.begin(), bytes.end()), "XDG_PICTURES_DIR", home);
            if (!directory.empty()) return directory;
        }
    }
    return home.empty() ? home : home + "/Pictures";
}

// Each missing level is made 0700, as the XDG rules ask.
bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    for (std::size_t cut = path.find('/', 1);; cut = path.find('/', cut + 1)) {
        std::string level = path.substr(0, cut);
        if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (cut == std::string::npos) break;
    }
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string exampleModsDirectory() {
    std::error_code error;
    // Relative to the binary, so any install prefix finds its own.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    std::filesystem::path mods = program.parent_path().parent_path() / "share" / "kelvanto" / "mods";
    return std::filesystem::is_directory(mods, error) ? mods.string() : std::string();
}
