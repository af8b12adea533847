#include "platform/message_box.h"

#include <cstdio>

#include "platform/win32/window_state.h"

namespace {

// A tool writing to a console or a redirected stream reports there; the
// saver itself, started by the host with neither, shows a box.
bool haveErrorStream() {
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    return error != nullptr && error != INVALID_HANDLE_VALUE && GetFileType(error) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void showMessageBox(const char* title, const char* text) {
    if (haveErrorStream()) {
        std::fprintf(stderr, "%s: %s\n", title, text);
        std::fflush(stderr);
        return;
    }
    wchar_t wideTitle[256], wideText[2048];
    widenUtf8(title, wideTitle, 256);
    widenUtf8(text, wideText, 2048);
    MessageBoxW(win32Window.window, wideText, wideTitle, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
