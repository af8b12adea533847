// GNOME: mutter's idle monitor on the session bus says when the user has
// been idle for the timeout (a watch that fires at every idle stretch) and
// when they come back (a watch that fires once, made anew each time).
// gnome-session says whether anything inhibits idling: players and
// browsers inhibit it there, and mutter itself does not know.
#include <gio/gio.h>
#include <glib-unix.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/linux/idle/idle_source.h"

namespace {

const char* const monitorName = "org.gnome.Mutter.IdleMonitor";
const char* const monitorPath = "/org/gnome/Mutter/IdleMonitor/Core";
// gnome-session's inhibit flag for "idle".
constexpr guint32 inhibitIdleFlag = 8;
constexpr int callTimeoutMs = 2000;

struct GnomeState {
    GMainContext* context = nullptr;
    GDBusConnection* bus = nullptr;
    guint subscription = 0, nameWatch = 0;
    guint32 idleWatch = 0, activeWatch = 0;
    bool gone = false;
    IdleEventQueue queue;
};

GnomeState gnome;

// A method call with a reply of `replyType`; null on any failure.
GVariant* call(const char* name, const char* path, const char* interface, const char* method, GVariant* args,
               const char* replyType) {
    return g_dbus_connection_call_sync(gnome.bus, name, path, interface, method, args, G_VARIANT_TYPE(replyType),
                                       G_DBUS_CALL_FLAGS_NO_AUTO_START, callTimeoutMs, nullptr, nullptr);
}

guint32 addWatch(const char* method, GVariant* args) {
    GVariant* reply = call(monitorName, monitorPath, monitorName, method, args, "(u)");
    if (!reply) return 0;
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    return id;
}

void onWatchFired(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                  gpointer) {
    guint32 id = 0;
    g_variant_get(parameters, "(u)", &id);
    if (id != 0 && id == gnome.idleWatch) {
        pushIdleEvent(gnome.queue, IdleEvent::Idle);
        gnome.activeWatch = addWatch("AddUserActiveWatch", nullptr);
    } else if (id != 0 && id == gnome.activeWatch) {
        gnome.activeWatch = 0;
        pushIdleEvent(gnome.queue, IdleEvent::Active);
    }
}

void onMonitorVanished(GDBusConnection*, const gchar*, gpointer) { gnome.gone = true; }

void onBusClosed(GDBusConnection*, gboolean, GError*, gpointer) { gnome.gone = true; }

gboolean onWake(gint, GIOCondition, gpointer) {
    drainIdleWake();
    pushIdleEvent(gnome.queue, IdleEvent::Nothing);
    return G_SOURCE_CONTINUE;
}

bool monitorOnBus() {
    GVariant* reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                           g_variant_new("(s)", monitorName), "(b)");
    if (!reply) return false;
    gboolean has = FALSE;
    g_variant_get(reply, "(b)", &has);
    g_variant_unref(reply);
    return has;
}

void closeGnome() {
    if (gnome.bus) {
        if (gnome.idleWatch) {
            GVariant* reply = call(monitorName, monitorPath, monitorName, "RemoveWatch",
                                   g_variant_new("(u)", gnome.idleWatch), "()");
            if (reply) g_variant_unref(reply);
        }
        if (gnome.subscription) g_dbus_connection_signal_unsubscribe(gnome.bus, gnome.subscription);
        g_object_unref(gnome.bus);
    }
    if (gnome.nameWatch) g_bus_unwatch_name(gnome.nameWatch);
    if (gnome.context) {
        g_main_context_pop_thread_default(gnome.context);
        g_main_context_unref(gnome.context);
    }
    gnome = GnomeState{};
}

// A session without a bus address or the user bus socket has no bus, and
// GLib would start one of its own through dbus-launch (autolaunch) that
// outlives the watcher: none is looked for there. ("disabled:" is how the
// program's start says so to every library.)
bool sessionBusNamed() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && address[0]) return std::strncmp(address, "disabled:", 9) != 0;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && runtime[0] && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

bool openGnome(std::uint32_t timeoutMs, std::string& error) {
    if (!sessionBusNamed()) {
        error = "no session bus";
        return false;
    }
    // The signals are dispatched here, in waitGnome, and nowhere else.
    gnome.context = g_main_context_new();
    g_main_context_push_thread_default(gnome.context);
    GError* failure = nullptr;
    gnome.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    if (!gnome.bus) {
        error = std::string("no session bus (") + (failure ? failure->message : "unknown") + ")";
        if (failure) g_error_free(failure);
        closeGnome();
        return false;
    }
    if (!monitorOnBus()) {
        error = std::string("no ") + monitorName + " on the session bus";
        closeGnome();
        return false;
    }
    g_dbus_connection_set_exit_on_close(gnome.bus, FALSE);
    g_signal_connect(gnome.bus, "closed", G_CALLBACK(onBusClosed), nullptr);
    gnome.subscription = g_dbus_connection_signal_subscribe(gnome.bus, monitorName, monitorName, "WatchFired",
                                                            monitorPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                            onWatchFired, nullptr, nullptr);
    gnome.nameWatch = g_bus_watch_name_on_connection(gnome.bus, monitorName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                     nullptr, onMonitorVanished, nullptr, nullptr);
    gnome.idleWatch = addWatch("AddIdleWatch", g_variant_new("(t)", static_cast<guint64>(timeoutMs)));
    if (gnome.idleWatch == 0) {
        error = std::string(monitorName) + " refused an idle watch";
        closeGnome();
        return false;
    }
    GSource* wake = g_unix_fd_source_new(idleWakeFd(), G_IO_IN);
    g_source_set_callback(wake, G_SOURCE_FUNC(onWake), nullptr, nullptr);
    g_source_attach(wake, gnome.context);
    g_source_unref(wake);
    return true;
}

gboolean onTimeout(gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
}

IdleEvent waitGnome(int waitMs) {
    bool timedOut = false;
    GSource* timer = nullptr;
    if (waitMs >= 0) {
        timer = g_timeout_source_new(static_cast<guint>(waitMs));
        g_source_set_callback(timer, onTimeout, &timedOut, nullptr);
        g_source_attach(timer, gnome.context);
    }
    while (gnome.queue.count == 0 && !gnome.gone && !timedOut) g_main_context_iteration(gnome.context, TRUE);
    if (timer) {
        g_source_destroy(timer);
        g_source_unref(timer);
    }
    if (gnome.queue.count > 0) return popIdleEvent(gnome.queue);
    return gnome.gone ? IdleEvent::Gone : IdleEvent::Nothing;
}

// No gnome-session (mutter alone, or another session manager): nothing
// can inhibit there.
bool gnomeInhibited() {
    GVariant* reply = call("org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
                           "IsInhibited", g_variant_new("(u)", inhibitIdleFlag), "(b)");
    if (!reply) return false;
    gboolean inhibited = FALSE;
    g_variant_get(reply, "(b)", &inhibited);
    g_variant_unref(reply);
    return inhibited;
}

}  // namespace

const IdleSource gnomeIdleSource = {"GNOME's idle monitor", openGnome, waitGnome, gnomeInhibited, closeGnome, nullptr};
