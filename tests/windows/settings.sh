#!/usr/bin/env bash
# The settings window under wine, driven by the keyboard as a user would:
# Tab moves between the lists, Home/End/Down choose rows, Enter saves, Esc
# cancels. Saving writes the 24-byte "configf" record to the registry, the
# mod chooser writes "modfile", and the next /s run honours the stored sound
# choice and display mode.
# The stand-in host of /c:HWND comes from KELVANTO_TEST_PROGRAMS (or is
# built here with the mingw-w64 compiler).
source "$(dirname "$0")/lib/common.sh"
source "$(dirname "$0")/lib/registry.sh"
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

key='HKCU\Software\Drelix\Kelvanto'
title="Configure Kelvanto Dreams Screensaver"

# "w h bpp hz detail sound", "none", or "damaged TYPE SIZE". A check reads
# a stored value once and reports what it compared, not a second reading.
record() {
  local line
  line=$(wine reg query "$key" /v configf 2> /dev/null | tr -d '\r' | awk '$1 == "configf"') || true
  [ -n "$line" ] || { echo none; return; }
  read -r _ type hex <<< "$line"
  [ "$type" = REG_BINARY ] && [ ${#hex} -eq 48 ] || { echo "damaged $type ${#hex}"; return; }
  perl -e 'print join(" ", unpack("l<6", pack("H*", $ARGV[0])))' "$hex"
}
expect_record() {  # expect_record RECORD WHAT: the stored record is RECORD after WHAT
  local got
  got=$(record)
  [ "$got" = "$1" ] || fail "$2 stored $got"
}
store() { wine reg add "$key" /v configf /t REG_BINARY /d "$(perl -e 'print unpack("H*", pack("l<6", @ARGV))' "$@")" /f > /dev/null; }

open_window() {
  wine "$KELVANTO_SCR" /c > "$work/out" 2>&1 &
  pid=$!
  wid=""
  for _ in $(seq 300); do
    kill -0 "$pid" 2> /dev/null || fail "the settings window ended at once: $(cat "$work/out")"
    wid=$(xdotool search --onlyvisible --name "$title" 2> /dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "the settings window did not appear"
  xdotool windowfocus --sync "$wid" 2> /dev/null || true
  sleep 0.5
}
keys() { for k in "$@"; do xdotool key "$k"; sleep 0.25; done; }
finish() {
  local status=0
  ended_within "$pid" 100 || fail "the settings window is still open"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status, expected 0: $(cat "$work/out")"
}

wine reg delete "$key" /f > /dev/null 2>&1 || true

# First run: the defaults name a mode the adapter does not list, so the
# default resolution is preselected and Enter saves zeros for it.
open_window; keys Return; finish
expect_record "0 0 0 0 2 1" "first-run save"

# Tab to the detail list, first row; Tab to the sound list, first row.
open_window; keys Tab Home Tab Home Return; finish
expect_record "0 0 0 0 0 0" "chosen rows"

# Reopened, the stored rows are preselected: one row down from "No Shadow"
# is "2  Lights", and the sound stays off.
open_window; keys Tab Down Return; finish
expect_record "0 0 0 0 1 0" "one row down from the preselected stored rows"

# Esc cancels and the close box closes: neither stores anything.
open_window; keys Tab End Escape; finish
expect_record "0 0 0 0 1 0" "Esc"
open_window; keys Tab End; python3 "$root/tests/cli/x11_close_window.py" "$wid"; finish
expect_record "0 0 0 0 1 0" "the close box"

# A mode the adapter no longer lists preselects the default row; a value of
# the wrong type reads as no value at all.
store 1280 720 32 9999 3 1
open_window; keys Return; finish
expect_record "0 0 0 0 3 1" "an unlisted mode"
wine reg add "$key" /v configf /t REG_SZ /d "0 0 0 0 3 1" /f > /dev/null
open_window; keys Return; finish
expect_record "0 0 0 0 2 1" "a damaged record"

# LOAD ARENA MOD... (five tabs on) opens the file chooser; a chosen mod is
# read and saved with the rows. DEFAULT RING (six tabs on) clears it.
mod="$(winepath -w "$root/assets/mods/pillars.kvd")"
open_window; keys Tab Home Tab Tab Tab Tab space
chooser=""
for _ in $(seq 100); do
  chooser=$(xdotool search --onlyvisible --name "^Open$" 2> /dev/null | head -n 1 || true)
  [ -n "$chooser" ] && break
  sleep 0.1
done
[ -n "$chooser" ] || fail "LOAD ARENA MOD... opened no file chooser"
sleep 0.5
xdotool key ctrl+a; xdotool type --delay 5 "$mod"; sleep 0.3; xdotool key Return; finish
stored=$(reg_string "$key" modfile)
[ "$stored" = "$mod" ] || fail "the chosen mod stored $(printf %q "$stored"), expected $(printf %q "$mod")"
expect_record "0 0 0 0 0 1" "choosing a mod"
open_window; keys Tab Tab Tab Tab Tab Tab space; finish
stored=$(reg_string "$key" modfile)
[ -z "$stored" ] || fail "DEFAULT RING left $(printf %q "$stored")"

# A mod whose script fails is built first and refused: a box says where the
# error lies, the window stays, and nothing is stored.
printf 'addbox(vec(1,1,1),vec(0,5,0),4,0);\r\nx = ;\r\n' > "$work/broken.kvd"
open_window; keys Tab Home Tab Tab Tab Tab space
chooser=""
for _ in $(seq 100); do
  chooser=$(xdotool search --onlyvisible --name "^Open$" 2> /dev/null | head -n 1 || true)
  [ -n "$chooser" ] && break
  sleep 0.1
done
[ -n "$chooser" ] || fail "LOAD ARENA MOD... opened no file chooser"
sleep 0.5
xdotool key ctrl+a; xdotool type --delay 5 "$(winepath -w "$work/broken.kvd")"; sleep 0.3; xdotool key Return
box=""
for _ in $(seq 100); do
  box=$(xdotool search --onlyvisible --name "^Error in MOD file$" 2> /dev/null | head -n 1 || true)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "a broken mod was not refused"
kill -0 "$pid" 2> /dev/null || fail "the window ended on a broken mod"
xdotool windowfocus --sync "$box" 2> /dev/null || true
xdotool key Return; sleep 0.5
kill -0 "$pid" 2> /dev/null || fail "the window ended when the box was answered"
xdotool windowfocus --sync "$wid" 2> /dev/null || true
keys Escape; finish
stored=$(reg_string "$key" modfile)
[ -z "$stored" ] || fail "a broken mod was stored: $(printf %q "$stored")"

# Started by a host as "/c:HWND", the window is owned by the host's window
# and keeps it disabled while it is open, as a settings dialog does.
before=$(record)
host=${KELVANTO_TEST_PROGRAMS:-}/settings_owner_host.exe
if [ ! -f "$host" ]; then
  # Run on its own, outside the Windows stage: build the stand-in host here.
  host=$work/settings_owner_host.exe
  x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -static "$here/settings_owner_host.cpp" -o "$host"
fi
wine "$host" "$(winepath -w "$KELVANTO_SCR")" || fail "the settings window under a host's window"
expect_record "$before" "closing the owned settings window"

# The next /s run uses the stored record: its window takes the stored mode's
# size (the desktop's for the default resolution), and with the sound off
# nothing reaches the sound device while with it on the music does. The
# ALSA file plugin records what the saver plays; HOME is the saver's own,
# so the prefix is unchanged.
screen=$(xdotool getdisplaygeometry | tr ' ' x)
run_saver() {  # label expected-size [alsa-device]; sets played: the non-zero bytes the device received
  local home="$work/home-$1"
  mkdir -p "$home"
  printf 'pcm.!default { type file slave.pcm "%s" file "%s" format "raw" }\n' "${3:-null}" "$home/sound.raw" \
    > "$home/.asoundrc"
  HOME="$home" wine "$KELVANTO_SCR" /s > "$work/saver.out" 2>&1 &
  local saver=$! size=""
  # The window opens on the desktop and takes the device's mode once that
  # is set, so its final size is waited for.
  for _ in $(seq 150); do
    size=$(xdotool search --onlyvisible --name '^Kelvanto Dreams$' getwindowgeometry 2> /dev/null |
      awk '/Geometry/ { print $2; exit }' || true)
    [ "$size" = "$2" ] && break
    sleep 0.1
  done
  [ "$size" = "$2" ] || fail "/s with the $1 record drew in a window of '$size', expected $2"
  sleep 3
  kill -0 "$saver" 2> /dev/null || fail "/s ended by itself: $(cat "$work/saver.out")"
  xdotool key a
  ended_within "$saver" 100 || fail "/s did not end on a key"
  local status=0
  wait "$saver" || status=$?
  [ "$status" -eq 0 ] || fail "/s with the $1 record ended with status $status: $(cat "$work/saver.out")"
  # Non-zero samples, not bytes: an opened but silent device writes zeros.
  played=$(python3 -c "
import sys
try: data = open(sys.argv[1], 'rb').read()
except OSError: data = b''
print(sum(1 for b in data[::7] if b))" "$home/sound.raw")
}
# A mode the list offers (the first one, one row below the default row),
# as the window stores it: the saver takes that mode's size. A mode the
# list does not offer is the default resolution, the desktop's size.
wine reg delete "$key" /v configf /f > /dev/null 2>&1 || true
open_window; keys Down Return; finish
listed=$(record)
read -r mode_w mode_h mode_bpp mode_hz _ <<< "$listed"
[ "${mode_w:-0}" -gt 0 ] || fail "the first listed mode stored $listed"
store "$mode_w" "$mode_h" "$mode_bpp" "$mode_hz" 0 0
run_saver quiet "${mode_w}x$mode_h"
[ "$played" -eq 0 ] || fail "/s with the sound off still played ($played non-zero bytes)"
store 640 480 32 0 3 1
run_saver loud "$screen"
[ "$played" -gt 10000 ] || fail "/s with the sound on played nothing ($played non-zero bytes)"
# Without a sound device the show goes on, silent and without complaint.
run_saver deaf "$screen" nosuchdevice
[ "$played" -eq 0 ] || fail "/s without a sound device recorded sound"
# (An error box would have taken the key that ended it.)

echo "settings window: all checks passed"
