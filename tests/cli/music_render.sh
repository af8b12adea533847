# --render-music: the built-in module through our own player and mixer at a
# listenable level, the entry points, a module file, and refusals that name
# their reason.
source "$(dirname "$0")/common.inc"
source_dir=$2
module=$source_dir/assets/music/kelvanto.xm

"$kelvanto" --render-music 60 --out "$work/song.wav" || fail "render failed"
python3 - "$work/song.wav" <<'PY'
import array, math, sys
data = open(sys.argv[1], 'rb').read()
if data[:4] != b'RIFF' or data[8:16] != b'WAVEfmt ':
    sys.exit("not a WAV file")
channels, rate = int.from_bytes(data[22:24], 'little'), int.from_bytes(data[24:28], 'little')
bits = int.from_bytes(data[34:36], 'little')
if (channels, rate, bits) != (2, 44100, 16):
    sys.exit(f"format {channels} channels {rate} Hz {bits} bits")
a = array.array('h')
a.frombytes(data[44:])
if len(a) != 60 * 44100 * 2:
    sys.exit(f"{len(a)} samples for 60 s")
clipped = sum(1 for x in a if x >= 32767 or x <= -32768)
if clipped > len(a) // 1000:
    sys.exit(f"{clipped} clipped samples, more than 0.1 %")
total, quiet = 0.0, []
for s in range(60):
    seg = a[2 * 44100 * s:2 * 44100 * (s + 1)]
    power = sum(x * x for x in seg) / len(seg)
    total += power
    if 10 * math.log10(power / 32768 ** 2 + 1e-12) < -50:
        quiet.append(s)
if quiet:
    sys.exit(f"silent seconds: {quiet}")
rms = 10 * math.log10(total / 60 / 32768 ** 2)
if not -24 <= rms <= -12:
    sys.exit(f"level {rms:.1f} dBFS RMS, outside -24..-12")
print(f"{clipped} clipped samples, {rms:.1f} dBFS RMS")
PY

# The three entry points each start playing at once, each with its own music.
for order in 3 6 9; do
  "$kelvanto" --render-music 2 --order "$order" --out "$work/order$order.wav" || fail "order $order"
done
python3 - "$work" <<'PY'
import array, sys
def pcm(order):
    a = array.array('h')
    a.frombytes(open(f"{sys.argv[1]}/order{order}.wav", 'rb').read()[44:])
    return a
renders = {o: pcm(o) for o in (3, 6, 9)}
for o, a in renders.items():
    first = a[:2 * 22050]
    if max(abs(x) for x in first) < 300:
        sys.exit(f"order {o}: nothing audible in the first half second")
if renders[3] == renders[6] or renders[6] == renders[9] or renders[3] == renders[9]:
    sys.exit("two entry points render the same music")
PY

# The same module from a file renders the same bytes.
"$kelvanto" --render-music 2 --order 3 --module "$module" --out "$work/file.wav" || fail "module file"
cmp -s "$work/file.wav" "$work/order3.wav" || fail "the module file renders differently from the built-in one"

# Refused modules: the reason is named, the status is 1; unreadable is 2.
python3 - "$module" "$work" <<'PY'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
header = int.from_bytes(data[60:64], 'little')
patterns = int.from_bytes(data[70:72], 'little')
at = 60 + header
for _ in range(patterns):
    length = int.from_bytes(data[at:at + 4], 'little')
    packed = int.from_bytes(data[at + 7:at + 9], 'little')
    at += length + packed
# The first instrument's sample count sits 27 bytes into it.
data[at + 27:at + 29] = (17).to_bytes(2, 'little')
open(f"{sys.argv[2]}/seventeen.xm", 'wb').write(data)
bad = bytearray(open(sys.argv[1], 'rb').read())
bad[9] = ord('X')
open(f"{sys.argv[2]}/signature.xm", 'wb').write(bad)
PY
check_refused() {
  set +e
  "$kelvanto" --render-music 1 --module "$1" --out "$work/refused.wav" 2> "$work/err"
  status=$?
  set -e
  [ "$status" -eq "$2" ] || fail "$1: status $status, expected $2"
  grep -q "$3" "$work/err" || { cat "$work/err"; fail "$1: the error does not say '$3'"; }
  [ ! -e "$work/refused.wav" ] || fail "$1: a WAV was written"
}
check_refused "$work/seventeen.xm" 1 "more than 16 samples"
check_refused "$work/signature.xm" 1 "signature"
check_refused "$work/missing.xm" 2 "cannot read"
echo ok
