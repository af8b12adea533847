#!/usr/bin/env bash
# The idle watcher in an X11 session without xscreensaver or GNOME (no
# session bus at all): the X server's screen-saver extension says when the
# session has been idle. The show starts after the timeout, a key ends it,
# the watcher starts it again, SIGTERM ends both, and no session bus is
# started on the way. A second watcher in the session leaves at once.
#   idle_x11.sh BINARY
set -euo pipefail
bin=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$here/lib/session.sh"
session_begin
trap stop_session EXIT
out=$session_dir/out
start_xvfb 640x360x24
session_env+=(DISPLAY="$DISPLAY")
show_of() { pgrep -P "$1" || true; }
wait_show() {  # wait_show WATCHER TENTHS [NOT_PID]: prints the pid of a show other than NOT_PID
  local show
  for _ in $(seq "$2"); do
    show=$(show_of "$1" | grep -vx "${3:-0}" || true)
    [ -n "$show" ] && { echo "$show"; return 0; }
    sleep 0.1
  done
  return 1
}

xdotool mousemove 320 180
as_user_bg watch "$bin" --idle-watch 0.05
watcher=$!
started=$(date +%s%N)
show=$(wait_show "$watcher" 100) || fail "no show 10 s after the watcher started: $(cat "$out/watch.log")"
after=$((($(date +%s%N) - started) / 1000000))
[ "$after" -ge 2500 ] || fail "the show started after ${after} ms, before the 3 s timeout"
grep -q "screen-saver extension" "$out/watch.log" || fail "the watcher says: $(cat "$out/watch.log")"
# One watcher a session: a second leaves at once.
status=0
as_user timeout 5 "$bin" --idle-watch 0.05 > /dev/null 2> "$out/second.err" || status=$?
[ "$status" -eq 3 ] && [ "$(wc -l < "$out/second.err")" -eq 1 ] ||
  fail "a second watcher gave status $status: $(cat "$out/second.err")"
shown=""
for _ in $(seq 60); do
  import -window root "$out/shown.png" 2> /dev/null || true
  [ -s "$out/shown.png" ] && shows_bout "$out/shown.png" && { shown=1; break; }
  sleep 0.5
done
[ -n "$shown" ] || fail "no bout on the screen during the show"
xdotool key space
for _ in $(seq 10); do running "$show" || break; sleep 0.05; done
running "$show" && fail "the show still runs 0.5 s after a key"
running "$watcher" || fail "the watcher ended with its show"
again=$(wait_show "$watcher" 100 "$show") || fail "no second show after the session was idle again"
kill "$watcher"
for _ in $(seq 20); do running "$watcher" || break; sleep 0.1; done
running "$watcher" && fail "the watcher still runs 2 s after SIGTERM"
running "$again" && fail "the second show outlived the watcher"
status=0
wait "$watcher" || status=$?
# As every host mode, it ends by the signal it was sent (128 + 15).
[ "$status" -eq 143 ] || fail "the watcher exited with $status on SIGTERM"
# GLib starts a bus of its own where there is none (dbus-launch, for this
# display), unless it is never asked for one.
for launcher in $(pgrep -f "dbus-launch --autolaunch" || true); do
  if tr '\0' '\n' < "/proc/$launcher/environ" 2> /dev/null | grep -qx "DISPLAY=$DISPLAY"; then
    kill "$launcher" 2> /dev/null || true
    fail "the watcher started a session bus"
  fi
done
echo "idle (X11): the show after ${after} ms idle, ended by a key, started again, and ended with the watcher"
