#pragma once
// What the settings-window module hands the saver: the calls of
// platform/settings_dialog.h. Module and saver are built together, so the
// C++ types cross the boundary unchanged; only the one entry point has C
// linkage, for dlsym. No exception crosses it.
#include "platform/settings_dialog.h"

struct SettingsDialogModule {
    bool (*available)();
    SettingsDialogResult (*show)(const char* title, const SettingsWindowContent& content, ReadArenaMod readMod,
                                 SettingsSaver save);
    void (*requestEnd)();  // from any thread
};

// The module's file name, and its one exported entry point.
#define KELVANTO_SETTINGS_MODULE_FILE "kelvanto-settings-gtk.so"
#define KELVANTO_SETTINGS_MODULE_ENTRY "kelvantoSettingsDialogModule"
extern "C" const SettingsDialogModule* kelvantoSettingsDialogModule();
