#!/usr/bin/env bash
# One soundtrack under wine: two windows of the saver, each with wine's
# sound written to a file of its own by ALSA's file plugin. Exactly one of
# them plays; when it is killed the other takes the sound over within a
# second. What they play stays below full scale.
source "$(dirname "$0")/lib/common.sh"

# An ALSA set-up per instance (ALSA reads it from HOME): 44,100 Hz 16-bit
# stereo into OUT.raw, whatever format wine's mixer opens with.
alsa_home() {
  mkdir -p "$work/$1"
  cat > "$work/$1/.asoundrc" << ALSA
pcm.!default { type plug; slave { pcm "written"; format S16_LE; rate 44100; channels 2 } }
pcm.written { type file; slave.pcm "null"; file "$work/$1.raw"; format "raw" }
ctl.!default { type hw card 0 }
ALSA
}
bytes() { stat -c %s "$work/$1.raw" 2> /dev/null || echo 0; }
# Whether instance $1's file grows by a tenth of a second's sound within
# $2 tenths of a second. Looked at after each wait: wine writes the sound
# in blocks of 40 ms, so two looks a moment apart never see that much.
plays_within() {
  local start
  start=$(bytes "$1")
  for _ in $(seq "$2"); do
    sleep 0.1
    [ $(($(bytes "$1") - start)) -gt 17640 ] && return 0
  done
  return 1
}

alsa_home a
alsa_home b
HOME=$work/a wine "$KELVANTO_SCR" --window 160x90 --sound > "$work/a.out" 2>&1 &
a=$!
HOME=$work/b wine "$KELVANTO_SCR" --window 160x90 --sound > "$work/b.out" 2>&1 &
b=$!
holder=""
for _ in $(seq 100); do
  if plays_within a 3; then holder=a; break; fi
  if plays_within b 3; then holder=b; break; fi
done
[ -n "$holder" ] || fail "neither window plays: $(cat "$work/a.out" "$work/b.out")"
other=$([ "$holder" = a ] && echo b || echo a)
sleep 2
! plays_within "$other" 10 || fail "both windows play"
echo "window $holder plays, window $other is silent"

# Killed, it lets go at once; the other starts its sound within a second.
holder_pid=$([ "$holder" = a ] && echo "$a" || echo "$b")
started=$(date +%s%N)
kill -9 "$holder_pid"
plays_within "$other" 12 || fail "window $other did not take the sound over"
echo "the sound moved to window $other in $((($(date +%s%N) - started) / 1000000)) ms"
sleep 1

python3 - "$work/a.raw" "$work/b.raw" << 'PY' || fail "the sound reached full scale"
import array, os, sys
full = 0
for name in sys.argv[1:]:
    if not os.path.exists(name):
        continue
    with open(name, "rb") as f:
        data = f.read()
    pcm = array.array("h", data[: len(data) - len(data) % 2])
    if pcm:
        full += pcm.count(32767) + pcm.count(-32768)
        print(os.path.basename(name), "peak", max(max(pcm), -min(pcm)), "at full scale", full)
sys.exit(1 if full else 0)
PY
echo ok
