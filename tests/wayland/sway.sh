#!/usr/bin/env bash
# The saver under sway 1.7 as its users run it: sway nested on Xvfb with two
# outputs (input comes from xdotool on that Xvfb), programs started through
# sway itself, with its environment (WAYLAND_DISPLAY, and DISPLAY for its
# XWayland).
# - `kelvanto /s` is a native Wayland client: full screen on both outputs,
#   the show on the first and black on the second for 10 s with the pointer
#   resting; a pointer move, or a key with the pointer on the other output,
#   ends it within 0.5 s;
# - the README's swayidle line starts it once the session is idle, and a
#   later timeout of the same swayidle still comes while it runs;
# - `kelvanto --idle-watch` starts it through the compositor's idle
#   notification, a key ends it, the watcher starts it again, SIGTERM ends
#   both;
# - `--window` and `-c` are native windows;
# - on an output of scale 2 the window draws at the output's pixels.
#   sway.sh BINARY [SOURCE_DIR]
set -euo pipefail
bin=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=${2:-$(cd "$here/../.." && pwd)}
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in sway swaymsg swayidle grim xdotool convert; do
  command -v "$tool" > /dev/null || fail "$tool is missing (scripts/setup.sh wayland)"
done
source "$here/lib/session.sh"
session_begin
trap stop_session EXIT
out=$session_dir/out
# swayidle runs `kelvanto` from the PATH, as a user's installed one.
mkdir -p "$session_dir/bin"
ln -s "$bin" "$session_dir/bin/kelvanto"
chmod 755 "$session_dir/bin"
session_env+=(PATH="$session_dir/bin:/usr/bin:/bin")

views() { as_user swaymsg -t get_tree | python3 "$here/lib/sway_views.py"; }
# The pids of the views of the app `kelvanto`, one per line, sorted.
kelvanto_views() { views | awk '$8 == "kelvanto"' ; }
wait_views() {  # wait_views COUNT TENTHS: that many kelvanto views appear
  for _ in $(seq "$2"); do
    [ "$(kelvanto_views | wc -l)" -eq "$1" ] && return 0
    sleep 0.1
  done
  fail "expected $1 kelvanto windows, sway has: $(views)"
}
# ends_within PID MS: the process ends within MS milliseconds from now
# (how long it took goes to stderr).
ends_within() {
  local start elapsed
  start=$(date +%s%N)
  while running "$1"; do
    elapsed=$((($(date +%s%N) - start) / 1000000))
    if [ "$elapsed" -ge "$2" ]; then
      # How late, for the record: a slow end and a missed event look alike here.
      for _ in $(seq 30); do running "$1" || break; sleep 0.1; done
      echo "still running after $2 ms; $(running "$1" && echo "still after 3 s" || echo "ended within 3 s")" >&2
      return 1
    fi
    sleep 0.02
  done
  echo "ended after $((($(date +%s%N) - start) / 1000000)) ms" >&2
}
grab() { as_user grim -o "$1" "$out/$2"; }

start_sway 2 640x360

# --- the saver, started by sway as a key binding or swayidle would
xdotool mousemove 320 180
as_user swaymsg exec "kelvanto /s" > /dev/null
wait_views 2 100
read -r pid shell fullscreen x y w h _ < <(kelvanto_views | sort -k4n | head -n 1)
[ "$shell" = xdg_shell ] || fail "the saver is a $shell window, not a native Wayland one"
kelvanto_views | awk -v pid="$pid" '$1 != pid || $2 != "xdg_shell" || $3 != 1 { bad = 1 } END { exit bad }' ||
  fail "the saver's windows are not one process's native full-screen windows: $(kelvanto_views)"
[ "$(kelvanto_views | awk '{ print $4 "," $5 "," $6 "x" $7 }' | sort | xargs)" = "0,0,640x360 640,0,640x360" ] ||
  fail "the saver does not cover both outputs: $(kelvanto_views)"
sleep 10
running "$pid" || fail "the saver ended with the pointer resting: $(cat "$out/sway.log" | tail -n 5)"
grab X11-2 second.png
grab_bout X11-1 first.png
awk -v m="$(mean_of "$out/second.png")" 'BEGIN { exit !(m < 0.01) }' || fail "the second output is not black"
xdotool mousemove 350 200
ends_within "$pid" 500 || fail "the saver still runs 0.5 s after the pointer moved"

# The pointer resting on the second output; a key ends it.
xdotool mousemove 960 180
as_user swaymsg exec "kelvanto /s" > /dev/null
wait_views 2 100
pid=$(kelvanto_views | awk 'NR == 1 { print $1 }')
sleep 3
running "$pid" || fail "the saver ended with the pointer resting on the second output"
xdotool key space
ends_within "$pid" 500 || fail "the saver still runs 0.5 s after a key"
echo "sway: the saver covers both outputs natively and ends on a move or a key"

# --- the README's swayidle line, idle after 2 s; a second timeout on the
# same line (a screen lock, say) must still come while the show runs.
recipe=$(grep -m 1 -oE "^ +exec swayidle .*kelvanto /s.*" "$source_dir/README.md") ||
  fail "no swayidle line in the README"
recipe=$(echo "$recipe" | sed -E 's/^ *exec //; s/timeout [0-9]+ /timeout 2 /')
eval "idle_args=(${recipe#swayidle })"
xdotool mousemove 100 100
as_user_bg swayidle swayidle "${idle_args[@]}" timeout 6 "touch $out/locked"
swayidle_pid=$!
wait_views 2 80
pid=$(kelvanto_views | awk 'NR == 1 { print $1 }')
for _ in $(seq 80); do [ -e "$out/locked" ] && break; sleep 0.1; done
[ -e "$out/locked" ] || fail "swayidle's later timeout did not come while the show ran"
running "$pid" || fail "the show started by swayidle ended by itself"
xdotool key space
ends_within "$pid" 500 || fail "the show started by swayidle still runs 0.5 s after a key"
kill "$swayidle_pid"
echo "sway: swayidle starts the show, and its later timeouts still come"

# --- the idle watcher through the compositor's idle notification
xdotool mousemove 100 100
as_user_bg watch "$bin" --idle-watch 0.05
watcher=$!
wait_views 2 100
pid=$(kelvanto_views | awk 'NR == 1 { print $1 }')
[ "$(awk '{ print $4 }' "/proc/$pid/stat")" = "$watcher" ] || fail "the show is not the watcher's"
grep -q "idle notification (org_kde_kwin_idle)" "$out/watch.log" || fail "the watcher says: $(cat "$out/watch.log")"
sleep 2
grab_bout X11-1 watched.png
xdotool key space
ends_within "$pid" 500 || fail "the watcher's show still runs 0.5 s after a key"
running "$watcher" || fail "the watcher ended with its show"
# It keeps watching: idle again, the show again.
sleep 1
wait_views 2 100
again=$(kelvanto_views | awk 'NR == 1 { print $1 }')
[ "$again" != "$pid" ] || fail "the first show is still on screen"
kill "$watcher"
ends_within "$watcher" 2000 || fail "the watcher still runs 2 s after SIGTERM"
running "$again" && fail "the watcher's show outlived it"
status=0
wait "$watcher" || status=$?
# As every host mode, it ends by the signal it was sent (128 + 15).
[ "$status" -eq 143 ] || fail "the watcher exited with $status on SIGTERM"
echo "sway: the idle watcher starts the show, keeps watching, and ends with it"

# --- the desktop window and the settings window
as_user_bg window "$bin" --window 320x180
window=$!
wait_views 1 100
[ "$(kelvanto_views | awk '{ print $2 }')" = xdg_shell ] || fail "--window is not native: $(kelvanto_views)"
sleep 1
xdotool mousemove 320 180 key Escape
ends_within "$window" 2000 || fail "--window still runs 2 s after Escape"
as_user_bg settings env -u DISPLAY "$bin" -c
settings=$!
for _ in $(seq 100); do views | grep -q "^$settings xdg_shell" && break; sleep 0.1; done
views | grep -q "^$settings xdg_shell" || fail "the settings window is not a native window: $(views; cat "$out/settings.log")"
sleep 0.5
grab X11-1 settings.png
awk -v m="$(mean_of "$out/settings.png")" 'BEGIN { exit !(m > 0.02) }' || fail "the settings window shows nothing"
xdotool key Escape
ends_within "$settings" 2000 || fail "the settings window still runs 2 s after Escape"
echo "sway: --window and -c are native windows"
stop_session

# --- scale 2: the picture is drawn at the output's pixels, not scaled up
session_begin
session_env+=(PATH="/usr/bin:/bin")
out=$session_dir/out
start_sway 1 640x360 2
as_user_bg hidpi "$bin" --window 320x180 --dump-frame "$out/drawn.png"
hidpi=$!
wait_views 1 100
read -r _ _ _ _ _ w h _ < <(kelvanto_views)
for _ in $(seq 100); do [ -s "$out/drawn.png" ] && break; sleep 0.1; done
sleep 2
drawn=$(identify -format '%wx%h' "$out/drawn.png")
[ "$drawn" = "$((w * 2))x$((h * 2))" ] || fail "a ${w}x${h} window on a scale-2 output draws ${drawn}"
grab_bout X11-1 scaled.png
ratio=$(python3 "$here/lib/finer_than_half.py" "$out/scaled.png")
awk -v r="$ratio" 'BEGIN { exit !(r > 0.5) }' || fail "the picture on the scale-2 output is scaled up (detail ratio $ratio)"
kill "$hidpi"
echo "sway: on a scale-2 output a ${w}x${h} window draws ${drawn} (detail ratio $ratio)"
echo "sway: all checks passed"
