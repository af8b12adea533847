#include "platform/process.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::uint64_t dialogOwner = 0;

}  // namespace

// SDL and GTK ask the session bus about input methods, screen savers and
// accessibility. Where the session has no bus, D-Bus would start one of
// its own for the X display (autolaunch), which outlives the program; it
// is told there is none.
void prepareProcess() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && address[0]) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

std::vector<std::string> programArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

// xscreensaver and the desktop start the saver with no arguments.
bool bareStartOpensSettings() { return false; }

// xscreensaver runs one hack at a time itself.
bool claimSaverInstance() { return true; }

void setSettingsDialogOwner(std::uint64_t window) { dialogOwner = window; }
std::uint64_t settingsDialogOwner() { return dialogOwner; }
