#!/usr/bin/env bash
# kelvanto.scr /s with a stored display mode no display shows: a 1x1 or
# 2x2 mode once left it black at full load, deaf to key and mouse, and
# 16384x16384 took gigabytes. Each gives way to the default resolution with
# a line in the log; the saver draws and ends on the mouse.
source "$(dirname "$0")/lib/common.sh"
log="$WINEPREFIX/drive_c/users/${USER:-$(id -un)}/AppData/Local/Kelvanto/debug.!"

for mode in "1 1" "2 2" "16384 16384"; do
  set -- $mode
  hex=$(perl -e 'print unpack("H*", pack("l<6", @ARGV))' -- "$1" "$2" 32 0 1 0)
  wine reg add 'HKCU\Software\Drelix\Kelvanto' /v configf /t REG_BINARY /d "$hex" /f > /dev/null 2>&1
  rm -f "$log"
  xdotool mousemove 320 240
  wine "$KELVANTO_SCR" /s --seed 3 > "$work/out" 2>&1 &
  pid=$!
  drawn=0
  for _ in $(seq 300); do
    kill -0 "$pid" 2> /dev/null || fail "$1x$2: the saver ended by itself: $(cat "$work/out")"
    screen "$work/screen.png"
    [ -s "$work/screen.png" ] && [ "$(pixel "$work/screen.png" 640 360)" != "0,0,0" ] && { drawn=1; break; }
    sleep 0.2
  done
  [ "$drawn" -eq 1 ] || fail "$1x$2: nothing drawn"
  window=$(xdotool search --name "^Kelvanto Dreams$" | head -n 1)
  xdotool windowfocus --sync "$window" 2> /dev/null || true
  xdotool mousemove 500 400
  ended_within "$pid" 50 || fail "$1x$2: moving the mouse did not end it within 5 s"
  wait "$pid" || fail "$1x$2: exit status $?"
  grep -q "stored display mode $1x$2 is not within 64x48" "$log" 2> /dev/null ||
    fail "$1x$2: no line in the log: $(cat "$log" 2> /dev/null)"
done
wine reg delete 'HKCU\Software\Drelix\Kelvanto' /v configf /f > /dev/null 2>&1 || true
echo ok
