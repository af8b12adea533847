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
trap 'kill $(jobs -p) 2> /dev/null || true; stop_xvfb; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy

fail() { echo "FAIL: $*"; exit 1; }
# Mean brightness (0..1) of a window's contents.
brightness() { import -window "$1" -colorspace gray -format '%[fx:mean]' info: 2> /dev/null; }
# The bout fades in from black to the dark blue clear colour within a second.
is_drawn() { awk -v b="$1" 'BEGIN { exit !(b > 0.02 && b < 0.9) }'; }

# Preview: the host's white window shows the saver and input does not end it.
python3 "$here/x11_host_window.py" 320 240 > "$work/host-id" &
host=$!
for _ in $(seq 100); do [ -s "$work/host-id" ] && break; sleep 0.05; done
wid=$(cat "$work/host-id")
[ "$(brightness "$wid")" != "" ] || fail "no host window"
"$bin" /p "$((wid))" &
saver=$!
sleep 3
kill -0 "$saver" 2> /dev/null || fail "preview exited by itself"
b=$(brightness "$wid")
is_drawn "$b" || fail "preview window not drawn (brightness $b)"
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
sleep 3
kill -0 "$saver" 2> /dev/null || fail "XSCREENSAVER_WINDOW run exited by itself"
b=$(brightness "$wid")
is_drawn "$b" || fail "XSCREENSAVER_WINDOW window not drawn (brightness $b)"
kill "$saver"; wait "$saver" 2> /dev/null || true
kill "$host"

# -root: the root window shows the saver.
"$bin" -root &
saver=$!
sleep 3
kill -0 "$saver" 2> /dev/null || fail "-root exited by itself"
b=$(brightness root)
is_drawn "$b" || fail "root window not drawn (brightness $b)"
kill "$saver"; wait "$saver" 2> /dev/null || true

echo "host modes: all checks passed"
