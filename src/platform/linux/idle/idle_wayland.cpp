// Wayland compositors announce idleness themselves, and hold it back while
// a client inhibits it: ext-idle-notify-v1 (the standard one) where the
// compositor has it, else KDE's org_kde_kwin_idle (KWin, and the wlroots
// compositors of today, sway among them).
#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"
#include "platform/linux/idle/idle_source.h"

namespace {

struct WaylandState {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    ext_idle_notifier_v1* notifier = nullptr;
    ext_idle_notification_v1* notification = nullptr;
    org_kde_kwin_idle* kdeIdle = nullptr;
    // At most one of notification and kdeTimeout is set; openWayland takes both being null as
    // failure, and waylandProtocol tells the protocols apart by the first.
    org_kde_kwin_idle_timeout* kdeTimeout = nullptr;
    // The globals' names, bound once the registry is complete, so only the
    // protocol that is used is bound.
    std::uint32_t seatName = 0, notifierName = 0, kdeIdleName = 0;
    // Filled by the listeners while events are dispatched, and emptied one event at a time by
    // waitWayland.
    IdleEventQueue queue;
};

// The listeners are registered with null user data and reach their state here, so there is one
// connection at a time.
WaylandState wayland;

void onGlobal(void*, wl_registry*, uint32_t name, const char* interface, uint32_t) {
    // The first seat announced is kept: with seats named 5 and then 9, seatName stays 5 and only
    // that seat's input counts. Zero means not announced.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !wayland.seatName) wayland.seatName = name;
    else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0) wayland.notifierName = name;
    else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0) wayland.kdeIdleName = name;
}

// Does nothing, but has to exist: libwayland aborts when an event arrives for a null listener
// entry.
void onGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

void onIdled(void*, ext_idle_notification_v1*) { pushIdleEvent(wayland.queue, IdleEvent::Idle); }
void onResumed(void*, ext_idle_notification_v1*) { pushIdleEvent(wayland.queue, IdleEvent::Active); }
const ext_idle_notification_v1_listener notificationListener = {onIdled, onResumed};

void onKdeIdle(void*, org_kde_kwin_idle_timeout*) { pushIdleEvent(wayland.queue, IdleEvent::Idle); }
void onKdeResumed(void*, org_kde_kwin_idle_timeout*) { pushIdleEvent(wayland.queue, IdleEvent::Active); }
const org_kde_kwin_idle_timeout_listener kdeTimeoutListener = {onKdeIdle, onKdeResumed};

// Also serves an open that failed halfway. Resetting the whole state empties the queue and zeroes
// the names, so a later open starts afresh.
void closeWayland() {
    if (wayland.display) wl_display_disconnect(wayland.display);
    wayland = WaylandState{};
}

bool openWayland(std::uint32_t timeoutMs, std::string& error) {
    wayland.display = wl_display_connect(nullptr);
    if (!wayland.display) {
        error = "cannot connect to the Wayland compositor";
        return false;
    }
    wayland.registry = wl_display_get_registry(wayland.display);
    wl_registry_add_listener(wayland.registry, &registryListener, nullptr);
    // The globals arrive as events, so the names tested below are filled in only once this round
    // trip has run onGlobal for them.
    wl_display_roundtrip(wayland.display);
    wl_registry* registry = wayland.registry;
    if (!wayland.seatName) {
        error = "the Wayland compositor has no seat";
    } else if (!wayland.notifierName && !wayland.kdeIdleName) {
        error = "the Wayland compositor offers neither ext-idle-notify-v1 nor org_kde_kwin_idle";
    } else {
        wayland.seat = static_cast<wl_seat*>(wl_registry_bind(registry, wayland.seatName, &wl_seat_interface, 1));
        if (wayland.notifierName) {
            wayland.notifier = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(registry, wayland.notifierName, &ext_idle_notifier_v1_interface, 1));
            wayland.notification =
                ext_idle_notifier_v1_get_idle_notification(wayland.notifier, timeoutMs, wayland.seat);
            ext_idle_notification_v1_add_listener(wayland.notification, &notificationListener, nullptr);
        } else {
            wayland.kdeIdle = static_cast<org_kde_kwin_idle*>(
                wl_registry_bind(registry, wayland.kdeIdleName, &org_kde_kwin_idle_interface, 1));
            // Seat first and timeout second, the reverse of the ext-idle-notify request above.
            wayland.kdeTimeout = org_kde_kwin_idle_get_idle_timeout(wayland.kdeIdle, wayland.seat, timeoutMs);
            org_kde_kwin_idle_timeout_add_listener(wayland.kdeTimeout, &kdeTimeoutListener, nullptr);
        }
    }
    // Both error branches above leave these two null, so this one test cleans up after either.
    if (!wayland.notification && !wayland.kdeTimeout) {
        closeWayland();
        return false;
    }
    // Sends the bind and the idle request now rather than at the first wait. A notice that comes
    // back meanwhile stays in the queue for that wait.
    wl_display_roundtrip(wayland.display);
    return true;
}

// False when the connection is gone.
bool readEvents(int waitMs) {
    wl_display* display = wayland.display;
    // Preparing to read fails while events already read are still undispatched, so those are
    // handled first. Once it succeeds, every path must either read or cancel the read.
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0) return false;
    // EAGAIN means only that the socket is full for now; the remaining requests stay buffered for
    // a later flush.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        return false;
    }
    // The dispatch above may have queued an event already. With waitMs -1 the poll could otherwise
    // sleep without limit while an Idle waits to be handed out.
    if (wayland.queue.count > 0) waitMs = 0;
    pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {idleWakeFd(), POLLIN, 0}};
    int ready = poll(fds, 2, waitMs);
    if (ready > 0 && (fds[0].revents & POLLIN)) {
        // This only moves bytes from the socket into libwayland's queue; the listeners run in the
        // dispatch at the end.
        if (wl_display_read_events(display) < 0) return false;
    } else {
        wl_display_cancel_read(display);
    }
    // The wake stays readable until emptied, and would make each later poll return at once.
    if (ready > 0 && (fds[1].revents & POLLIN)) drainIdleWake();
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR))) return false;
    return wl_display_dispatch_pending(display) >= 0;
}

IdleEvent waitWayland(int waitMs) {
    if (!wayland.display) return IdleEvent::Gone;
    // Events left from an earlier read are handed out without touching the connection: after Idle
    // and Active arrive together, the second call returns Active without polling.
    if (wayland.queue.count == 0 && !readEvents(waitMs)) return IdleEvent::Gone;
    return popIdleEvent(wayland.queue);
}

// The compositor holds its idle notice back while a client's idle
// inhibitor (zwp_idle_inhibit_manager_v1) is active.
bool waylandInhibited() { return false; }

const char* waylandProtocol() { return wayland.notification ? "ext-idle-notify-v1" : "org_kde_kwin_idle"; }

}  // namespace

const IdleSource waylandIdleSource = {"the Wayland compositor's idle notification",
                                      openWayland,
                                      waitWayland,
                                      waylandInhibited,
                                      closeWayland,
                                      waylandProtocol};
