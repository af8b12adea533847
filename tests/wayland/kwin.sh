#!/usr/bin/env bash
# The saver and the idle watcher under KDE Plasma's compositor, KWin 5.27,
# nested on Xvfb with two outputs, and one at scale 2 (input comes from xdotool on that Xvfb,
# and the outputs' windows there are the screenshots), in a D-Bus session
# of its own.
# - `kelvanto /s` is native: the show on the first output and black over a
#   window on the second for 5 s with the pointer resting; a pointer move
#   ends it within 0.5 s, as does a key with the pointer on the second
#   output; it writes nothing but its own lines;
# - `kelvanto -c` is a native window that Escape closes;
# - `kelvanto --idle-watch` binds ext-idle-notify-v1, which KWin offers
#   beside org_kde_kwin_idle; while a player's idle inhibitor is held no
#   show starts, once it is gone the show starts after the timeout, and a
#   key ends it; idle again, the show again; SIGTERM ends both;
# - on an output of scale 2 the saver draws at the output's pixels.
# The KWin set-up tried and kept: `kwin_wayland --x11-display` as the
# unprivileged user with its own XDG_RUNTIME_DIR and session bus,
# `KWIN_COMPOSE=Q` (QPainter, drawing straight into the output windows
# rather than through llvmpipe's OpenGL) and `QT_QPA_PLATFORM=offscreen`.
# Debian sets a file capability on /usr/bin/kwin_wayland (CAP_SYS_RESOURCE,
# for its real-time scheduling); where the bounding set lacks it, as in
# containers, the exec fails with EPERM, so a copy without it is run.
#   kwin.sh BINARY
set -euo pipefail
bin=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in kwin_wayland dbus-run-session xdotool import convert; do
  command -v "$tool" > /dev/null || fail "$tool is missing (scripts/setup.sh wayland)"
done
source "$here/lib/session.sh"
trap stop_session EXIT

# start_kwin OUTPUTS SCALE: a session of its own with KWin, OUTPUTS outputs
# of 640x360 logical pixels side by side, at SCALE.
start_kwin() {
  local outputs=$1 scale=$2 i
  session_begin
  out=$session_dir/out
  cp "$(command -v kwin_wayland)" "$session_dir/kwin_wayland"
  cp "$here/lib/idle_inhibitor.py" "$session_dir/idle_inhibitor.py"
  chmod 755 "$session_dir/kwin_wayland"
  chmod 644 "$session_dir/idle_inhibitor.py"
  output_width=$((640 * scale))
  start_xvfb "$((output_width * outputs))x$((360 * scale))x24"
  start_session_bus
  as_user_bg kwin env DISPLAY="$DISPLAY" KWIN_COMPOSE=Q QT_QPA_PLATFORM=offscreen "$session_dir/kwin_wayland" \
    --x11-display "$DISPLAY" --width 640 --height 360 --scale "$scale" --output-count "$outputs" --socket wayland-kde
  for _ in $(seq 100); do [ -S "$session_dir/runtime/wayland-kde" ] && break; sleep 0.1; done
  [ -S "$session_dir/runtime/wayland-kde" ] || fail "KWin did not start: $(tail -n 5 "$out/kwin.log")"
  session_env+=(WAYLAND_DISPLAY=wayland-kde)
  # Without a window manager on the Xvfb the outputs' windows lie at its
  # top-left: put them side by side, and give the first the X focus, as a
  # nested desktop's window would have, so keys reach KWin.
  local windows=()
  for _ in $(seq 50); do
    mapfile -t windows < <(xwininfo -root -children | awk '/^ +0x.*KDE Wayland Compositor/ { print $1 }' | sort)
    [ "${#windows[@]}" -eq "$outputs" ] && break
    sleep 0.1
  done
  [ "${#windows[@]}" -eq "$outputs" ] || fail "KWin has ${#windows[@]} output windows, not $outputs"
  for i in "${!windows[@]}"; do xdotool windowmove "${windows[i]}" "$((i * output_width))" 0; done
  xdotool windowfocus "${windows[0]}"
}

# ends_within PID MS: the process ends within MS milliseconds from now.
ends_within() {
  local start elapsed
  start=$(date +%s%N)
  while running "$1"; do
    elapsed=$((($(date +%s%N) - start) / 1000000))
    [ "$elapsed" -lt "$2" ] || { echo "still running after $2 ms" >&2; return 1; }
    sleep 0.02
  done
  echo "ended after $((($(date +%s%N) - start) / 1000000)) ms" >&2
}
# grab OUTPUT NAME: the output (1 or 2) as KWin draws it into its window.
grab() { import -window root -crop "${output_width}x$((output_width * 9 / 16))+$((($1 - 1) * output_width))+0" +repage "$out/$2"; }
show_of() { pgrep -P "$1" || true; }
# grab_lit OUTPUT NAME: a screenshot of the output once something is drawn
# there (not black), within 10 s; false when nothing is.
grab_lit() {
  for _ in $(seq 50); do
    grab "$1" "$2"
    awk -v m="$(mean_of "$out/$2")" 'BEGIN { exit !(m > 0.02) }' && return 0
    sleep 0.2
  done
  return 1
}
# wait_black OUTPUT: the output shows the empty desktop (black) within 2 s.
wait_black() {
  for _ in $(seq 20); do
    grab "$1" black.png
    awk -v m="$(mean_of "$out/black.png")" 'BEGIN { exit !(m < 0.01) }' && return 0
    sleep 0.1
  done
  fail "output $1 still shows something 2 s after the saver ended"
}

start_kwin 2 1

# --- the saver, native, over a desktop window on the second output
xdotool mousemove 960 180
as_user_bg desktop "$bin" --window 320x180
desktop=$!
grab_lit 2 desktop.png ||
  fail "the desktop window is not on the second output: $(cat "$out/desktop.log")"
xdotool mousemove 320 180
as_user_bg saver "$bin" /s
saver=$!
sleep 5
running "$saver" || fail "the saver ended with the pointer resting: $(cat "$out/saver.log")"
grab_bout 1 first.png
grab 2 second.png
awk -v m="$(mean_of "$out/second.png")" 'BEGIN { exit !(m < 0.01) }' ||
  fail "the second output is not black (mean $(mean_of "$out/second.png"))"
xdotool mousemove 350 200
ends_within "$saver" 500 || fail "the saver still runs 0.5 s after the pointer moved"
# Only its own lines: no library's complaint on a plain start.
noise=$(grep -v '^kelvanto: ' "$out/saver.log" || true)
[ -z "$noise" ] || fail "the saver says: $noise"
# The pointer resting on the second output; a key ends it.
xdotool mousemove 960 180
as_user_bg saver "$bin" /s
saver=$!
sleep 3
running "$saver" || fail "the saver ended with the pointer resting on the second output: $(cat "$out/saver.log")"
xdotool key space
ends_within "$saver" 500 || fail "the saver still runs 0.5 s after a key"
kill "$desktop"
wait_black 1
echo "kwin: the saver covers both outputs natively and ends on a move or a key"

# --- the settings window, native, closed by Escape
xdotool mousemove 320 180
as_user_bg settings "$bin" -c
settings=$!
grab_lit 1 settings.png ||
  fail "the settings window shows nothing: $(cat "$out/settings.log")"
sleep 0.5
running "$settings" || fail "the settings window ended by itself: $(cat "$out/settings.log")"
xdotool key Escape
ends_within "$settings" 2000 || fail "the settings window still runs 2 s after Escape"
echo "kwin: the settings window is native and ends on Escape"

# --- the idle watcher, held off by a player's idle inhibitor
as_user_bg player env -u DBUS_SESSION_BUS_ADDRESS SDL_VIDEODRIVER=wayland \
  /usr/bin/python3 "$session_dir/idle_inhibitor.py"
player=$!
for _ in $(seq 50); do grep -q held "$out/player.log" && break; sleep 0.1; done
grep -q held "$out/player.log" || fail "the player holds no inhibitor: $(cat "$out/player.log")"
as_user_bg watch "$bin" --idle-watch 0.05
watcher=$!
for _ in $(seq 50); do [ -s "$out/watch.log" ] && break; sleep 0.1; done
grep -q "idle notification (ext-idle-notify-v1)" "$out/watch.log" || fail "the watcher says: $(cat "$out/watch.log")"
sleep 7
[ -z "$(show_of "$watcher")" ] || fail "a show started while a player held idling off"
kill "$player"
ends_within "$player" 2000 || fail "the player still runs 2 s after SIGTERM"
released=$(date +%s%N)
show=""
for _ in $(seq 100); do show=$(show_of "$watcher"); [ -n "$show" ] && break; sleep 0.1; done
[ -n "$show" ] || fail "no show 10 s after the player went: $(cat "$out/watch.log")"
after=$((($(date +%s%N) - released) / 1000000))
[ "$after" -ge 2500 ] || fail "the show started ${after} ms after the player went, before the timeout ran again"
grep -q -- "/s" "/proc/$show/cmdline" || fail "the watcher started: $(tr '\0' ' ' < "/proc/$show/cmdline")"
grab_bout 1 watched.png
xdotool key space
ends_within "$show" 500 || fail "the watcher's show still runs 0.5 s after a key"
running "$watcher" || fail "the watcher ended with its show"
# It keeps watching: the compositor says idle again, the show again.
again=""
# (The first may linger as a child until the watcher reaps it.)
for _ in $(seq 100); do again=$(show_of "$watcher" | grep -vx "$show" || true); [ -n "$again" ] && break; sleep 0.1; done
[ -n "$again" ] || fail "no second show 10 s after the first ended"
kill "$watcher"
ends_within "$watcher" 2000 || fail "the watcher still runs 2 s after SIGTERM"
running "$again" && fail "the watcher's show outlived it"
status=0
wait "$watcher" || status=$?
[ "$status" -eq 143 ] || fail "the watcher exited with $status on SIGTERM"
echo "kwin: the idle watcher binds ext-idle-notify-v1, waits while a player inhibits idling (show ${after} ms after it went), ends on a key, starts it again"
stop_session

# --- scale 2: the show is drawn at the output's pixels, not scaled up
start_kwin 1 2
as_user_bg hidpi "$bin" /s --dump-frame "$out/drawn.png"
hidpi=$!
for _ in $(seq 100); do [ -s "$out/drawn.png" ] && break; sleep 0.1; done
drawn=$(identify -format '%wx%h' "$out/drawn.png")
[ "$drawn" = 1280x720 ] || fail "the saver on a 640x360 output at scale 2 draws ${drawn}"
grab_bout 1 scaled.png
ratio=$(python3 "$here/lib/finer_than_half.py" "$out/scaled.png")
awk -v r="$ratio" 'BEGIN { exit !(r > 0.5) }' || fail "the picture at scale 2 is scaled up (detail ratio $ratio)"
kill "$hidpi"
echo "kwin: at scale 2 the saver draws ${drawn} (detail ratio $ratio)"
echo "kwin: all checks passed"
