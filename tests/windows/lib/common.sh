# Shared helpers of the wine checks (sourced). Needs what
# scripts/test-windows.sh exports.
set -euo pipefail
: "${WINEPREFIX:?}" "${DISPLAY:?}" "${KELVANTO_SCR:?}"
export WINEDEBUG=-all
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvanto-wine.XXXXXX")
trap 'kill $(jobs -p) 2> /dev/null || true; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# pixel FILE X Y -> "r,g,b"
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

screen() { rm -f "$1"; import -window root "$1" 2> /dev/null || true; }

# Counts the pixels of a region matching each rule (Python over r, g, b).
#   count FILE X0 Y0 X1 Y1 RULE...   -> one number per rule
count() {
  convert "$1" -compress none ppm:- | python3 -c '
import sys
data = sys.stdin.read().split()
w, h = int(data[1]), int(data[2])
px = list(map(int, data[4:]))
x0, y0, x1, y1 = map(int, sys.argv[1:5])
rules = [compile(r, "rule", "eval") for r in sys.argv[5:]]
n = [0] * len(rules)
for y in range(y0, min(y1, h)):
    for x in range(x0, min(x1, w)):
        r, g, b = px[3 * (y * w + x):3 * (y * w + x) + 3]
        for i, rule in enumerate(rules):
            n[i] += bool(eval(rule))
print(" ".join(map(str, n)))' "${@:2}"
}

# Waits up to $2 tenths of a second for process $1 to end; 0 when it did.
ended_within() {
  for _ in $(seq "$2"); do kill -0 "$1" 2> /dev/null || return 0; sleep 0.1; done
  return 1
}

# The clay of the ring, the blue figure and the pale one, as the show draws
# them in its default arena.
ring_rule='r > 140 and r > g > b and b < 120'
blue_rule='b > 150 and b > r + 80'
pale_rule='r > 110 and g > 120 and b > 150 and b - r < 80 and abs(r - g) < 30'
