#!/usr/bin/env bash
# The built-in music module must load in a trusted general-purpose player
# with the layout the saver expects, and its render there must be a
# listenable level throughout: no clipping, no silent second.
set -euo pipefail
source_dir=$2
module=$source_dir/assets/music/kelvanto.xm
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v openmpt123 >/dev/null || { echo "openmpt123 is not installed"; exit 1; }
cp "$module" "$work/song.xm"
openmpt123 --info "$work/song.xm" >"$work/info" 2>&1
expect() {
  grep -Eq "^$1\.*: $2\$" "$work/info" || { echo "expected $1 $2:"; cat "$work/info"; exit 1; }
}
expect Type 'xm \(FastTracker 2.*\)'
expect Channels 16
expect Orders 10
expect Patterns 9
expect Instruments 15
expect Samples 15

openmpt123 --batch --render --samplerate 44100 --filter 2 "$work/song.xm" >/dev/null 2>&1
sox "$work/song.xm.wav" -t raw -e signed -b 16 "$work/song.raw" 2>/dev/null
python3 - "$work/song.raw" <<'PY'
import array, math, sys
a = array.array('h')
a.frombytes(open(sys.argv[1], 'rb').read())
rate, n = 44100, len(a)
seconds = n // (2 * rate)
if seconds < 120:
    sys.exit(f"render lasts {seconds} s, the song is over two minutes")
clipped = sum(1 for x in a if x >= 32767 or x <= -32768)
if clipped > n // 1000:
    sys.exit(f"{clipped} clipped samples")
quiet = []
total = 0.0
for s in range(seconds):
    seg = a[2 * rate * s:2 * rate * (s + 1)]
    power = sum(x * x for x in seg) / len(seg)
    total += power
    if 10 * math.log10(power / 32768 ** 2 + 1e-12) < -50:
        quiet.append(s)
if quiet:
    sys.exit(f"silent seconds: {quiet}")
rms = 10 * math.log10(total / seconds / 32768 ** 2)
if not -30 < rms < -12:
    sys.exit(f"overall level {rms:.1f} dBFS")
print(f"{seconds} s, {clipped} clipped samples, {rms:.1f} dBFS RMS")
PY
