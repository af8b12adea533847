// Windows starts its screen saver itself when the session is idle (the
// saver is chosen in the Screen Saver settings), so there is nothing for
// the idle watcher to do; each function says so in one line.
#include "platform/idle_monitor.h"
#include "platform/show_process.h"

bool claimIdleWatch() { return true; }  // openIdleMonitor refuses at once

bool openIdleMonitor(std::uint32_t, std::string&, std::string& error, int& exitStatus) {
    error = "Windows starts the screen saver itself: choose Kelvanto Dreams in the Screen Saver settings";
    exitStatus = 3;
    return false;
}
IdleEvent waitIdleEvent(int) { return IdleEvent::Gone; }  // never opened
bool idleInhibited() { return false; }                    // never opened
void wakeIdleMonitor() {}                                 // nothing waits
void closeIdleMonitor() {}                                // nothing is open

bool startShowProcess(const std::vector<std::string>&, std::string& error) {
    error = "the idle watcher does not run on Windows";  // openIdleMonitor already refused
    return false;
}
bool showProcessRunning(int&) { return false; }  // none is ever started
void endShowProcess() {}                          // none is ever started
