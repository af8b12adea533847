#include "platform/log_file.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/paths.h"

// The state directory is a path in UTF-8 (paths_win32.cpp); the file is
// opened through the wide-character call so any letter in it works.
bool appendLogLine(const char* line, bool restart) {
    std::string directory = stateDirectory();
    if (!makeDirectories(directory)) return false;
    std::string path = directory + "\\debug.!";
    int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    if (n <= 0) return false;
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), n);
    HANDLE file = CreateFileW(wide.c_str(), restart ? GENERIC_WRITE : FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                              restart ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string text = std::string(line) + "\r\n";
    DWORD written = 0;
    bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
    return CloseHandle(file) && ok;
}
