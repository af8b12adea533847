#include "platform/process.h"

namespace {

std::uint64_t dialogOwner = 0;

}  // namespace

void prepareProcess() {}

std::vector<std::string> programArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

// xscreensaver and the desktop start the saver with no arguments.
bool bareStartOpensSettings() { return false; }

// xscreensaver runs one hack at a time itself.
bool claimSaverInstance() { return true; }

void setSettingsDialogOwner(std::uint64_t window) { dialogOwner = window; }
std::uint64_t settingsDialogOwner() { return dialogOwner; }
