#pragma once
// Reading a whole file we were given a path to. Only regular files are
// read: a FIFO, a device or a directory would block, never end or fail
// half way, so each reader gets a clear refusal instead.
#include <cstddef>
#include <cstdio>
#include <string>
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

// Opens the file at path (UTF-8) for writing bytes, creating or truncating
// it, as fopen(path, "wb") does; nullptr when it cannot be opened.
std::FILE* openFileForWriting(const char* path);
// Creates the directory at path (UTF-8) and its missing parents; true when
// it is a directory afterwards.
bool makeOutputDirectory(const char* path);
// directory + "/" + name, without doubling a separator the directory ends in.
std::string pathInDirectory(const std::string& directory, const std::string& name);
