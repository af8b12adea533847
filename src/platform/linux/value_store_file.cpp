#include "platform/value_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/paths.h"

namespace {

std::string valuePath(const char* name) { return settingsDirectory() + "/" + name; }

bool writeAll(int fd, const unsigned char* bytes, int length) {
    while (length > 0) {
        ssize_t written = write(fd, bytes, static_cast<size_t>(length));
        if (written <= 0) return false;
        bytes += written;
        length -= static_cast<int>(written);
    }
    return true;
}

}  // namespace

int readStoredValue(const char* name, void* buffer, int capacity) {
    std::FILE* file = std::fopen(valuePath(name).c_str(), "rb");
    if (!file) return -1;
    // Read one byte more than fits so a longer value is recognised as such.
    std::string bytes;
    char chunk[256];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= static_cast<size_t>(capacity))
        bytes.append(chunk, got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return -1;
    int length = static_cast<int>(bytes.size());
    if (length <= capacity) bytes.copy(static_cast<char*>(buffer), bytes.size());
    return length;
}

bool writeStoredValue(const char* name, const void* bytes, int length) {
    std::string directory = settingsDirectory();
    if (!makeDirectories(directory)) return false;
    std::string finalPath = valuePath(name);
    std::string tempPath = finalPath + ".tmp-" + std::to_string(getpid());
    int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, static_cast<const unsigned char*>(bytes), length) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    // rename replaces the old file in one step, so readers see old or new.
    if (ok) ok = std::rename(tempPath.c_str(), finalPath.c_str()) == 0;
    if (!ok) unlink(tempPath.c_str());
    return ok;
}
