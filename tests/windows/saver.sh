#!/usr/bin/env bash
# kelvanto.scr /s under wine: a topmost full-screen window showing the ring
# and both figures; a second /s leaves at once; a display change does not
# stop it; a key ends it, a mouse jitter does not but a real move does, and
# so do a click and another program coming to the front.
source "$(dirname "$0")/lib/common.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)

# First run: the default record's 640 x 480 is no mode the display lists
# (the settings window shows "DEFAULT RESOLUTION ***" for it), so the saver
# takes the desktop's size and the picture fills the whole screen (at full
# HD too: first_run_full_hd.sh).
wine reg delete 'HKCU\Software\Drelix\Kelvanto' /v configf /f > /dev/null 2>&1 || true

start_saver() {
  xdotool mousemove 320 240
  local started
  started=$(date +%s.%N)
  wine "$KELVANTO_SCR" /s --seed 3 > "$work/out" 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    kill -0 "$pid" 2> /dev/null || fail "the saver ended by itself: $(cat "$work/out")"
    screen "$work/screen.png"
    [ -s "$work/screen.png" ] && [ "$(pixel "$work/screen.png" 2 2)" != "0,0,0" ] && break
    sleep 0.2
  done
  [ "$(pixel "$work/screen.png" 2 2)" != "0,0,0" ] || fail "nothing drawn full screen"
  first_frame=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
  window=$(xdotool search --name "^Kelvanto Dreams$" | head -n 1)
  [ -n "$window" ] || fail "no saver window"
  # Xvfb has no window manager to hand the saver the keyboard focus.
  xdotool windowfocus --sync "$window" 2> /dev/null || true
}

start_saver
echo "first frame $first_frame s after the start"
sleep 3
screen "$work/show.png"
if [ -n "${KELVANTO_KEEP_SCREENSHOTS:-}" ]; then cp "$work/show.png" "$KELVANTO_KEEP_SCREENSHOTS/wine-saver.png"; fi
read -r width height <<< "$(identify -format '%w %h' "$work/show.png")"
bare=$(python3 "$root/tests/cli/lib/unfilled.py" "$work/show.png")
awk -v b="$bare" 'BEGIN { exit !(b < 0.02) }' || fail "the first run does not fill the ${width}x$height screen (bare share $bare)"
[ "$(pixel "$work/show.png" $((width - 3)) $((height - 3)))" != "0,0,0" ] || fail "the bottom-right corner is not drawn"
# The parts of the scene, counted on a 640 x 360 copy of the whole screen.
convert "$work/show.png" -resize 640x360! "$work/show-small.png"
read -r ring blue pale <<< "$(count "$work/show-small.png" 0 0 640 360 "$ring_rule" "$blue_rule" "$pale_rule")"
echo "ring $ring, blue figure $blue, pale figure $pale pixels (of 640 x 360)"
[ "$ring" -gt 30000 ] || { cp "$work/show.png" "${KELVANTO_KEEP:-/tmp}/saver-failed.png"; fail "no ring ($ring pixels)"; }
[ "$blue" -gt 300 ] || fail "no blue figure ($blue pixels)"
[ "$pale" -gt 300 ] || fail "no pale figure ($pale pixels)"

# A second /s while this one runs leaves at once, and this one stays.
wine "$KELVANTO_SCR" /s > /dev/null 2>&1 &
second=$!
ended_within "$second" 150 || fail "a second /s kept running"
wait "$second" || fail "the second /s exited with $?"
kill -0 "$pid" 2> /dev/null || fail "the second /s ended the first"

# A display change (another program switching the mode and back) leaves it
# running and drawing.
wine "${KELVANTO_TEST_PROGRAMS:?}/display_mode.exe" "$width" "$height" 1500 16 > "$work/mode" 2>&1 || fail "mode change: $(cat "$work/mode")"
sleep 1
kill -0 "$pid" 2> /dev/null || fail "a display change ended it: $(cat "$work/out")"
screen "$work/after.png"
compare -metric AE -fuzz 2% "$work/show.png" "$work/after.png" null: 2> "$work/ae" || true
changed=$(cut -d' ' -f1 < "$work/ae")
awk -v c="$changed" 'BEGIN { exit !(c + 0 > 1000) }' || fail "nothing new drawn after the display change ($changed pixels changed)"

xdotool mousemove 322 241
sleep 1
kill -0 "$pid" 2> /dev/null || fail "a two-pixel jitter ended it"
xdotool key a
ended_within "$pid" 100 || fail "a key press did not end it"
wait "$pid" || fail "exit status $? after a key"

start_saver
xdotool mousemove 500 400
ended_within "$pid" 100 || fail "moving the mouse did not end it"
wait "$pid" || fail "exit status $? after a mouse move"

start_saver
xdotool click 1
ended_within "$pid" 100 || fail "a click did not end it"
wait "$pid" || fail "exit status $? after a click"

# Another program activated (the preview host, focused as a window manager
# would) ends the saver.
start_saver
mkfifo "$work/commands"
wine "${KELVANTO_TEST_PROGRAMS:?}/preview_host.exe" 700 500 < "$work/commands" > "$work/host-id" 2> /dev/null &
exec 3> "$work/commands"
for _ in $(seq 100); do [ -s "$work/host-id" ] && break; sleep 0.1; done
host=$(xdotool search --name "^Preview host$" | head -n 1)
[ -n "$host" ] || fail "no host window"
xdotool windowactivate "$host" 2> /dev/null || xdotool windowfocus "$host"
ended_within "$pid" 100 || fail "another program coming to the front did not end it"
echo close >&3
exec 3>&-
echo ok
