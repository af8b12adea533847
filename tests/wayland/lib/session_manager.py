"""A stand-in for gnome-session's inhibitors on the session bus, for a test
session of mutter alone (gnome-session needs the whole desktop): the
org.gnome.SessionManager methods that players and browsers use, Inhibit and
Uninhibit, and IsInhibited, which GNOME's own screen blanking asks. As in
gnome-session, an inhibitor lasts until it is withdrawn or its caller
leaves the bus.
  session_manager.py serve     owns org.gnome.SessionManager until killed
  session_manager.py hold      inhibits idling (flag 8), as a playing video, until killed"""
import signal
import sys

from gi.repository import Gio, GLib

NAME = "org.gnome.SessionManager"
PATH = "/org/gnome/SessionManager"
XML = """<node><interface name="org.gnome.SessionManager">
  <method name="Inhibit"><arg type="s" direction="in"/><arg type="u" direction="in"/>
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="u" direction="out"/></method>
  <method name="Uninhibit"><arg type="u" direction="in"/></method>
  <method name="IsInhibited"><arg type="u" direction="in"/><arg type="b" direction="out"/></method>
</interface></node>"""


def serve():
    inhibitors = {}  # cookie -> (caller, flags)
    cookies = [0]

    def on_call(connection, sender, path, interface, method, args, invocation):
        if method == "Inhibit":
            cookies[0] += 1
            inhibitors[cookies[0]] = (sender, args.unpack()[3])
            invocation.return_value(GLib.Variant("(u)", (cookies[0],)))
        elif method == "Uninhibit":
            inhibitors.pop(args.unpack()[0], None)
            invocation.return_value(None)
        else:
            flags = args.unpack()[0]
            held = any(f & flags for _, f in inhibitors.values())
            invocation.return_value(GLib.Variant("(b)", (held,)))

    def on_owner_changed(connection, sender, path, interface, signal_name, args):
        name, _, new_owner = args.unpack()
        if not new_owner:
            for cookie in [c for c, (caller, _) in inhibitors.items() if caller == name]:
                del inhibitors[cookie]

    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    bus.register_object(PATH, Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0], on_call)
    bus.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                         "/org/freedesktop/DBus", None, Gio.DBusSignalFlags.NONE, on_owner_changed)
    Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE, None, None)
    run()


def hold():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    bus.call_sync(NAME, PATH, NAME, "Inhibit", GLib.Variant("(susu)", ("video-player", 0, "Playing a video", 8)),
                  GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 2000)
    print("held", flush=True)
    run()


def run():
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    loop.run()


{"serve": serve, "hold": hold}[sys.argv[1]]()
