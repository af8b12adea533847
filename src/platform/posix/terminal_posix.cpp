/*
 * Queries the standard descriptors afresh on every call, caching nothing, so a redirected stream
 * is noticed.
 */
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

bool stderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }
bool stdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

int stderrColumns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}
