/*
 * Creates a file for binary writing only if nothing has that name yet, and hands the caller the
 * open stream.
 */
#include "platform/new_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/win32/utf8.h"

// _O_EXCL refuses any existing name, reparse points (links) included.
NewFileStatus createNewFile(const std::string& path, std::FILE** stream, std::string* reason) {
    *stream = nullptr;
    std::wstring wide = wideFromUtf8(path);
    int fd = _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        if (errno == EEXIST) return NewFileStatus::exists;
        if (reason) *reason = std::strerror(errno);
        return NewFileStatus::failed;
    }
    *stream = _wfdopen(fd, L"wb");
    if (*stream) return NewFileStatus::created;
    if (reason) *reason = std::strerror(errno);
    // The file created above is still empty, so it is removed; it is closed first because Windows
    // will not delete it while this descriptor is open.
    _close(fd);
    _wunlink(wide.c_str());
    return NewFileStatus::failed;
}
