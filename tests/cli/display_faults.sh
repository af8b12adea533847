#!/usr/bin/env bash
# The display failing the saver: a window id that names no window is
# refused in one line, and the settings window losing its display (the X
# server killed under it) says so in one line instead of ending mute.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/xvfb.sh"
start_xvfb 800x600x24
work=$(mktemp -d)
trap 'kill $(jobs -p) 2> /dev/null || true; stop_xvfb; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; exit 1; }

for id in 0 0x7fffff1; do
  status=0
  timeout 20 "$bin" /p "$id" 2> "$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "/p $id: exit status $status"
  [ "$(wc -l < "$work/err")" -eq 1 ] && grep -q "no such window" "$work/err" || fail "/p $id: $(cat "$work/err")"
done

"$bin" -c 2> "$work/err" &
pid=$!
for _ in $(seq 300); do
  xdotool search --onlyvisible --name "Configure Kelvanto Dreams Screensaver" > /dev/null 2>&1 && break
  sleep 0.1
done
kill -0 "$pid" 2> /dev/null || fail "the settings window did not stay open: $(cat "$work/err")"
stop_xvfb
status=0
for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
kill -0 "$pid" 2> /dev/null && fail "the settings window outlived its display by 10 s"
wait "$pid" || status=$?
[ "$status" -eq 1 ] || fail "-c without its display: exit status $status"
[ "$(wc -l < "$work/err")" -eq 1 ] && grep -q "the display went away" "$work/err" || fail "-c said: $(cat "$work/err")"
echo ok
