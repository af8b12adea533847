#!/usr/bin/env bash
# Host modes under Xvfb: a preview draws into the host's window and keeps
# running through input there; -root draws on the root window; both end
# when the host ends them.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/xvfb.sh"
start_xvfb
work=$(mktemp -d)
trap 'kill $(jobs -p) 2> /dev/null || true; stop_xvfb; rm -rf "$work" || true' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state SDL_AUDIODRIVER=dummy

fail() { echo "FAIL: $*"; exit 1; }
# Mean brightness (0..1) of a window's contents.
brightness() { import -window "$1" -colorspace gray -format '%[fx:mean]' info: 2> /dev/null; }
# The bout fades in from black to the dark blue clear colour within a second
# of the first frame; start-up may take a while on a loaded machine.
is_drawn() { awk -v b="$1" 'BEGIN { exit !(b > 0.02 && b < 0.9) }'; }
wait_drawn() {
  local b=""
  for _ in $(seq 60); do
    kill -0 "$2" 2> /dev/null || fail "$3 exited by itself"
    b=$(brightness "$1")
    is_drawn "$b" && return 0
    sleep 0.5
  done
  fail "$3 not drawn (brightness $b)"
}

# Preview: the host's white window shows the saver and input does not end it.
python3 "$here/x11_host_window.py" 320 240 > "$work/host-id" &
host=$!
for _ in $(seq 100); do [ -s "$work/host-id" ] && break; sleep 0.05; done
wid=$(cat "$work/host-id")
[ "$(brightness "$wid")" != "" ] || fail "no host window"
# A stored mod that has gone away: noted on stderr and in the log, and the
# default ring is shown.
mkdir -p "$XDG_CONFIG_HOME/Drelix/Kelvanto"
echo "$work/gone.kvd" > "$XDG_CONFIG_HOME/Drelix/Kelvanto/modfile"
"$bin" /p "$((wid))" 2> "$work/preview.err" &
saver=$!
wait_drawn "$wid" "$saver" "preview"
note="cannot read the arena mod $work/gone.kvd: cannot be opened; showing the default ring"
grep -qxF "kelvanto: $note" "$work/preview.err" || fail "no note of the stored mod on stderr: $(cat "$work/preview.err")"
grep -qxF "$note" "$work/state/kelvanto/debug.!" || fail "no note of the stored mod in the log"
rm "$XDG_CONFIG_HOME/Drelix/Kelvanto/modfile"
xdotool mousemove --window "$wid" 10 10 mousemove --window "$wid" 200 150 click 1 key space
sleep 1
kill -0 "$saver" 2> /dev/null || fail "input in the preview window ended it"
kill "$saver"
wait "$saver" 2> /dev/null || true
kill "$host"

# xscreensaver's spelling of the same.
python3 "$here/x11_host_window.py" 200 150 > "$work/host-id2" &
host=$!
for _ in $(seq 100); do [ -s "$work/host-id2" ] && break; sleep 0.05; done
wid=$(cat "$work/host-id2")
XSCREENSAVER_WINDOW=$wid "$bin" &
saver=$!
wait_drawn "$wid" "$saver" "XSCREENSAVER_WINDOW run"
kill "$saver"; wait "$saver" 2> /dev/null || true
kill "$host"

# -root: the root window shows the saver. With no session bus about, it
# starts none (one would outlive it).
env -u DBUS_SESSION_BUS_ADDRESS "$bin" -root &
saver=$!
wait_drawn root "$saver" "-root"
kill "$saver"; wait "$saver" 2> /dev/null || true
for p in $(pgrep -f "dbus-launch|dbus-daemon" || true); do
  if { tr '\0' '\n' < "/proc/$p/environ"; } 2> /dev/null | grep -qxF "XDG_CONFIG_HOME=$XDG_CONFIG_HOME"; then
    kill -9 "$p"
    fail "the saver started a session bus ($p)"
  fi
done

echo "host modes: all checks passed"
