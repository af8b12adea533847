// The settings window comes from a module (gtk/settings_dialog_gtk.cpp)
// loaded at the first question about it, found beside the binary (the
// build tree) or in the installed library folder relative to it.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/linux/gtk/settings_dialog_module.h"
#include "platform/linux/lost_display.h"
#include "platform/settings_dialog.h"

#ifndef KELVANTO_SETTINGS_MODULE_RELDIR
#define KELVANTO_SETTINGS_MODULE_RELDIR "../lib/kelvanto"
#endif

namespace {

struct ModuleState {
    bool tried = false;
    const SettingsDialogModule* module = nullptr;
    std::string error;
};

ModuleState loaded;
// For an end request from the signal watcher's thread.
std::atomic<const SettingsDialogModule*> loadedModule{nullptr};

std::string binaryDirectory() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string binary(path, static_cast<std::size_t>(length));
    std::size_t slash = binary.rfind('/');
    return slash == std::string::npos ? "." : binary.substr(0, slash);
}

const SettingsDialogModule* loadModule() {
    if (loaded.tried) return loaded.module;
    loaded.tried = true;
    std::string directory = binaryDirectory();
    for (const std::string& candidate : {directory + "/" KELVANTO_SETTINGS_MODULE_FILE,
                                         directory + "/" KELVANTO_SETTINGS_MODULE_RELDIR "/" KELVANTO_SETTINGS_MODULE_FILE}) {
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            loaded.error += (loaded.error.empty() ? "" : "; ") + std::string(dlerror());
            continue;
        }
        auto entry = reinterpret_cast<const SettingsDialogModule* (*)()>(dlsym(handle, KELVANTO_SETTINGS_MODULE_ENTRY));
        if (entry && entry()) {
            loaded.module = entry();
            loadedModule.store(loaded.module);
            return loaded.module;
        }
        loaded.error += (loaded.error.empty() ? "" : "; ") + candidate + ": no settings window in it";
        dlclose(handle);
    }
    return nullptr;
}

}  // namespace

// The toolkit puts in its own handler for a lost display when it connects,
// one that ends the process without a word; ours takes its place again.
bool settingsDialogAvailable() {
    const SettingsDialogModule* module = loadModule();
    if (!module) std::fprintf(stderr, "kelvanto: the settings window cannot be loaded (%s)\n", loaded.error.c_str());
    bool available = module && module->available();
    if (available) endOnLostDisplay();
    return available;
}

void requestSettingsDialogEnd() {
    if (const SettingsDialogModule* module = loadedModule.load()) module->requestEnd();
}

SettingsDialogResult showSettingsDialog(const char* title, const SettingsWindowContent& content, ReadArenaMod readMod,
                                        SettingsSaver save) {
    if (const SettingsDialogModule* module = loadModule()) {
        endOnLostDisplay();
        return module->show(title, content, readMod, save);
    }
    std::fprintf(stderr, "kelvanto: the settings window cannot be loaded (%s)\n", loaded.error.c_str());
    return SettingsDialogResult{SettingsDialogOutcome::Unavailable, -1, -1, -1, false, {}};
}
