#!/usr/bin/env bash
# Times our world step against Bullet on the same scenes in one run of the
# benchmark program: the two figures in a heap on the ring, and the two
# figures standing apart. Repetitions of the four benchmarks run in random
# interleaved order, so a change in the machine's load hits both engines
# alike; the medians are compared. The last line is the heap scene: our
# time, Bullet's and their ratio, ending with the ratio (ours / Bullet,
# below 1 when ours is faster).
#   scripts/bench-physics.sh [repetitions]   (default 9)
# BENCH_CPU=n pins the run to that processor.
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions="${1:-9}"
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target kelvanto_bench > /dev/null
if ! grep -q KELVANTO_HAVE_BULLET "$build/build.ninja"; then
  echo "bench-physics.sh: Bullet is not installed (scripts/setup.sh bench)" >&2
  exit 1
fi
pin=()
[ -n "${BENCH_CPU:-}" ] && pin=(taskset -c "$BENCH_CPU")
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"${pin[@]}" "$build/bench/kelvanto_bench" \
  --benchmark_filter='^BM_(Bullet)?Step(RingWithFigures|FiguresApart)$' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.5 --benchmark_format=json --benchmark_out="$out" > /dev/null
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out" << 'EOF'
import json, statistics, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
def pick(name, key):
    return [r[key] for r in runs if r["run_name"] == name and r["run_type"] == "iteration"]
# The heap last: the last line is its two times and their ratio.
for scene, label in (("StepFiguresApart", "two figures apart"), ("StepRingWithFigures", "heap")):
    ours = statistics.median(pick("BM_" + scene, "cpu_time"))
    bullet = statistics.median(pick("BM_Bullet" + scene, "cpu_time"))
    contacts = pick("BM_" + scene, "contacts")[0]
    bullet_contacts = pick("BM_Bullet" + scene, "contacts")[0]
    print(f"{label}: ours {ours:.1f} us ({contacts:.0f} contacts), Bullet {bullet:.1f} us ({bullet_contacts:.0f} contacts), ratio {ours / bullet:.2f}")
EOF
