# F12 in --window under Xvfb: a PNG of the show alone (no corner texts) in
# the user's pictures folder from user-dirs.dirs, named with the time, said
# on stderr and for a moment in the window's top right corner; a second
# press is a second file.
source "$(dirname "$0")/common.inc"
source "$(dirname "$0")/lib/xvfb.sh"
start_xvfb 1280x720x24
trap 'stop_xvfb; rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=x11 HOME="$work/home"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
printf '# xdg-user-dirs\nXDG_PICTURES_DIR="$HOME/Bilder"\n' > "$XDG_CONFIG_HOME/user-dirs.dirs"
shots=$HOME/Bilder

# Pixels of a region so dark that only a corner text's backdrop makes them
# (the sky is (31,47,63) and brighter).
dark() {  # dark FILE X Y W H
  convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace gray -threshold 9% -negate -format '%[fx:int(mean*w*h)]' info:
}

"$kelvanto" --window 640x360 --fps 2> "$work/err" &
pid=$!
timeout 30 xdotool search --sync --name "Kelvanto Dreams" > /dev/null || { kill "$pid"; cat "$work/err"; fail "no window"; }
wid=$(xdotool search --name "Kelvanto Dreams" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$wid")"
wait_until_drawn $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) || { kill "$pid"; cat "$work/err"; fail "nothing drawn"; }
sleep 1  # past the fade-in

xdotool key F12
# The line comes once the file is whole; the notice from the next frame on.
for _ in $(seq 100); do grep -q "screenshot saved" "$work/err" && break; sleep 0.1; done
sleep 0.5
import -window root "$work/screen.png"
first=$(ls "$shots" | head -n 1)
[ -n "$first" ] || { kill "$pid"; cat "$work/err"; fail "F12 wrote no picture"; }
[[ "$first" =~ ^kelvanto-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{2}-[0-9]{2}-[0-9]{2}\.png$ ]] || fail "named $first"
[ "$(identify -format '%w %h' "$shots/$first")" = "640 360" ] || fail "picture size $(identify -format '%w %h' "$shots/$first")"
grep -qx "kelvanto: screenshot saved as $shots/$first" "$work/err" || fail "stderr: $(cat "$work/err")"
# The window shows where it went, top right; the picture itself has neither
# that notice nor the frame-rate figure.
notice=$(dark "$work/screen.png" $((X + WIDTH / 2)) "$Y" $((WIDTH / 2)) $((HEIGHT / 14)))
[ "$notice" -gt 400 ] || fail "no notice in the window ($notice dark pixels)"
[ "$(dark "$shots/$first" $((WIDTH / 2)) 0 $((WIDTH / 2)) $((HEIGHT / 14)))" -lt 20 ] || fail "the notice is in the picture"
[ "$(dark "$shots/$first" 0 0 $((WIDTH / 4)) $((HEIGHT / 14)))" -lt 20 ] || fail "the frame-rate figure is in the picture"

xdotool key F12
for _ in $(seq 100); do [ "$(grep -c "screenshot saved" "$work/err")" -ge 2 ] && break; sleep 0.1; done
[ "$(ls "$shots" | wc -l)" -eq 2 ] || fail "a second press gave $(ls "$shots" | wc -l) pictures"
kill -0 "$pid" 2> /dev/null || fail "F12 ended the window"
xdotool key Escape
ended_within "$pid" 300 || { kill "$pid"; fail "Esc did not end it"; }
wait "$pid" || fail "exit status $?"
echo ok
