#include "platform/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

NewFileStatus createNewFile(const std::string& path, std::FILE** stream, std::string* reason) {
    *stream = nullptr;
    // O_EXCL with O_CREAT also refuses a link in the last component;
    // O_NOFOLLOW says so again for systems that read it alone.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) return NewFileStatus::exists;
        if (reason) *reason = std::strerror(errno);
        return NewFileStatus::failed;
    }
    *stream = fdopen(fd, "wb");
    if (*stream) return NewFileStatus::created;
    if (reason) *reason = std::strerror(errno);
    close(fd);
    unlink(path.c_str());
    return NewFileStatus::failed;
}
