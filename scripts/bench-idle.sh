#!/usr/bin/env bash
# Processor time the running saver takes per second of show: a 160x90
# desktop window on a private Xvfb, llvmpipe on one thread, sound on the
# dummy driver, the default settings. Start-up (texture generation) is left
# out: the figure is measured over SECONDS after the first frame is shown.
#   bench-idle.sh [BINARY] [SECONDS] [KELVANTO OPTIONS...]   e.g. --detail 0
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/src/kelvanto}
seconds=${2:-20}
shift $(( $# < 2 ? $# : 2 ))
[ -x "$bin" ] || { echo "bench-idle: no binary at $bin (build first)" >&2; exit 2; }
source "$root/tests/cli/lib/xvfb.sh"
work=$(mktemp -d)
start_xvfb 640x480x24
trap 'kill "${saver:-}" 2> /dev/null && wait "$saver" 2> /dev/null; stop_xvfb; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state MESA_SHADER_CACHE_DIR=$work/mesa
export LP_NUM_THREADS=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

"$bin" --window 160x90 --seed 1 "$@" > /dev/null 2> "$work/err" &
saver=$!
# The first frame: the window exists and is no longer black.
drawn=""
for _ in $(seq 600); do
  kill -0 "$saver" 2> /dev/null || { cat "$work/err" >&2; echo "bench-idle: the saver ended" >&2; exit 1; }
  wid=$(xwininfo -root -tree 2> /dev/null | awk '/"Kelvanto Dreams"/ { print $1; exit }')
  if [ -n "$wid" ]; then
    mean=$(import -window "$wid" -colorspace gray -format '%[fx:mean]' info: 2> /dev/null || echo 0)
    awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' && { drawn=1; break; }
  fi
  sleep 0.1
done
[ -n "$drawn" ] || { echo "bench-idle: nothing drawn" >&2; exit 1; }
sleep 1

# utime + stime of the whole process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$saver/stat"; }
hz=$(getconf CLK_TCK)
t0=$(date +%s.%N); c0=$(cpu_ticks)
sleep "$seconds"
t1=$(date +%s.%N); c1=$(cpu_ticks)
kill -0 "$saver" 2> /dev/null || { echo "bench-idle: the saver ended during the measurement" >&2; exit 1; }
awk -v extra="${*:+, $*}" -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$hz" 'BEGIN {
  printf "idle: %.3f CPU seconds per second of show (160x90 window, llvmpipe, LP_NUM_THREADS=0, %.0f s%s)\n",
    (c1 - c0) / hz / (t1 - t0), t1 - t0, extra }'
