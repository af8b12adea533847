# /s full screen under Xvfb: a key press ends it; so does the mouse moving
# away from where it was, but not a jitter of a pixel or two.
source "$(dirname "$0")/common.inc"
if [ -z "${INSIDE_XVFB:-}" ]; then
  INSIDE_XVFB=1 exec xvfb-run -a -s '-screen 0 1280x720x24' bash "$0" "$@"
fi
export SDL_VIDEODRIVER=x11

start_saver() {
  xdotool mousemove 640 360
  "$kelvanto" /s 2> "$work/err" &
  pid=$!
  timeout 10 xdotool search --sync --name "Kelvanto Dreams" > /dev/null || { kill "$pid"; cat "$work/err"; fail "no window"; }
  sleep 0.5
  kill -0 "$pid" 2> /dev/null || { cat "$work/err"; fail "the saver ended by itself"; }
}

start_saver
# It draws full screen: the corner shows the scene, not the empty root.
# Every bout fades in from black, so allow the first frames a few seconds.
drawn=""
for _ in $(seq 20); do
  import -window root "$work/screen.png"
  if [ "$(pixel "$work/screen.png" 0 0)" != "0,0,0" ] || [ "$(pixel "$work/screen.png" 1279 719)" != "0,0,0" ]; then
    drawn=1
    break
  fi
  sleep 0.25
done
[ -n "$drawn" ] || fail "nothing drawn"
xdotool key a
ended_within "$pid" 100 || { kill "$pid"; fail "a key press did not end it"; }
wait "$pid" || fail "exit status $?"

start_saver
xdotool mousemove 642 361
sleep 0.5
kill -0 "$pid" 2> /dev/null || fail "a two-pixel jitter ended it"
xdotool mousemove 900 500
ended_within "$pid" 100 || { kill "$pid"; fail "moving the mouse did not end it"; }
wait "$pid" || fail "exit status $?"

start_saver
xdotool click 1
ended_within "$pid" 100 || { kill "$pid"; fail "a click did not end it"; }
wait "$pid" || fail "exit status $?"
echo ok
