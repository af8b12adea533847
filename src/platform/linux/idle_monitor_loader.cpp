// The idle monitor comes from a module (idle/) loaded when the watcher
// starts (own_module.h).
#include <string>

#include "platform/idle_monitor.h"
#include "platform/linux/idle/idle_module.h"
#include "platform/linux/own_module.h"

namespace {

// Null until a load succeeds, then kept even after closeIdleMonitor, so opening again skips the
// search.
const IdleMonitorModule* loadedModule = nullptr;

}  // namespace

bool openIdleMonitor(std::uint32_t timeoutMs, std::string& source, std::string& error, int& exitStatus) {
    if (!loadedModule) {
        OwnModuleError why;
        loadedModule = static_cast<const IdleMonitorModule*>(
            loadOwnModule(KELVANTO_IDLE_MODULE_FILE, KELVANTO_IDLE_MODULE_ENTRY, why));
        if (!loadedModule) {
            // A file that is there but fails to load is reported with the loader's reasons, a
            // missing one with the folders searched.
            if (why.found) error = "the idle monitor " + why.path + " cannot be loaded (" + why.reasons + ")";
            else error = "the idle monitor is not installed (" KELVANTO_IDLE_MODULE_FILE " in " + why.places + ")";
            exitStatus = 1;
            return false;
        }
    }
    return loadedModule->open(timeoutMs, source, error, exitStatus);
}

// Until the module is loaded, a wait reports Gone at once and the calls below do nothing or answer
// false.
IdleEvent waitIdleEvent(int waitMs) { return loadedModule ? loadedModule->wait(waitMs) : IdleEvent::Gone; }

bool idleInhibited() { return loadedModule && loadedModule->inhibited(); }

void wakeIdleMonitor() {
    if (loadedModule) loadedModule->wake();
}

void closeIdleMonitor() {
    if (loadedModule) loadedModule->close();
}
