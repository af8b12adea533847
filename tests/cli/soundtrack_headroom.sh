# A bout's soundtrack never reaches full scale, nor -0.3 dBFS: the feet
# landing together at the start, the ring edge knocked, the falls, with the
# music on top, all through the output limiter.
source "$(dirname "$0")/common.inc"
unset DISPLAY WAYLAND_DISPLAY || true
export SDL_VIDEODRIVER=offscreen

# Seed 1's first bout and the start of the second (its set-up is at tick
# 5519): about 3 s to render.
"$kelvanto" --frames "$work/frames" --ticks 6200 --every 6200 --size 32x18 --seed 1 --wav "$work/bout.wav" 2> "$work/err" ||
  { cat "$work/err"; fail "--frames --wav"; }
python3 - "$work/bout.wav" << 'PY' || fail "the soundtrack clips"
import array, sys, wave
w = wave.open(sys.argv[1])
pcm = array.array('h')
pcm.frombytes(w.readframes(w.getnframes()))
assert len(pcm) == 2 * 6200 * 44100 // 120, len(pcm)
full = sum(1 for v in pcm if v >= 32767 or v <= -32768)
peak = max(max(pcm), -min(pcm))
first = max(abs(v) for v in pcm[:2 * 44100])
print("peak", peak, "first second", first, "full-scale samples", full)
# Below -0.3 dBFS: the limiter's threshold is -1 dBFS.
sys.exit(1 if full or peak > 32767 * 10 ** (-0.3 / 20) else 0)
PY
echo ok
