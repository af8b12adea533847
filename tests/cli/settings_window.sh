#!/usr/bin/env bash
# The settings window under Xvfb: stored choices preselected, saving writes
# the record the saver reads, cancel and the close box store nothing; the
# keyboard works as in any GTK dialog.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/xvfb.sh"
start_xvfb

work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
record_file=$XDG_CONFIG_HOME/Drelix/Kelvanto/configf
title="Configure Kelvanto Dreams Screensaver"

fail() { echo "FAIL: $*"; exit 1; }
record() { [ -f "$record_file" ] && od -An -v -t d4 "$record_file" | xargs || echo none; }
store() { mkdir -p "$(dirname "$record_file")"; perl -e 'print pack("l<6", @ARGV)' "$@" > "$record_file"; }

open_window() {
  "$bin" -c 2> "$work/stderr" &
  pid=$!
  wid=""
  for _ in $(seq 300); do
    kill -0 "$pid" 2> /dev/null || fail "the settings window ended at once: $(cat "$work/stderr")"
    wid=$(xdotool search --onlyvisible --name "$title" 2> /dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "the settings window did not appear"
  # Mapped is not yet laid out: give the toolkit time under a loaded machine.
  sleep 1.5
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.4; }
keys() { xdotool windowfocus --sync "$wid"; xdotool key --delay 150 "$@"; sleep 0.4; }
finish() {
  local status=0
  for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2> /dev/null; then
    kill "$pid"
    fail "the settings window stayed open"
  fi
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status, expected 0"
}
# Row centres in client pixels: rows are about 21 pixels apart.
save=(320 430) cancel=(490 430)
resolution_row() { click 490 $((21 + 21 * $1)); }
detail_row() { click 100 $((42 + 21 * $1)); }
sound_row() { click 100 $((201 + 21 * $1)); }

# First run: the defaults name a mode the display does not list, so the
# default resolution is preselected and saving stores zeros for it.
open_window; click "${save[@]}"; finish
[ "$(record)" = "0 0 0 0 2 1" ] || fail "first-run save stored $(record)"

# Choosing rows stores the listed mode with its bits and refresh rate.
open_window; resolution_row 1; detail_row 3; sound_row 0; click "${save[@]}"; finish
read -r w h bpp hz detail sound <<< "$(record)"
[ "$w $h $detail $sound" = "1280 720 3 0" ] || fail "chosen rows stored $(record)"
chosen=$(record)

# Reopened, the stored choices are preselected: saving untouched keeps them.
open_window; click "${save[@]}"; finish
[ "$(record)" = "$chosen" ] || fail "preselection lost the stored choices: $(record)"

# Cancel stores nothing, even after changing rows.
open_window; detail_row 0; sound_row 1; click "${cancel[@]}"; finish
[ "$(record)" = "$chosen" ] || fail "cancel stored $(record)"

# The close box stores nothing either.
open_window; detail_row 1; python3 "$here/x11_close_window.py" "$wid"; finish
[ "$(record)" = "$chosen" ] || fail "closing stored $(record)"

# A stored mode the display no longer lists preselects the default row.
store 1280 720 32 9999 1 1
open_window; click "${save[@]}"; finish
[ "$(record)" = "0 0 0 0 1 1" ] || fail "an unlisted mode stored $(record)"

# A record of another length loads the defaults.
printf 'short' > "$record_file"
open_window; click "${save[@]}"; finish
[ "$(record)" = "0 0 0 0 2 1" ] || fail "a damaged record stored $(record)"

# Keyboard: the detail list has the focus at start and Enter saves.
store 0 0 0 0 1 1
open_window; keys Down Return; finish
[ "$(record)" = "0 0 0 0 2 1" ] || fail "Down, Enter stored $(record)"

# Tab goes down the left column (detail, sound, the two arena buttons), then
# to the resolution list; Enter there still saves.
open_window; keys Tab Up Tab Tab Tab Down Return; finish
read -r w h bpp hz detail sound <<< "$(record)"
[ "$w $h $detail $sound" = "1280 720 2 0" ] || fail "the tab order stored $(record)"

# Each list's mnemonic focuses it; Escape cancels, Enter on a focused button
# presses that button.
store 0 0 0 0 1 0
open_window; keys alt+r Down alt+s Down alt+d Up Return; finish
read -r w h bpp hz detail sound <<< "$(record)"
[ "$w $h $detail $sound" = "1280 720 0 1" ] || fail "the mnemonics stored $(record)"
store 0 0 0 0 1 0
open_window; keys Down Escape; finish
[ "$(record)" = "0 0 0 0 1 0" ] || fail "Escape stored $(record)"
open_window; keys Down Tab Tab Tab Tab Tab Tab Return; finish
[ "$(record)" = "0 0 0 0 1 0" ] || fail "Enter on CANCEL stored $(record)"

# A stored value outside its list shows, and saves, what the saver applies.
while read -r detail sound saved; do
  store 0 0 0 0 "$detail" "$sound"
  open_window; click "${save[@]}"; finish
  [ "$(record)" = "0 0 0 0 $saved" ] || fail "stored detail $detail, sound $sound saved as $(record)"
done << 'CASES'
9 5    3 1
-4 -1  0 1
CASES

# "LOAD ARENA MOD..." builds the chosen file first: a broken one is
# refused with the compiler's message and the window stays; a good one is
# stored and ends the window as a save does. Run from the mods' folder,
# where the chooser opens when no mod is chosen yet (in this build tree
# there are no installed examples), the name alone picks a file.
source_dir=${2:-$here/../..}
cd "$work"
printf 'addbox(vec(1,1,1),vec(0,5,0),4,0);\nx = ;\n' > broken.kvd
cp "$source_dir/assets/mods/pillars.kvd" good.kvd
mod_file=$XDG_CONFIG_HOME/Drelix/Kelvanto/modfile
choose_mod() {
  click 100 340
  for _ in $(seq 50); do xdotool search --onlyvisible --name "Choose an arena mod file" > /dev/null 2>&1 && break; sleep 0.1; done
  sleep 1
  xdotool type --delay 100 "$1"; sleep 0.5; xdotool key Return; sleep 1
}
open_window; choose_mod broken.kvd
box=$(xdotool search --onlyvisible --name "Error in MOD file" 2> /dev/null | head -n 1 || true)
[ -n "$box" ] || fail "a broken mod was not refused"
kill -0 "$pid" || fail "the window ended on a broken mod"
xdotool windowfocus --sync "$box" key Return; sleep 0.5
click "${cancel[@]}"; finish
[ ! -s "$mod_file" ] || fail "a broken mod was stored: $(cat "$mod_file")"
open_window; choose_mod good.kvd; finish
[ "$(cat "$mod_file")" = "$(pwd -P)/good.kvd" ] || fail "the good mod was not stored: $(cat "$mod_file" 2>&1)"

echo "settings window: all checks passed"
