#pragma once
// Reading a whole file we were given a path to. Only regular files are
// read: a FIFO, a device or a directory would block, never end or fail
// half way, so each reader gets a clear refusal instead.
#include <cstddef>
#include <vector>

enum class FileReadStatus {
    ok,
    missing,         // no such file, or it cannot be opened
    notRegularFile,  // a directory, FIFO, device or socket
    tooLarge,        // holds more than the cap; the first cap bytes were read
    readFailed,      // opened, but reading failed
};

// Reads at most maxBytes of the regular file at path into bytes (replacing
// their contents). Never blocks on a FIFO and never reads past the cap, so
// it ends quickly whatever the path names.
FileReadStatus readRegularFile(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes);

// "no such file", "not a regular file", ... for one-line messages.
const char* fileReadStatusText(FileReadStatus status);
