#include "platform/end_signals.h"

#include <windows.h>

namespace {

struct Watch {
    void (*onSignal)();
    int graceMs;
};

Watch watch;

// Runs on a thread the system starts for the event. Ctrl+C, Ctrl+Break and
// closing the console are what a console user ends a tool or a saver
// started from it with; the window's own host ends it through messages.
BOOL WINAPI onConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    watch.onSignal();
    Sleep(static_cast<DWORD>(watch.graceMs));
    ExitProcess(0);
}

}  // namespace

void watchEndSignals(void (*onSignal)(), int graceMs) {
    watch.onSignal = onSignal;
    watch.graceMs = graceMs;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

// A console event has already ended the process in its handler.
void endByReceivedSignal() {}
