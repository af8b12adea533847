#pragma once
// The binary's own modules, loaded only when their feature is used, so a
// saver run never maps their libraries: the settings window over GTK 3
// (gtk/), the clip encoder over FFmpeg (ffmpeg/) and the idle watcher's
// monitor (idle/). Each exports one C
// entry point that returns a table of its calls; module and binary are
// built together, so the C++ types in those calls cross unchanged.
#include <string>

// Why a module is not there to use.
struct OwnModuleError {
    bool found = false;   // a file of its name is in one of its places
    std::string path;     // the first such file
    std::string places;   // where it may be, "A or B", for messages
    std::string reasons;  // the dynamic loader's, "; " between files
};

// The table `entry` of module `file`, found beside the binary (the build
// tree) or in the installed library folder relative to it; loaded once and
// kept. Null, with the reasons in `error`, when it cannot be loaded.
const void* loadOwnModule(const char* file, const char* entry, OwnModuleError& error);
