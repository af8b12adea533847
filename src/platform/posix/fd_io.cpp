/*
 * Repeats read and write until the whole count has moved, retrying calls a signal interrupted.
 */
#include "platform/posix/fd_io.h"

#include <unistd.h>

#include <cerrno>

bool readFully(int fd, void* bytes, std::size_t capacity, std::size_t& got) {
    auto* at = static_cast<unsigned char*>(bytes);
    got = 0;
    while (got < capacity) {
        ssize_t n = read(fd, at + got, capacity - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // End of file is still success: with capacity 10 and 6 bytes left, got ends at 6.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const void* bytes, std::size_t size) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    while (size > 0) {
        ssize_t put = write(fd, at, size);
        if (put < 0 && errno == EINTR) continue;
        // Zero counts as failure too, since retrying it could loop forever.
        if (put <= 0) return false;
        at += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}
