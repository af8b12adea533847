// The settings window comes from a module (gtk/settings_dialog_gtk.cpp)
// loaded at the first question about it (own_module.h).
#include <atomic>
#include <cstdio>
#include <string>

#include "platform/linux/gtk/settings_dialog_module.h"
#include "platform/linux/lost_display.h"
#include "platform/linux/own_module.h"
#include "platform/settings_dialog.h"

namespace {

struct ModuleState {
    bool tried = false;
    const SettingsDialogModule* module = nullptr;
    OwnModuleError error;
};

ModuleState loaded;
// For an end request from the signal watcher's thread.
std::atomic<const SettingsDialogModule*> loadedModule{nullptr};

const SettingsDialogModule* loadModule() {
    if (loaded.tried) return loaded.module;
    loaded.tried = true;
    loaded.module = static_cast<const SettingsDialogModule*>(
        loadOwnModule(KELVANTO_SETTINGS_MODULE_FILE, KELVANTO_SETTINGS_MODULE_ENTRY, loaded.error));
    loadedModule.store(loaded.module);
    return loaded.module;
}

}  // namespace

// The toolkit puts in its own handler for a lost display when it connects,
// one that ends the process without a word; ours takes its place again.
bool settingsDialogAvailable() {
    const SettingsDialogModule* module = loadModule();
    if (!module)
        std::fprintf(stderr, "kelvanto: the settings window cannot be loaded (%s)\n", loaded.error.reasons.c_str());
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
    std::fprintf(stderr, "kelvanto: the settings window cannot be loaded (%s)\n", loaded.error.reasons.c_str());
    return SettingsDialogResult{SettingsDialogOutcome::Unavailable, -1, -1, -1, false, {}};
}
