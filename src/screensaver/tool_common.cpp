/*
 * Shared endings for the command-line tools: the message for unreadable input, and a last check
 * that output was really written.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "arena/script_error_text.h"
#include "screensaver/tools.h"

void reportUnreadable(const char* what, const std::string& path, FileReadStatus status) {
    std::fprintf(stderr, "kelvanto: cannot read %s%s%s: %s\n", what, *what ? " " : "", escapeControlBytes(path).c_str(),
                 fileReadStatusText(status));
}

bool finishOutput(std::FILE* out, const std::string& name) {
    errno = 0;
    // ferror catches a write that failed earlier, when this flush may succeed and leave errno 0;
    // the message then falls back to EIO.
    bool ok = std::fflush(out) == 0 && !std::ferror(out);
    int error = errno;
    if (out != stdout) {
        errno = 0;
        if (std::fclose(out) != 0 && ok) {
            ok = false;
            error = errno;
        }
    }
    if (!ok) std::fprintf(stderr, "kelvanto: cannot write %s: %s\n", name.c_str(), std::strerror(error ? error : EIO));
    return ok;
}
