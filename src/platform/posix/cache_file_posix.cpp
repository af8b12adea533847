#include "platform/cache_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/paths.h"
#include "platform/posix/fd_io.h"

namespace {

// A write that ended with its process leaves its temporary file behind;
// the next store removes those older than this (a live writer's is seconds old).
constexpr time_t leftoverSeconds = 3600;

// The folder, opened without following a link at its last step, when it
// is the user's and nobody else may add or rename files in it.
int openOwnDirectory(const std::string& path) {
    int dir = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return -1;
    struct stat info{};
    if (fstat(dir, &info) != 0 || info.st_uid != geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        close(dir);
        return -1;
    }
    return dir;
}

bool readAll(int fd, void* bytes, std::size_t size) {
    std::size_t got;
    return readFully(fd, bytes, size, got) && got == size;
}

std::string temporaryName(const char* name, int attempt) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%ld-%ld-%d.tmp", static_cast<long>(getpid()), static_cast<long>(now.tv_nsec),
                  attempt);
    return std::string(name) + suffix;
}

bool isTemporaryOf(const char* entry, const std::string& prefix) {
    std::string e = entry;
    return e.size() > prefix.size() + 4 && e.compare(0, prefix.size(), prefix) == 0 &&
           e.compare(e.size() - 4, 4, ".tmp") == 0;
}

void removeLeftovers(int dir, const char* name) {
    int listed = dup(dir);
    if (listed < 0) return;
    DIR* entries = fdopendir(listed);
    if (entries == nullptr) {
        close(listed);
        return;
    }
    std::string prefix = std::string(name) + ".";
    time_t now = time(nullptr);
    while (dirent* entry = readdir(entries)) {
        struct stat info{};
        if (!isTemporaryOf(entry->d_name, prefix)) continue;
        if (fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (now - info.st_mtime > leftoverSeconds) unlinkat(dir, entry->d_name, 0);
    }
    closedir(entries);
}

// Creates a new temporary file in the folder; never opens one that exists.
int createTemporary(int dir, const char* name, std::string& created) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        created = temporaryName(name, attempt);
        int fd = openat(dir, created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool readCacheFile(const char* name, const CacheFilePart* parts, int count) {
    std::string directory = cacheDirectory();
    if (directory.empty()) return false;
    int dir = openOwnDirectory(directory);
    if (dir < 0) return false;
    // Non-blocking: a FIFO planted at the name must not hold the start-up.
    int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    close(dir);
    if (fd < 0) return false;
    std::size_t total = 0;
    for (int i = 0; i < count; ++i) total += parts[i].size;
    struct stat info{};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
              static_cast<std::size_t>(info.st_size) == total;
    for (int i = 0; ok && i < count; ++i) ok = readAll(fd, parts[i].bytes, parts[i].size);
    close(fd);
    return ok;
}

bool storeCacheFile(const char* name, const CacheFileConstPart* parts, int count) {
    std::string directory = cacheDirectory();
    if (directory.empty() || !makeDirectories(directory)) return false;
    int dir = openOwnDirectory(directory);
    if (dir < 0) return false;
    removeLeftovers(dir, name);
    std::string temporary;
    int fd = createTemporary(dir, name, temporary);
    bool ok = fd >= 0;
    for (int i = 0; ok && i < count; ++i) ok = writeAll(fd, parts[i].bytes, parts[i].size);
    if (fd >= 0 && close(fd) != 0) ok = false;
    // rename replaces whatever is at the name (a link included) without
    // following it, in one step.
    if (ok) ok = renameat(dir, temporary.c_str(), dir, name) == 0;
    if (!ok && fd >= 0) unlinkat(dir, temporary.c_str(), 0);
    close(dir);
    return ok;
}
