#include "platform/value_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_read.h"
#include "platform/paths.h"
#include "platform/posix/fd_io.h"

namespace {

// Empty when there is no settings directory: nothing is read or written.
std::string valuePath(const char* name) {
    std::string directory = settingsDirectory();
    return directory.empty() ? directory : directory + "/" + name;
}

std::string executableOf(const std::string& pid) {
    char target[PATH_MAX];
    ssize_t n = readlink(("/proc/" + pid + "/exe").c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

// A save may still be under way in another of our processes: its
// temporary stays. A PID that is gone, or now names some other program,
// left its temporary behind when it was killed between write and rename.
bool savingProcessAlive(const std::string& pid) {
    if (pid == std::to_string(getpid())) return true;
    pid_t id = static_cast<pid_t>(std::stol(pid));
    if (kill(id, 0) != 0 && errno == ESRCH) return false;
    std::string theirs = executableOf(pid);
    return theirs.empty() || theirs == executableOf("self");
}

// Removes NAME.tmp-PID files of saves that can no longer finish. Only names
// of exactly that form are touched.
void removeStaleTemporaries(const std::string& directory, const char* name) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return;
    std::string prefix = std::string(name) + ".tmp-";
    while (dirent* entry = readdir(dir)) {
        std::string file = entry->d_name;
        if (file.compare(0, prefix.size(), prefix) != 0) continue;
        std::string pid = file.substr(prefix.size());
        if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (!savingProcessAlive(pid)) unlink((directory + "/" + file).c_str());
    }
    closedir(dir);
}

}  // namespace

// A value that is a FIFO, device or directory, or cannot be read, counts as
// missing: the caller's defaults stand.
int readStoredValue(const char* name, void* buffer, int capacity) {
    if (capacity < 0) return -1;
    // One byte more than fits, so a longer value is recognised as such.
    std::vector<unsigned char> bytes;
    std::string path = valuePath(name);
    if (path.empty()) return -1;
    FileReadStatus status = readRegularFile(path.c_str(), static_cast<size_t>(capacity) + 1, bytes);
    if (status != FileReadStatus::ok && status != FileReadStatus::tooLarge) return -1;
    int length = static_cast<int>(bytes.size());
    if (length <= capacity && length > 0) std::memcpy(buffer, bytes.data(), bytes.size());
    return length;
}

std::string storedValuePlace(const char* name) {
    std::string path = valuePath(name);
    return path.empty() ? std::string(name) + " (there is no home directory)" : path;
}

bool writeStoredValue(const char* name, const void* bytes, int length) {
    std::string directory = settingsDirectory();
    if (!makeDirectories(directory)) return false;
    removeStaleTemporaries(directory, name);
    std::string finalPath = valuePath(name);
    std::string tempPath = finalPath + ".tmp-" + std::to_string(getpid());
    // The name is ours alone while we live; whatever stands there (a stale
    // temporary, a planted link) goes, and the file is made new, so no link
    // is followed and no other file is truncated.
    unlink(tempPath.c_str());
    int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes, static_cast<std::size_t>(length)) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    // rename replaces the old file in one step, so readers see old or new.
    if (ok) ok = std::rename(tempPath.c_str(), finalPath.c_str()) == 0;
    if (!ok) unlink(tempPath.c_str());
    return ok;
}
