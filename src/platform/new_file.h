#pragma once
// Creating a file that must be new: for pictures saved into a directory
// the user shares with other programs, where an existing file must never be
// replaced and a planted link must never redirect the write.
#include <cstdio>
#include <string>

enum class NewFileStatus {
    created,
    exists,  // something is there already (a file, a directory, a link)
    failed,  // the directory is missing or refuses; `reason` says why
};

// Opens `path` for binary writing only if nothing exists there, atomically:
// a symbolic link at `path` (even a dangling one) counts as existing and is
// not followed. The stream is set on success and null otherwise.
NewFileStatus createNewFile(const std::string& path, std::FILE** stream, std::string* reason);
