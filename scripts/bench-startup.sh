#!/usr/bin/env bash
# Our saver beside two of xscreensaver's own OpenGL hacks, measured the same
# way on the same private Xvfb: each program draws into the same kind of
# window (WxH, default 160x90) that kelvanto_startup_probe makes, with Mesa's
# llvmpipe on one thread and sound on the dummy driver. The programs take
# turns, in a new order each round; the figures are medians over the rounds.
#
#   bench-startup.sh [ROUNDS] [SHOW_SECONDS] [--size WxH] [KELVANTO OPTIONS...]
#
# For each program:
#   first frame   exec to the first picture in the window, shader cache warm
#   cpu           processor time (all threads) spent until then
#   cold          the same first-frame time with an empty shader cache
#   peak          peak resident memory over the show (settle 1 s + SHOW_SECONDS)
#   cpu/s, fps    processor seconds per second of show, frames shown a second
# and, last, each figure of ours over the same figure of each hack.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
show=${2:-20}
shift $(( $# < 2 ? $# : 2 ))
size=160x90
if [ "${1:-}" = "--size" ]; then size=$2; shift 2; fi
bin=${KELVANTO:-$root/build/src/kelvanto}
probe=${PROBE:-$root/build/bench/kelvanto_startup_probe}
for f in "$bin" "$probe"; do
  [ -x "$f" ] || { echo "bench-startup: no $f (build first: cmake --build build)" >&2; exit 2; }
done

hacks=()
for name in boxed endgame topblock winduprobot; do
  for dir in /usr/libexec/xscreensaver /usr/lib/xscreensaver; do
    if [ -x "$dir/$name" ]; then hacks+=("$dir/$name"); break; fi
  done
  [ ${#hacks[@]} -lt 2 ] || break
done
[ ${#hacks[@]} -gt 0 ] || echo "bench-startup: no xscreensaver-gl hacks installed (scripts/setup.sh host); ours alone" >&2

source "$root/tests/cli/lib/xvfb.sh"
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb 1280x720x24
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state HOME=$work/home
export LP_NUM_THREADS=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"

names=(kelvanto)
commands=("$bin --window-id {window} $*")
for hack in "${hacks[@]}"; do
  names+=("$(basename "$hack")")
  commands+=("$hack --window-id {window}")
done

# One run of the probe; its key=value line, prefixed by the program's name.
measure() {
  local index=$1 cache=$2; shift 2
  # shellcheck disable=SC2086 # the command is split into its words on purpose
  MESA_SHADER_CACHE_DIR=$cache "$probe" --size "$size" "$@" -- ${commands[$index]} | sed "s/^/${names[$index]} /"
}

# Fills the warm cache once, outside the figures.
for i in "${!names[@]}"; do measure "$i" "$work/warm" --until-first > /dev/null; done

results=$work/results
: > "$results"
for round in $(seq "$rounds"); do
  for i in $(shuf -e "${!names[@]}"); do
    measure "$i" "$work/warm" --until-first >> "$results"
    measure "$i" "$work/cold-$round-$i" --until-first | sed 's/startup_ms=/cold_ms=/; s/startup_cpu_ms=/cold_cpu_ms=/' >> "$results"
    measure "$i" "$work/warm" --show "$show" | sed 's/startup_ms=[^ ]* //' >> "$results"
  done
  echo "bench-startup: round $round of $rounds done" >&2
done
if grep -q "error=" "$results"; then
  grep "error=" "$results" >&2
  echo "bench-startup: a program failed to show a frame" >&2
  exit 1
fi

awk -v order="${names[*]}" -v size="$size" -v rounds="$rounds" -v show="$show" '
  function median(key,    n, i, j, t, v) {
    n = count[key]
    for (i = 1; i <= n; i++) v[i] = values[key, i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n == 0 ? -1 : (n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2)
  }
  {
    for (f = 2; f <= NF; f++) {
      split($f, kv, "=")
      key = $1 SUBSEP kv[1]
      values[key, ++count[key]] = kv[2]
    }
  }
  END {
    split("startup_ms startup_cpu_ms cold_ms peak_rss_mb cpu_per_s fps", fields, " ")
    split("first-frame-ms cpu-ms cold-ms peak-MB cpu/s fps", heads, " ")
    n = split(order, programs, " ")
    printf "start-up and show at %s on llvmpipe (LP_NUM_THREADS=0), medians of %d interleaved rounds, %s s shows\n", size, rounds, show
    printf "%-10s", "program"
    for (k = 1; k <= 6; k++) printf " %14s", heads[k]
    printf "\n"
    for (p = 1; p <= n; p++) {
      printf "%-10s", programs[p]
      for (k = 1; k <= 6; k++) {
        m[p, k] = median(programs[p] SUBSEP fields[k])
        printf " %14.*f", (k == 5 ? 3 : 1), m[p, k]
      }
      printf "\n"
    }
    for (p = 2; p <= n; p++) {
      printf "%-10s", "ours/" programs[p]
      for (k = 1; k <= 6; k++) printf " %14s", (m[p, k] > 0 ? sprintf("%.2f", m[1, k] / m[p, k]) : "n/a")
      printf "\n"
    }
  }' "$results"
