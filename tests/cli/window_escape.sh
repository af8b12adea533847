# --window under Xvfb: mouse movement does not end it, Esc does.
source "$(dirname "$0")/common.inc"
if [ -z "${INSIDE_XVFB:-}" ]; then
  INSIDE_XVFB=1 exec xvfb-run -a -s '-screen 0 1280x720x24' bash "$0" "$@"
fi
export SDL_VIDEODRIVER=x11

"$kelvanto" --window 320x240 2> "$work/err" &
pid=$!
timeout 10 xdotool search --sync --name "Kelvanto Dreams" > /dev/null || { kill "$pid"; cat "$work/err"; fail "no window"; }
xdotool mousemove 640 360
sleep 0.3
xdotool mousemove 700 400
sleep 0.5
kill -0 "$pid" 2> /dev/null || fail "mouse movement ended the window"
xdotool key Escape
ended_within "$pid" 100 || { kill "$pid"; fail "Esc did not end it"; }
wait "$pid" || fail "exit status $?"
echo ok
