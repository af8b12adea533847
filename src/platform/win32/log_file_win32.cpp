/*
 * Adds one line to the log in the state directory, making the folder if needed and opening and
 * closing the file on each call; restart empties the log first.
 */
#include "platform/log_file.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/paths.h"
#include "platform/win32/utf8.h"

bool appendLogLine(const char* line, bool restart) {
    std::string directory = stateDirectory();
    if (!makeDirectories(directory)) return false;
    std::wstring path = wideFromUtf8(directory + "\\debug.!");
    // FILE_APPEND_DATA without general write access puts each write at the end of the file.
    HANDLE file = CreateFileW(path.c_str(), restart ? GENERIC_WRITE : FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                              restart ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string text = std::string(line) + "\r\n";
    DWORD written = 0;
    bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
    return CloseHandle(file) && ok;
}
