# A stored display mode no display could show (a damaged or hostile record:
# 1x1, or 16384x16384, which took gigabytes and seconds to open) gives way
# to the default resolution with one line saying so: the saver shows the
# bout and ends on the mouse at once. A mode the display has is kept.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/lib/xvfb.sh"
start_xvfb 1280x720x24
trap 'stop_xvfb; rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=x11
record="$XDG_CONFIG_HOME/Drelix/Kelvanto/configf"
mkdir -p "$(dirname "$record")"

while read -r width height replaced; do
  perl -e 'print pack("l<6", @ARGV)' -- "$width" "$height" 32 0 2 0 > "$record"
  xdotool mousemove 640 360
  "$kelvanto" /s 2> "$work/err" &
  pid=$!
  wait_until_drawn 640 360 || { kill "$pid"; cat "$work/err"; fail "${width}x$height: nothing drawn"; }
  # The bout itself, not a few pixels blown up over the screen, and no
  # back buffer of gigabytes behind it.
  sleep 1
  import -window root "$work/screen.png"
  colours=$(convert "$work/screen.png" -format '%k' info:)
  [ "$colours" -gt 200 ] || fail "${width}x$height: $colours colours on the screen"
  peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
  [ "$peak" -lt 1000000 ] || fail "${width}x$height: $peak kB resident"
  lines=$(grep -c "the stored display mode ${width}x$height is not within 64x48 to 1280x720" "$work/err" || true)
  [ "$lines" -eq "$replaced" ] || { cat "$work/err"; fail "${width}x$height: $lines lines about the mode"; }
  xdotool mousemove 900 500
  ended_within "$pid" 30 || { kill "$pid"; fail "${width}x$height: the mouse did not end it within 3 s"; }
  wait "$pid" || fail "${width}x$height: exit status $?"
done << 'CASES'
1 1 1
2 2 1
16384 16384 1
-640 480 1
1280 721 1
800 600 0
CASES
grep -q "stored display mode" "$XDG_STATE_HOME/kelvanto/debug.!" || fail "the log has no line about the mode"

# A first run (nothing stored) on a screen smaller than the default
# 640x480 fills the screen without a word about a stored mode.
stop_xvfb
start_xvfb 320x240x24
rm -f "$record"
xdotool mousemove 160 120
"$kelvanto" /s 2> "$work/err" &
pid=$!
wait_until_drawn 160 120 || { kill "$pid"; cat "$work/err"; fail "first run: nothing drawn"; }
! grep -q "display mode" "$work/err" || { cat "$work/err"; fail "first run: a line about a stored mode"; }
xdotool mousemove 300 200
ended_within "$pid" 30 || { kill "$pid"; fail "first run: the mouse did not end it within 3 s"; }
wait "$pid" || fail "first run: exit status $?"
echo ok
