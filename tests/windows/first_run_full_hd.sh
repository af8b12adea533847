#!/usr/bin/env bash
# The first full-screen run on a 1920x1080 screen fills all of it: the
# default record's 640x480 is no mode the display lists, so the saver takes
# the desktop's size. A screen and a wine prefix of its own, so the other
# checks keep theirs.
source "$(dirname "$0")/lib/common.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/cli/lib/xvfb.sh"
trap 'wineserver -k 2> /dev/null || true; kill $(jobs -p) 2> /dev/null || true; rm -rf "$work"' EXIT
export WINEPREFIX=$work/prefix
start_xvfb 1920x1080x24
wineboot -i > /dev/null 2>&1
wineserver -w
cp /usr/share/fonts/truetype/liberation/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2> /dev/null || true

wine "$KELVANTO_SCR" /s --seed 3 > "$work/out" 2>&1 &
pid=$!
drawn=0
for _ in $(seq 600); do
  kill -0 "$pid" 2> /dev/null || fail "the saver ended by itself: $(cat "$work/out")"
  screen "$work/screen.png"
  if [ -s "$work/screen.png" ] && [ "$(pixel "$work/screen.png" 1917 1077)" != "0,0,0" ]; then drawn=1; break; fi
  sleep 0.2
done
[ "$drawn" -eq 1 ] || fail "the bottom-right corner of the 1920x1080 screen is never drawn"
sleep 2
screen "$work/screen.png"
[ "$(identify -format '%wx%h' "$work/screen.png")" = 1920x1080 ] || fail "the screen is not 1920x1080"
bare=$(python3 "$root/tests/cli/lib/unfilled.py" "$work/screen.png")
awk -v b="$bare" 'BEGIN { exit !(b < 0.02) }' || fail "the first run does not fill the screen (bare share $bare)"
echo "first run fills 1920x1080 (bare share $bare)"
