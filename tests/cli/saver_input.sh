# /s full screen under Xvfb: a key press ends it; so does the mouse moving
# away from where it was, but not a jitter of a pixel or two.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/lib/xvfb.sh"
start_xvfb 1280x720x24
trap 'stop_xvfb; rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=x11

start_saver() {
  xdotool mousemove 640 360
  "$kelvanto" /s 2> "$work/err" &
  pid=$!
  # Full screen: the middle shows the frame, not the empty root.
  wait_until_drawn 640 360 || { kill "$pid"; cat "$work/err"; fail "nothing drawn full screen"; }
  kill -0 "$pid" 2> /dev/null || { cat "$work/err"; fail "the saver ended by itself"; }
}

start_saver
# The first-run default mode is 640x480: on a 16:9 display it keeps its
# 4:3 shape, 960x720 in the middle with black bars beside it.
import -window root "$work/screen.png"
[ "$(pixel "$work/screen.png" 80 360)" = "0,0,0" ] || fail "no black bar beside the 4:3 picture"
[ "$(pixel "$work/screen.png" 1200 600)" = "0,0,0" ] || fail "no black bar on the right"
[ "$(pixel "$work/screen.png" 170 40)" != "0,0,0" ] || fail "the picture does not reach its left edge"
xdotool key a
ended_within "$pid" 300 || { kill "$pid"; fail "a key press did not end it"; }
wait "$pid" || fail "exit status $?"

start_saver
xdotool mousemove 642 361
sleep 0.5
kill -0 "$pid" 2> /dev/null || fail "a two-pixel jitter ended it"
xdotool mousemove 900 500
ended_within "$pid" 300 || { kill "$pid"; fail "moving the mouse did not end it"; }
wait "$pid" || fail "exit status $?"

start_saver
xdotool click 1
ended_within "$pid" 300 || { kill "$pid"; fail "a click did not end it"; }
wait "$pid" || fail "exit status $?"
echo ok
