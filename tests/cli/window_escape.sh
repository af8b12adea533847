# --window under Xvfb: mouse movement does not end it, Esc does.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/lib/xvfb.sh"
start_xvfb 1280x720x24
trap 'stop_xvfb; rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=x11

"$kelvanto" --window 320x240 2> "$work/err" &
pid=$!
timeout 30 xdotool search --sync --name "Kelvanto Dreams" > /dev/null || { kill "$pid"; cat "$work/err"; fail "no window"; }
wid=$(xdotool search --name "Kelvanto Dreams" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$wid")"
wait_until_drawn $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) || { kill "$pid"; cat "$work/err"; fail "nothing drawn"; }
xdotool mousemove 640 360
sleep 0.3
xdotool mousemove 700 400
sleep 0.5
kill -0 "$pid" 2> /dev/null || fail "mouse movement ended the window"
xdotool key Escape
ended_within "$pid" 300 || { kill "$pid"; fail "Esc did not end it"; }
wait "$pid" || fail "exit status $?"
echo ok
