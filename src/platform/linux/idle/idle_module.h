#pragma once
// What the idle-monitor module hands the saver: the calls of
// platform/idle_monitor.h. It is a module of its own so that the saver
// maps none of GLib, the Wayland client library or the screen-saver
// extension unless it watches for idleness. Module and saver are built
// together, so the C++ types cross the boundary unchanged; only the entry
// point has C linkage, for dlsym.
#include <cstdint>
#include <string>

#include "platform/idle_monitor.h"

struct IdleMonitorModule {
    bool (*open)(std::uint32_t timeoutMs, std::string& source, std::string& error, int& exitStatus);
    IdleEvent (*wait)(int waitMs);
    bool (*inhibited)();
    void (*wake)();
    void (*close)();
};

#define KELVANTO_IDLE_MODULE_FILE "kelvanto-idle.so"
#define KELVANTO_IDLE_MODULE_ENTRY "kelvantoIdleMonitorModule"
extern "C" const IdleMonitorModule* kelvantoIdleMonitorModule();
