/*
 * Where X11 is built in, losing the display ends the process with status 1; elsewhere the call
 * does nothing.
 */
#include "platform/linux/lost_display.h"

#include <unistd.h>

#ifdef KELVANTO_HAVE_X11
#include <X11/Xlib.h>

namespace {

int onXIOError(Display*) {
    static const char line[] = "kelvanto: the display went away\n";
    ssize_t written = write(2, line, sizeof line - 1);
    (void)written;
    _exit(1);
}

}  // namespace

void endOnLostDisplay() { XSetIOErrorHandler(onXIOError); }
#else
void endOnLostDisplay() {}
#endif
