#!/usr/bin/env bash
# F12 in the Windows build's desktop window: a new PNG of the window's size
# in the Pictures known folder, named with the time, said on stderr; Esc
# still ends the window.
source "$(dirname "$0")/lib/common.sh"
: "${KELVANTO_EXE:?}"
# A home of its own: wine puts the Pictures folder there.
export HOME="$work/home"
mkdir -p "$HOME"
pictures=$(winepath -u "$(wine cmd /c echo %USERPROFILE% | tr -d '\r')\\Pictures" 2> /dev/null)

wine "$KELVANTO_EXE" --window 320x240 > "$work/out" 2> "$work/err" &
pid=$!
timeout 60 xdotool search --sync --name "Kelvanto Dreams" > /dev/null || fail "no window: $(cat "$work/err")"
wid=$(xdotool search --name "Kelvanto Dreams" | head -n 1)
sleep 3  # start-up, the textures, the first frames
xdotool windowfocus --sync "$wid"
xdotool key F12
for _ in $(seq 100); do grep -aq "screenshot" "$work/err" && break; sleep 0.1; done
line=$(tr -d '\r' < "$work/err" | grep -a "screenshot")
[[ "$line" =~ ^kelvanto:\ screenshot\ saved\ as\ (.*\\kelvanto-[0-9]{4}(-[0-9]{2}){5}\.png)$ ]] ||
  fail "F12 said: $line"
file=$(winepath -u "${BASH_REMATCH[1]}")
[ -f "$file" ] || fail "no file at ${BASH_REMATCH[1]} ($file)"
[ "$(identify -format '%w %h' "$file")" = "320 240" ] || fail "picture size $(identify -format '%w %h' "$file")"
[ -z "$pictures" ] || [ "$(dirname "$(realpath "$file")")" = "$(realpath "$pictures")" ] || fail "saved in $(dirname "$file"), not $pictures"
kill -0 "$pid" 2> /dev/null || fail "F12 ended the window"
xdotool key Escape
ended_within "$pid" 100 || fail "Esc did not end the window"
echo ok
