#!/usr/bin/env bash
# Times our world step against Bullet and, when ../shared/bench/jolt_step
# is there, Jolt, on the same scenes, all on one processor: the two
# figures in a heap on the ring (BM_StepRingWithFigures), the two figures
# standing apart, and mod heaps of 100, 200 and 400 loose boxes (3 solver
# passes, Bullet at 3 iterations). Each round runs the benchmark program
# once (ours and Bullet's scenes in random order) and then Jolt's two
# scenes, so a change in the machine's load hits every engine alike; the
# medians over the rounds are compared. The last line is the heap scene:
# our time, Bullet's and their ratio, ending with the ratio (ours / Bullet,
# below 1 when ours is faster).
#   scripts/bench-physics.sh [rounds]   (default 9)
# BENCH_CPU=n pins the run to that processor (default: the last one);
# JOLT_STEP=path runs that Jolt binary instead.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-9}"
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target kelvanto_bench > /dev/null
if ! grep -q KELVANTO_HAVE_BULLET "$build/build.ninja"; then
  echo "bench-physics.sh: Bullet is not installed (scripts/setup.sh bench)" >&2
  exit 1
fi
cpu="${BENCH_CPU:-$(($(nproc) - 1))}"
jolt="${JOLT_STEP:-../shared/bench/jolt_step}"
[ -x "$jolt" ] || jolt=""
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for round in $(seq "$rounds"); do
  taskset -c "$cpu" "$build/bench/kelvanto_bench" \
    --benchmark_filter='^BM_(Bullet)?Step(RingWithFigures|FiguresApart|BoxHeap/(100|200|400))$' \
    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.5 \
    --benchmark_format=json --benchmark_out="$out/ours-$round.json" > /dev/null
  if [ -n "$jolt" ]; then
    taskset -c "$cpu" "$jolt" --scene bench --no-listener > "$out/jolt-heap-$round.txt"
    taskset -c "$cpu" "$jolt" --scene anchor > "$out/jolt-apart-$round.txt"
  fi
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); processor $cpu; medians of $rounds rounds"
python3 - "$out" "$rounds" << 'EOF'
import glob, json, statistics, sys
out, rounds = sys.argv[1], int(sys.argv[2])
runs = [r for f in sorted(glob.glob(out + "/ours-*.json")) for r in json.load(open(f))["benchmarks"]]
def median(name, key="cpu_time"):
    return statistics.median(r[key] for r in runs if r["run_name"] == name)
def jolt(scene):
    times = []
    for f in glob.glob(f"{out}/jolt-{scene}-*.txt"):
        for line in open(f):
            if line.startswith("window_step_us_median:"):
                times.append(float(line.split()[1]))
    return statistics.median(times) if times else None
def line(label, scene, jolt_scene=None):
    ours, bullet = median("BM_" + scene), median("BM_Bullet" + scene)
    contacts, bullet_contacts = median("BM_" + scene, "contacts"), median("BM_Bullet" + scene, "contacts")
    return (f"{label}: ours {ours:.1f} us ({contacts:.0f} contacts), Bullet {bullet:.1f} us ({bullet_contacts:.0f} contacts), "
            f"ratio {ours / bullet:.2f}")
for n in (100, 200, 400):
    print(line(f"box heap {n}", f"StepBoxHeap/{n}"))
for label, scene, jolt_scene in (("two figures apart", "StepFiguresApart", "apart"), ("heap", "StepRingWithFigures", "heap")):
    j = jolt(jolt_scene)
    if j is not None:
        ours = median("BM_" + scene)
        print(f"{label} against Jolt (40 velocity iterations): ours {ours:.1f} us, Jolt {j:.1f} us, ratio {ours / j:.2f}")
print(line("two figures apart", "StepFiguresApart"))
# The heap last: the last line is its two times and their ratio.
print(line("heap", "StepRingWithFigures"))
EOF
