#pragma once
// The choices one run starts with: the stored record, with what the command
// line or the page's address changes for this run only. Nothing of it is
// stored.
#include "shell/startup.h"

struct RunOverrides {
    int detail = -1;            // a detail level for this run; -1 keeps the stored one
    int width = 0, height = 0;  // non-zero: the back-buffer size for this run
    int sound = -1;             // 0 silent, 1 sound on for this run; -1 keeps the stored choice
};

// Loads the stored record and applies it with the overrides.
void loadSettingsForRun(const RunOverrides& overrides);

// What the start-up takes of the applied settings (the seed is the caller's).
StartupOptions appliedStartupOptions();
