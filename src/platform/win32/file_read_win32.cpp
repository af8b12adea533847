/*
 * Reads a whole disk file into memory under a size limit, and opens files and creates folders for
 * output. readRegularFile turns away directories by name, opens the path and passes the handle to
 * readOpenFile, which checks the handle itself, sizes the buffer and fills it through readFully.
 * Paths come in as UTF-8 and are widened before each system call.
 */
#include "platform/file_read.h"

#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/win32/utf8.h"

namespace {

std::wstring widePath(const char* path) { return wideFromUtf8(path); }

// Reads until the buffer is full or the file ends; false on an error.
bool readFully(HANDLE file, unsigned char* buffer, std::size_t capacity, std::size_t& got) {
    got = 0;
    while (got < capacity) {
        // ReadFile counts in a DWORD, so a large buffer is filled in pieces of at most 1 GiB.
        DWORD want = capacity - got > 1u << 30 ? 1u << 30 : static_cast<DWORD>(capacity - got);
        DWORD n = 0;
        if (!ReadFile(file, buffer + got, want, &n, nullptr)) return false;
        if (n == 0) break;
        got += n;
    }
    return true;
}

FileReadStatus readOpenFile(HANDLE file, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    // Pipes, consoles and devices (NUL, CON, COM1) are not disk files.
    if (GetFileType(file) != FILE_TYPE_DISK) return FileReadStatus::notRegularFile;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) return FileReadStatus::readFailed;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return FileReadStatus::notRegularFile;
    unsigned long long size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // The spare byte lets the loop meet the end of the file: size 10 under a limit of 100 gives 11
    // bytes, got reaches 10 and the next read returns 0.
    bytes.resize(size < maxBytes ? static_cast<std::size_t>(size) + 1 : maxBytes);
    std::size_t got = 0;
    if (!readFully(file, bytes.data(), bytes.size(), got)) return FileReadStatus::readFailed;
    bytes.resize(got);
    if (got < maxBytes) return FileReadStatus::ok;
    // A full buffer cannot tell a file of exactly maxBytes from a longer one, so one more byte is
    // tried.
    unsigned char probe;
    std::size_t extra = 0;
    if (!readFully(file, &probe, 1, extra)) return FileReadStatus::readFailed;
    return extra ? FileReadStatus::tooLarge : FileReadStatus::ok;
}

}  // namespace

FileReadStatus readRegularFile(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    bytes.clear();
    // Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open at all.
    DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FileReadStatus::notRegularFile;
    HANDLE file = CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FileReadStatus::missing;
    FileReadStatus status = readOpenFile(file, maxBytes, bytes);
    CloseHandle(file);
    // After tooLarge the first maxBytes bytes stay in the buffer.
    if (status == FileReadStatus::notRegularFile || status == FileReadStatus::readFailed) bytes.clear();
    return status;
}

std::FILE* openFileForWriting(const char* path) { return _wfopen(widePath(path).c_str(), L"wb"); }

bool makeOutputDirectory(const char* path) {
    std::error_code error;
    std::filesystem::path wide(widePath(path));
    std::filesystem::create_directories(wide, error);
    // create_directories returns false for a folder that already exists, so the answer comes from
    // what is there now.
    return std::filesystem::is_directory(wide, error);
}
