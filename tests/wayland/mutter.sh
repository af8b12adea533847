#!/usr/bin/env bash
# The idle watcher under GNOME's compositor as GNOME runs it: mutter 43
# headless with one virtual monitor, in a D-Bus session of its own, with a
# stand-in for gnome-session's inhibitors (lib/session_manager.py).
# - `kelvanto --idle-watch` starts the full-screen show through mutter's
#   idle monitor once the session has been idle for the timeout; the
#   picture it draws (--dump-frame, as mutter alone offers no screenshot)
#   shows a bout;
# - with an inhibitor held (a video playing), no show starts; once it is
#   released, the show starts after the timeout;
# - SIGTERM ends the watcher and its show.
#   mutter.sh BINARY
set -euo pipefail
bin=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in mutter dbus-run-session gdbus convert; do
  command -v "$tool" > /dev/null || fail "$tool is missing (scripts/setup.sh wayland)"
done
/usr/bin/python3 -c "import gi" 2> /dev/null || fail "python3-gi is missing (scripts/setup.sh wayland)"
source "$here/lib/session.sh"
session_begin
trap stop_session EXIT
out=$session_dir/out
# Where the session's user can read it.
cp "$here/lib/session_manager.py" "$session_dir/session_manager.py"
chmod 644 "$session_dir/session_manager.py"

start_session_bus
session_env+=(WAYLAND_DISPLAY=wayland-0)
on_bus() { as_user gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.NameHasOwner "$1" 2> /dev/null | grep -q true; }
wait_on_bus() {
  for _ in $(seq 100); do on_bus "$1" && return 0; sleep 0.1; done
  fail "$1 is not on the bus"
}
as_user_bg mutter mutter --headless --wayland --no-x11 --virtual-monitor 640x360
wait_on_bus org.gnome.Mutter.IdleMonitor
as_user_bg session-manager /usr/bin/python3 "$session_dir/session_manager.py" serve
wait_on_bus org.gnome.SessionManager
inhibited() { as_user gdbus call --session --dest org.gnome.SessionManager --object-path /org/gnome/SessionManager \
  --method org.gnome.SessionManager.IsInhibited 8 | grep -q true; }

show_of() { pgrep -P "$1" || true; }
# stop_watcher PID: SIGTERM ends it and its show within 2 s.
stop_watcher() {
  local show
  show=$(show_of "$1")
  kill "$1"
  for _ in $(seq 20); do running "$1" || break; sleep 0.1; done
  running "$1" && fail "the watcher still runs 2 s after SIGTERM"
  [ -z "$show" ] || ! running "$show" || fail "the show outlived the watcher"
  local status=0
  wait "$1" || status=$?
  # As every host mode, it ends by the signal it was sent (128 + 15).
  [ "$status" -eq 143 ] || fail "the watcher exited with $status on SIGTERM"
}

# --- idle for 3 s: the show starts, full screen, drawing the bout
as_user_bg watch "$bin" --idle-watch 0.05 --dump-frame "$out/frame.png"
watcher=$!
show=""
for _ in $(seq 100); do show=$(show_of "$watcher"); [ -n "$show" ] && break; sleep 0.1; done
[ -n "$show" ] || fail "no show 10 s after the watcher started: $(cat "$out/watch.log")"
grep -q "GNOME's idle monitor" "$out/watch.log" || fail "the watcher says: $(cat "$out/watch.log")"
grep -q -- "/s" "/proc/$show/cmdline" || fail "the watcher started: $(tr '\0' ' ' < "/proc/$show/cmdline")"
# The picture is renewed once a second; the camera may turn away from a
# figure for a moment, so it is looked at for up to 15 s.
drawn=""
for _ in $(seq 30); do
  [ -s "$out/frame.png" ] && cp "$out/frame.png" "$out/shown.png" && shows_bout "$out/shown.png" && { drawn=1; break; }
  sleep 0.5
done
[ -n "$drawn" ] || fail "the show draws no bout: $(python3 "$here/../cli/lib/scene_parts.py" "$out/shown.png" 2>&1)"
stop_watcher "$watcher"
echo "mutter: the idle watcher starts the show through GNOME's idle monitor"

# --- a video holds idling off: no show while it plays, the show after it
as_user_bg hold /usr/bin/python3 "$session_dir/session_manager.py" hold
holder=$!
for _ in $(seq 50); do inhibited && break; sleep 0.1; done
inhibited || fail "the stand-in session manager does not report the inhibitor"
as_user_bg watch-held "$bin" --idle-watch 0.05
watcher=$!
sleep 8
[ -z "$(show_of "$watcher")" ] || fail "a show started while idling was inhibited"
kill "$holder"
for _ in $(seq 50); do inhibited || break; sleep 0.1; done
released=$(date +%s%N)
show=""
for _ in $(seq 120); do show=$(show_of "$watcher"); [ -n "$show" ] && break; sleep 0.1; done
[ -n "$show" ] || fail "no show 12 s after the inhibitor went away"
after=$((($(date +%s%N) - released) / 1000000))
[ "$after" -ge 2500 ] || fail "the show started ${after} ms after the inhibitor went, before the timeout ran again"
stop_watcher "$watcher"
echo "mutter: no show while idling is inhibited; the show ${after} ms after the inhibitor went"
echo "mutter: all checks passed"
