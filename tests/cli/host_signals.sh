#!/usr/bin/env bash
# A host can always end the saver: SIGTERM, SIGINT and SIGHUP end it within
# 0.5 s in every mode, during start-up and while the script error box waits
# for an answer, and no window of its own is left. Where nobody can answer
# a box (inside a host's window) a script error goes to stderr and the log,
# naming the file.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/xvfb.sh"
start_xvfb 1280x720x24
work=$(mktemp -d)
trap 'kill $(jobs -p) 2> /dev/null || true; stop_xvfb; rm -rf "$work" || true' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
fail() { echo "FAIL: $*" >&2; exit 1; }
printf 'addbox(vec(1,1,1),vec(0,5,0),4,0);\nx = ;\n' > "$work/broken.kvd"

our_windows() { xwininfo -root -tree | grep -cE '"(Error in MOD file|Kelvanto Dreams)"' || true; }
wait_for_window() {  # wait_for_window NAME PID
  for _ in $(seq 300); do
    xwininfo -root -tree | grep -q "\"$1\"" && return 0
    kill -0 "$2" 2> /dev/null || fail "the saver ended before its '$1' window showed"
    sleep 0.1
  done
  fail "no '$1' window"
}
# ends_in_time SIGNAL PID WHAT: the signal ends the process within 0.5 s, status 0, no window left.
ends_in_time() {
  local start end status=0
  start=$(date +%s%N)
  kill "-$1" "$2"
  while kill -0 "$2" 2> /dev/null; do
    [ $(( ($(date +%s%N) - start) / 1000000 )) -le 500 ] || fail "$3: still running 0.5 s after SIG$1"
    sleep 0.02
  done
  end=$(date +%s%N)
  wait "$2" || status=$?
  [ "$status" -eq 0 ] || fail "$3: exit status $status after SIG$1"
  sleep 0.2
  [ "$(our_windows)" -eq 0 ] || fail "$3: a window is left after SIG$1: $(xwininfo -root -tree | grep -E 'Error in MOD|Kelvanto')"
  echo "$3: SIG$1 ended it in $(( (end - start) / 1000000 )) ms"
}

# The box of a desktop window: its full title, the file's name and the error in its text.
"$bin" --window 640x360 --mod "$work/broken.kvd" 2> "$work/err" &
saver=$!
wait_for_window "Error in MOD file" "$saver"
sleep 0.5
import -window root "$work/box.png"
box=$(xwininfo -root -tree | awk '/"Error in MOD file"/ { print $1; exit }')
[ "$(xwininfo -id "$box" | awk '/Width:/ { print $2 }')" -ge 300 ] || fail "the box is too narrow for its title"
ends_in_time TERM "$saver" "error box"

# Answered with Enter, the box goes and the bout goes on in an empty world;
# SIGINT ends that.
"$bin" --window 640x360 --mod "$work/broken.kvd" 2> "$work/err" &
saver=$!
wait_for_window "Error in MOD file" "$saver"
box=$(xwininfo -root -tree | awk '/"Error in MOD file"/ { print $1; exit }')
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 50); do xwininfo -root -tree | grep -q '"Error in MOD file"' || break; sleep 0.1; done
! xwininfo -root -tree | grep -q '"Error in MOD file"' || fail "Enter did not close the box"
sleep 1
kill -0 "$saver" 2> /dev/null || fail "the saver ended when the box was answered"
ends_in_time INT "$saver" "after the box"

# Full screen during start-up (textures are still being made).
"$bin" /s 2> "$work/err" &
saver=$!
wait_for_window "Kelvanto Dreams" "$saver"
ends_in_time TERM "$saver" "start-up"

# Inside a host's window nobody answers a box: stderr and the log name the
# file, and SIGHUP ends it.
python3 "$here/x11_host_window.py" 320 180 > "$work/host-id" &
host=$!
for _ in $(seq 100); do [ -s "$work/host-id" ] && break; sleep 0.05; done
"$bin" -window-id "$(cat "$work/host-id")" --mod "$work/broken.kvd" 2> "$work/err" &
saver=$!
for _ in $(seq 300); do grep -q "Error in MOD file" "$work/err" && break; sleep 0.1; done
grep -q "^kelvanto: Error in MOD file $work/broken.kvd: " "$work/err" || fail "stderr: $(cat "$work/err")"
grep -q "^Error in MOD file $work/broken.kvd: " "$work/state/kelvanto/debug.!" || fail "not in the log"
! xwininfo -root -tree | grep -q '"Error in MOD file"' || fail "a box was shown inside a host's window"
sleep 0.5
ends_in_time HUP "$saver" "preview"
kill "$host"
echo "host signals: all checks passed"
