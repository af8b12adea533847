// The idle monitor comes from a module (idle/) loaded when the watcher
// starts, found beside the binary (the build tree) or in the installed
// library folder relative to it.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <string>

#include "platform/idle_monitor.h"
#include "platform/linux/idle/idle_module.h"

#ifndef KELVANTO_MODULE_RELDIR
#define KELVANTO_MODULE_RELDIR "../lib/kelvanto"
#endif

namespace {

const IdleMonitorModule* loadedModule = nullptr;

std::string binaryDirectory() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string binary(path, static_cast<std::size_t>(length));
    std::size_t slash = binary.rfind('/');
    return slash == std::string::npos ? "." : binary.substr(0, slash);
}

const IdleMonitorModule* loadModule(std::string& error) {
    std::string directory = binaryDirectory();
    for (const std::string& candidate : {directory + "/" KELVANTO_IDLE_MODULE_FILE,
                                         directory + "/" KELVANTO_MODULE_RELDIR "/" KELVANTO_IDLE_MODULE_FILE}) {
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            error += (error.empty() ? "" : "; ") + std::string(dlerror());
            continue;
        }
        auto entry = reinterpret_cast<const IdleMonitorModule* (*)()>(dlsym(handle, KELVANTO_IDLE_MODULE_ENTRY));
        if (entry && entry()) return entry();
        error += (error.empty() ? "" : "; ") + candidate + ": no idle monitor in it";
        dlclose(handle);
    }
    return nullptr;
}

}  // namespace

bool openIdleMonitor(std::uint32_t timeoutMs, std::string& source, std::string& error, int& exitStatus) {
    if (!loadedModule) {
        std::string reasons;
        loadedModule = loadModule(reasons);
        if (!loadedModule) {
            error = "the idle monitor cannot be loaded (" + reasons + ")";
            exitStatus = 1;
            return false;
        }
    }
    return loadedModule->open(timeoutMs, source, error, exitStatus);
}

IdleEvent waitIdleEvent(int waitMs) { return loadedModule ? loadedModule->wait(waitMs) : IdleEvent::Gone; }

bool idleInhibited() { return loadedModule && loadedModule->inhibited(); }

void wakeIdleMonitor() {
    if (loadedModule) loadedModule->wake();
}

void closeIdleMonitor() {
    if (loadedModule) loadedModule->close();
}
