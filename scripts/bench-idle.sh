#!/usr/bin/env bash
# Processor time the running saver takes per second of show: a 160x90
# desktop window on a private Xvfb, llvmpipe on one thread, sound on the
# dummy driver, the default settings. Start-up (texture generation) is left
# out: the figure is measured over SECONDS after the first frame is shown.
# Before it, one line per thread gives that thread's wake-ups a second.
# The goals, on llvmpipe: 0.22 at the default detail and the display's
# rate, 0.13 with --max-fps 30, 0.06 at --detail 0 --max-fps 30.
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
# Each thread's id, name and voluntary context switches so far: each is the
# thread going to sleep, to be woken again, so their count is its wake-ups
# (being put off the processor by other work is not one).
switches() {
  for task in /proc/"$saver"/task/*; do
    awk -v id="${task##*/}" -v name="$(tr ' ' _ < "$task/comm")" \
      '/^voluntary_ctxt_switches/ { v = $2 } END { print id, name, v }' "$task/status" 2> /dev/null || true
  done
}
hz=$(getconf CLK_TCK)
t0=$(date +%s.%N); c0=$(cpu_ticks); switches > "$work/switches0"
sleep "$seconds"
t1=$(date +%s.%N); c1=$(cpu_ticks); switches > "$work/switches1"
kill -0 "$saver" 2> /dev/null || { echo "bench-idle: the saver ended during the measurement" >&2; exit 1; }
# The main thread's id is the process's; the game thread is the busiest of
# the others. The music thread starts anew when the music jumps (a bout's
# end): one started during the measurement counts from its start.
awk -v t0="$t0" -v t1="$t1" -v main="$saver" 'NR == FNR { before[$1] = $3; next }
  { known = $1 in before
    printf "wake-ups: %-16s %7.1f a second%s\n", ($1 == main ? "main" : $2 "/" $1), ($3 - (known ? before[$1] : 0)) / (t1 - t0),
      (known ? "" : " (started during the measurement)") }' \
  "$work/switches0" "$work/switches1"
awk -v extra="${*:+, $*}" -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$hz" 'BEGIN {
  printf "idle: %.3f CPU seconds per second of show (160x90 window, llvmpipe, LP_NUM_THREADS=0, %.0f s%s)\n",
    (c1 - c0) / hz / (t1 - t0), t1 - t0, extra }'
