#include "platform/file_read.h"

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/fd_io.h"

namespace {

FileReadStatus readOpenFile(int fd, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    struct stat info;
    if (fstat(fd, &info) != 0) return FileReadStatus::readFailed;
    if (!S_ISREG(info.st_mode)) return FileReadStatus::notRegularFile;
    // The size is only a hint (the file may grow or shrink while we read);
    // it spares a huge buffer for a small file.
    std::size_t hint = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    bytes.resize(hint < maxBytes ? hint + 1 : maxBytes);
    std::size_t got = 0;
    for (;;) {
        std::size_t more = 0;
        if (!readFully(fd, bytes.data() + got, bytes.size() - got, more)) return FileReadStatus::readFailed;
        got += more;
        if (got < bytes.size() || got == maxBytes) break;
        bytes.resize(got * 2 < maxBytes ? got * 2 : maxBytes);
    }
    bytes.resize(got);
    if (got < maxBytes) return FileReadStatus::ok;
    unsigned char probe;
    std::size_t extra = 0;
    if (!readFully(fd, &probe, 1, extra)) return FileReadStatus::readFailed;
    return extra ? FileReadStatus::tooLarge : FileReadStatus::ok;
}

}  // namespace

FileReadStatus readRegularFile(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer before we could even look at what it is.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return FileReadStatus::missing;
    FileReadStatus status = readOpenFile(fd, maxBytes, bytes);
    close(fd);
    if (status == FileReadStatus::notRegularFile || status == FileReadStatus::readFailed) bytes.clear();
    return status;
}

std::FILE* openFileForWriting(const char* path) { return std::fopen(path, "wb"); }

bool makeOutputDirectory(const char* path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}
