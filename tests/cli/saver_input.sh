# /s full screen under Xvfb: the first run fills a 1920x1080 screen; a key
# press ends it; so does the mouse moving away from where it was, but not
# a jitter of a pixel or two.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/lib/xvfb.sh"
start_xvfb 1920x1080x24
trap 'stop_xvfb; rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=x11

start_saver() {
  xdotool mousemove 960 540
  "$kelvanto" /s 2> "$work/err" &
  pid=$!
  # Full screen: the middle shows the frame, not the empty root.
  wait_until_drawn 960 540 || { kill "$pid"; cat "$work/err"; fail "nothing drawn full screen"; }
  kill -0 "$pid" 2> /dev/null || { cat "$work/err"; fail "the saver ended by itself"; }
}

start_saver
# The first run's 640x480 is no mode this display lists (the settings
# window shows "DEFAULT RESOLUTION ***" for it), so the picture is drawn
# at the desktop's size: no bars, nothing blurred up from 640x480.
sleep 1
import -window root "$work/screen.png"
bare=$(python3 "$(dirname "$0")/lib/unfilled.py" "$work/screen.png")
awk -v b="$bare" 'BEGIN { exit !(b < 0.02) }' || fail "the first run does not fill the screen (bare share $bare)"
for point in "20 540" "1900 540" "960 1070"; do
  # shellcheck disable=SC2086
  [ "$(pixel "$work/screen.png" $point)" != "0,0,0" ] || fail "black at $point: the picture does not fill the screen"
done
xdotool key a
ended_within "$pid" 300 || { kill "$pid"; fail "a key press did not end it"; }
wait "$pid" || fail "exit status $?"

start_saver
xdotool mousemove 962 541
sleep 0.5
kill -0 "$pid" 2> /dev/null || fail "a two-pixel jitter ended it"
xdotool mousemove 1300 800
ended_within "$pid" 300 || { kill "$pid"; fail "moving the mouse did not end it"; }
wait "$pid" || fail "exit status $?"

start_saver
xdotool click 1
ended_within "$pid" 300 || { kill "$pid"; fail "a click did not end it"; }
wait "$pid" || fail "exit status $?"
echo ok
