// Picks the session's idle service: GNOME's own monitor where it is on the
// bus (GNOME on Wayland or X11), else the compositor's Wayland protocol in
// a Wayland session, else the X server's extension. An X server reached
// from a Wayland session (XWayland) sees only its own clients' input, so
// it never stands in for the compositor.
#include "platform/linux/idle/idle_module.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/linux/idle/idle_source.h"

namespace {

const IdleSource* current = nullptr;
int wakeFd = -1;

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && value[0];
}

void addReason(std::string& reasons, const std::string& reason) {
    if (!reasons.empty()) reasons += "; ";
    reasons += reason;
}

bool openMonitor(std::uint32_t timeoutMs, std::string& source, std::string& error, int& exitStatus) {
    if (wakeFd < 0) wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    exitStatus = 3;
    std::string reasons, reason;
    const IdleSource* candidates[3];
    int count = 0;
#ifdef KELVANTO_IDLE_GNOME
    candidates[count++] = &gnomeIdleSource;
#endif
    if (named("WAYLAND_DISPLAY")) {
#ifdef KELVANTO_IDLE_WAYLAND
        candidates[count++] = &waylandIdleSource;
#else
        addReason(reasons, "built without the Wayland idle protocols");
#endif
    } else if (named("DISPLAY")) {
#ifdef KELVANTO_IDLE_X11
        candidates[count++] = &x11IdleSource;
#else
        addReason(reasons, "built without the X screen-saver extension");
#endif
    } else {
        addReason(reasons, "neither WAYLAND_DISPLAY nor DISPLAY is set");
    }
    for (int i = 0; i < count; ++i) {
        reason.clear();
        if (candidates[i]->open(timeoutMs, reason)) {
            current = candidates[i];
            source = current->name;
            if (current->protocol) source += std::string(" (") + current->protocol() + ")";
            return true;
        }
        addReason(reasons, reason);
    }
    error = "no idle monitor in this session: " + reasons;
    return false;
}

IdleEvent waitMonitor(int waitMs) { return current ? current->wait(waitMs) : IdleEvent::Gone; }

bool monitorInhibited() { return current && current->inhibited(); }

void wakeMonitor() {
    if (wakeFd < 0) return;
    std::uint64_t one = 1;
    ssize_t written = write(wakeFd, &one, sizeof one);
    (void)written;  // a full counter is still a pending wake
}

void closeMonitor() {
    if (current) current->close();
    current = nullptr;
}

const IdleMonitorModule module = {openMonitor, waitMonitor, monitorInhibited, wakeMonitor, closeMonitor};

}  // namespace

int idleWakeFd() { return wakeFd; }

void drainIdleWake() {
    std::uint64_t count;
    ssize_t got = read(wakeFd, &count, sizeof count);
    (void)got;
}

void pushIdleEvent(IdleEventQueue& queue, IdleEvent event) {
    // Full only if thousands came between two waits; the newest says most.
    if (queue.count == IdleEventQueue::capacity) {
        queue.events[queue.count - 1] = event;
        return;
    }
    queue.events[queue.count++] = event;
}

IdleEvent popIdleEvent(IdleEventQueue& queue) {
    if (queue.count == 0) return IdleEvent::Nothing;
    IdleEvent first = queue.events[0];
    for (int i = 1; i < queue.count; ++i) queue.events[i - 1] = queue.events[i];
    --queue.count;
    return first;
}

extern "C" __attribute__((visibility("default"))) const IdleMonitorModule* kelvantoIdleMonitorModule() {
    return &module;
}
