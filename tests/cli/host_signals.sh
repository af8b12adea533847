#!/usr/bin/env bash
# A host can always end the saver: SIGTERM, SIGINT and SIGHUP end it within
# 0.5 s in every mode, the settings window included, during start-up and
# while the script error box waits for an answer, no window of its own is
# left, and it ends by that signal. Where nobody can answer a box (inside a
# host's window) a script error goes to stderr and the log and shows in a
# corner of the picture, as FILE:LINE:COLUMN: message.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/xvfb.sh"
start_xvfb 1280x720x24
work=$(mktemp -d)
trap 'kill $(jobs -p) 2> /dev/null || true; stop_xvfb; rm -rf "$work" || true' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
# Mesa's shader-cache thread runs at nice 19 (SCHED_BATCH): on a loaded
# machine it is the last thread of a dying process to get the processor,
# and the process and its window last until it has (up to 1.9 s after the
# signal on two busy cores, against 0.3 s without it). Without that thread
# the time measured is the saver's own.
export MESA_SHADER_CACHE_DISABLE=true
fail() { echo "FAIL: $*" >&2; exit 1; }
printf 'addbox(vec(1,1,1),vec(0,5,0),4,0);\nx = ;\n' > "$work/broken.kvd"

our_windows() { xwininfo -root -tree | grep -cE '"(Error in MOD file|Kelvanto Dreams|Configure Kelvanto Dreams Screensaver)"' || true; }
wait_for_window() {  # wait_for_window NAME PID
  for _ in $(seq 300); do
    xwininfo -root -tree | grep -q "\"$1\"" && return 0
    kill -0 "$2" 2> /dev/null || fail "the saver ended before its '$1' window showed"
    sleep 0.1
  done
  fail "no '$1' window"
}
# Microseconds of the wall clock, from a builtin: nothing is started, so a
# loaded machine cannot put a delay between the reading and what follows.
#   now_us VARIABLE
now_us() { printf -v "$1" '%s' "${EPOCHREALTIME/[.,]/}"; }
# Whether process $1 is still running; one that has ended but is not yet
# reaped by this shell (a zombie) has ended. Builtins only, as above.
running() {
  local stat
  { read -r stat < "/proc/$1/stat"; } 2> /dev/null || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ] && [ "${stat%% *}" != X ]
}
# ends_in_time SIGNAL PID WHAT: the signal ends the process within 0.5 s,
# by that signal (status 128 + its number), no window left. The clock is
# read before each look, so a look that finds it running proves it ran at
# least that long; a slow test never fails a saver that ended in time.
ends_in_time() {
  local start now status=0
  kill "-$1" "$2"
  now_us start
  while now_us now && running "$2"; do
    [ $(( (now - start) / 1000 )) -le 500 ] || fail "$3: still running 0.5 s after SIG$1"
    sleep 0.02
  done
  wait "$2" 2> /dev/null || status=$?
  [ "$status" -eq $((128 + $(kill -l "$1"))) ] || fail "$3: exit status $status after SIG$1"
  # The X server destroys the windows once it reads the closed connection.
  for _ in $(seq 50); do [ "$(our_windows)" -eq 0 ] && break; sleep 0.1; done
  [ "$(our_windows)" -eq 0 ] || fail "$3: a window is left after SIG$1: $(xwininfo -root -tree | grep -E 'Error in MOD|Kelvanto')"
  echo "$3: SIG$1 ended it in at most $(( (now - start) / 1000 )) ms"
}

# The settings window, whose toolkit would otherwise take SIGINT and
# SIGTERM for itself.
for signal in TERM INT HUP; do
  "$bin" -c 2> "$work/err" &
  saver=$!
  wait_for_window "Configure Kelvanto Dreams Screensaver" "$saver"
  ends_in_time "$signal" "$saver" "settings window"
done

# The box of a desktop window: its full title, and where the error lies
# as a compiler says it, on stderr too.
"$bin" --window 640x360 --mod "$work/broken.kvd" 2> "$work/err" &
saver=$!
wait_for_window "Error in MOD file" "$saver"
grep -qx "$work/broken.kvd:2:5: Value or ( expected" "$work/err" || fail "stderr does not place the error: $(cat "$work/err")"
grep -qx '    ^' "$work/err" || fail "no caret on stderr: $(cat "$work/err")"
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

# Inside a host's window nobody answers a box: stderr, the log and a corner
# of the picture say where the error lies, and SIGHUP ends it.
python3 "$here/x11_host_window.py" 640 360 > "$work/host-id" &
host=$!
for _ in $(seq 100); do [ -s "$work/host-id" ] && break; sleep 0.05; done
"$bin" -window-id "$(cat "$work/host-id")" --mod "$work/broken.kvd" 2> "$work/err" &
saver=$!
for _ in $(seq 300); do grep -q "Error in MOD file" "$work/err" && break; sleep 0.1; done
grep -qx "kelvanto: Error in MOD file: $work/broken.kvd:2:5: Value or ( expected" "$work/err" || fail "stderr: $(cat "$work/err")"
# The log line follows the one on stderr.
logged() { grep -qx "Error in MOD file: $work/broken.kvd:2:5: Value or ( expected" "$work/state/kelvanto/debug.!" 2> /dev/null; }
for _ in $(seq 100); do logged && break; sleep 0.1; done
logged || fail "not in the log: $(cat "$work/state/kelvanto/debug.!" 2> /dev/null)"
! xwininfo -root -tree | grep -q '"Error in MOD file"' || fail "a box was shown inside a host's window"
# The notice: light text on a dark backdrop along the bottom, where the
# empty world is an even dark blue.
noticed=0
for _ in $(seq 50); do
  import -window "$(cat "$work/host-id")" "$work/notice.png" 2> /dev/null || true
  lit=$(convert "$work/notice.png" -crop 640x50+0+310 +repage -fx '(r>0.8&&g>0.6&&b<0.6)?1:0' \
    -format '%[fx:round(mean*w*h)]' info: 2> /dev/null || echo 0)
  [ "$lit" -gt 200 ] && { noticed=1; break; }
  sleep 0.1
done
[ "$noticed" -eq 1 ] || fail "no notice of the error in the picture"
ends_in_time HUP "$saver" "preview"
kill "$host"
echo "host signals: all checks passed"
