#pragma once
// One of the session idle services the module can watch through. Each
// opens only where its service is there, and says why not otherwise.
#include <cstdint>
#include <string>

#include "platform/idle_monitor.h"

struct IdleSource {
    const char* name;
    // False with the reason in `error` when this session lacks the service.
    bool (*open)(std::uint32_t timeoutMs, std::string& error);
    // Waits up to waitMs (-1: no limit) on the service and the wake.
    IdleEvent (*wait)(int waitMs);
    bool (*inhibited)();
    void (*close)();
    // Which of its protocols an open source uses, where it has several;
    // null otherwise.
    const char* (*protocol)();
};

extern const IdleSource gnomeIdleSource;    // org.gnome.Mutter.IdleMonitor on the session bus
extern const IdleSource waylandIdleSource;  // ext-idle-notify-v1 or org_kde_kwin_idle
extern const IdleSource x11IdleSource;      // the MIT-SCREEN-SAVER extension

// The wake every source's wait also watches: an eventfd.
int idleWakeFd();
// Empties the wake after it was seen.
void drainIdleWake();

// Events that arrived together, handed out one per wait.
struct IdleEventQueue {
    static constexpr int capacity = 8;
    IdleEvent events[capacity] = {};
    int count = 0;
};
void pushIdleEvent(IdleEventQueue& queue, IdleEvent event);
IdleEvent popIdleEvent(IdleEventQueue& queue);
