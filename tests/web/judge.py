"""Judges what page_test.mjs saw against the native build, as the native
image and simulation tests do.   judge.py OUT SEED...
The page simulated seed 3; the native runs of SEED... (seed 3 among them)
give the band its statistics must fall in."""
import json
import subprocess
import sys

out = sys.argv[1]
native_seeds = sys.argv[2:]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def pixels(path):
    data = subprocess.run(["convert", path, "-compress", "none", "ppm:-"], capture_output=True,
                          check=True).stdout.split()
    w, h = int(data[1]), int(data[2])
    px = list(map(int, data[4:]))
    return w, h, [tuple(px[i:i + 3]) for i in range(0, len(px), 3)]


# Shares of the picture: the ring's lit floor, the two figures (one pale,
# one deep blue) and the clear colour of the sky.
RULES = {
    "floor": lambda r, g, b: r > 150 and 60 < g < r - 30 and b < 90,
    "pale figure": lambda r, g, b: r > 110 and b > r + 15 and b > 160,
    "deep figure": lambda r, g, b: r < 80 and b > 140 and b > g + 40,
    "sky": lambda r, g, b: abs(r - 31) < 4 and abs(g - 47) < 4 and abs(b - 63) < 4,
}
LEAST = {"floor": 0.2, "pale figure": 0.004, "deep figure": 0.004, "sky": 0.05}


def shares(path):
    w, h, px = pixels(path)
    return {name: sum(1 for p in px if rule(*p)) / (w * h) for name, rule in RULES.items()}


def differing(a, b, fuzz):
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", fuzz, a, b, "null:"], capture_output=True, text=True)
    w, h, _ = pixels(a)
    return float(result.stderr.split()[0]) / (w * h)


for shot in ["live.png", "still-3.png"]:
    got = shares(f"{out}/{shot}")
    for name, least in LEAST.items():
        check(got[name] >= least, f"{shot}: {name} covers {got[name]:.4f}, expected at least {least}")

# Detail 0 has one light and no shadows, detail 3 twelve lights with
# shadows: the same tick must look different.
detail_change = differing(f"{out}/still-0.png", f"{out}/still-3.png", "6%")
check(detail_change > 0.02, f"detail 0 and 3 look alike ({detail_change:.4f} of the pixels differ)")
# The same seed and tick as the native --screenshot: the same picture but
# for rounding and the text's font rendering.
native_change = differing(f"{out}/still-3.png", f"{out}/native-3.png", "10%")
check(native_change < 0.05, f"the still differs from the native frame in {native_change:.4f} of the pixels")

# The mod message is the compiler's, as the native checker gives it, with
# the position wherever the compiler reports one.
native_mod = json.load(open(f"{out}/native-mod.json"))
web_mod = open(f"{out}/mod-message.txt").read()
check(native_mod["error"] in web_mod, f"mod message {web_mod!r} lacks {native_mod['error']!r}")
for key in ["line", "column"]:
    if native_mod.get(key) is not None:
        check(f"{key} {native_mod[key]}" in web_mod, f"mod message {web_mod!r} lacks its {key}")


def runs(path):
    lines = [json.loads(line) for line in open(path) if line.strip()]
    return [x for x in lines if not x.get("summary")], [x for x in lines if x.get("summary")]


web_bouts, web_summary = runs(f"{out}/simulate-web.jsonl")
native_bouts, native_summary = runs(f"{out}/simulate-native-3.jsonl")
check(len(web_summary) == 1 and len(native_summary) == 1, "one summary line each")
check(set(web_summary[0]) == set(native_summary[0]), f"summary keys differ: {sorted(web_summary[0])}")
check(web_bouts and {frozenset(b) for b in web_bouts if b["endedBy"] != "unfinished"} ==
      {frozenset(b) for b in native_bouts if b["endedBy"] != "unfinished"}, "bout line keys differ")


def band(bouts):
    finished = [b for b in bouts if b["endedBy"] != "unfinished"]
    return {
        "bouts": len(finished),
        "undecided": sum(1 for b in finished if b["startTick"] is None or b["decidedTick"] is None),
        "knockdowns": sum(sum(b["knockdowns"]) for b in finished) / max(1, len(finished)),
        "getups": sum(sum(b["getups"]) for b in finished) / max(1, len(finished)),
    }


web = band(web_bouts)
native = band([b for seed in native_seeds for b in runs(f"{out}/simulate-native-{seed}.jsonl")[0]])
check(web["bouts"] > 0 and web["undecided"] == 0, f"web bouts not all started and decided: {web}")
for key in ["knockdowns", "getups"]:
    check(abs(web[key] - native[key]) <= 0.3 * native[key], f"{key} a bout: web {web[key]:.2f}, native {native[key]:.2f}")

ratio = web_summary[0]["ticksPerSecond"] / native_summary[0]["ticksPerSecond"]
print(json.dumps({"web": web, "native": native, "webTicksPerSecond": web_summary[0]["ticksPerSecond"],
                  "nativeTicksPerSecond": native_summary[0]["ticksPerSecond"], "wasmToNative": round(ratio, 2),
                  "detailChange": round(detail_change, 4), "nativeChange": round(native_change, 4)}))
for f in failures:
    print("FAIL: " + f, file=sys.stderr)
sys.exit(1 if failures else 0)
