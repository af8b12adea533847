#!/usr/bin/env bash
# Windows' sound for scripts/bench-loudness.sh --windows: kelvanto.scr /s
# under wine on a private Xvfb, SEEDS runs of SECONDS each, with wine's
# output (DirectSound's effects on the waveOut music) written by ALSA's file
# plugin as 44,100 Hz 16-bit stereo; one line of figures per run goes to
# WORK/windows.line.
#   capture-windows-sound.sh WORK SEEDS SECONDS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$1 seeds=$2 seconds=$3
scr=$root/build-windows/kelvanto.scr
[ -f "$scr" ] || { echo "capture-windows-sound: build it first (scripts/build-windows.sh)" >&2; exit 2; }
export WINEPREFIX=$work/wine/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
mkdir -p "$work/wine"
source "$root/tests/cli/lib/xvfb.sh"
start_xvfb 640x480x24
trap 'wineserver -k 2> /dev/null || true; stop_xvfb' EXIT
HOME=$work/wine wineboot -i > /dev/null 2>&1
wineserver -w
for seed in $(seq 1 "$seeds"); do
  home=$work/wine/home-$seed
  mkdir -p "$home"
  cat > "$home/.asoundrc" << ALSA
pcm.!default { type plug; slave { pcm "written"; format S16_LE; rate 44100; channels 2 } }
pcm.written { type file; slave.pcm "null"; file "$work/wine-seed-$seed.raw"; format "raw" }
ctl.!default { type hw card 0 }
ALSA
  HOME=$home wine "$scr" /s --sound --seed "$seed" > "$work/wine-seed-$seed.out" 2>&1 &
  saver=$!
  sleep "$seconds"
  kill "$saver" 2> /dev/null || true
  wineserver -k 2> /dev/null || true
  wait "$saver" 2> /dev/null || true
  # ALSA's null device keeps no clock: wine fills it ahead of time with
  # silence, so the file holds more seconds than the run lasted.
  echo "$(python3 "$root/scripts/loudness.py" measure "wine-seed-$seed" "$work/wine-seed-$seed.raw")" \
    "ran=${seconds}s(the rest is wine's silence)" >> "$work/windows.line"
  rm -f "$work/wine-seed-$seed.raw"
done
