#pragma once
// Whole reads and writes on a file descriptor, through short counts and
// interrupted calls. Inside the POSIX platform folders only.
#include <cstddef>

// Reads until `capacity` bytes are in or the file ends; false on an error.
bool readFully(int fd, void* bytes, std::size_t capacity, std::size_t& got);
// Writes all `size` bytes; false on an error.
bool writeAll(int fd, const void* bytes, std::size_t size);
