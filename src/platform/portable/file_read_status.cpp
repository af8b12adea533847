/*
 * Gives the wording for a read status and joins a directory and a name into a path.
 */
#include "platform/file_read.h"

const char* fileReadStatusText(FileReadStatus status) {
    switch (status) {
        case FileReadStatus::ok: return "read";
        case FileReadStatus::missing: return "cannot be opened";
        case FileReadStatus::notRegularFile: return "not a regular file";
        case FileReadStatus::tooLarge: return "too large";
        case FileReadStatus::readFailed: return "read error";
    }
    return "read error";
}

std::string pathInDirectory(const std::string& directory, const std::string& name) {
    // An empty directory leaves the name relative; a slash added there would point it at the root.
    if (directory.empty() || directory.back() == '/' || directory.back() == '\\') return directory + name;
    return directory + "/" + name;
}
