#!/usr/bin/env bash
# The soundtrack as it is heard: renders SEEDS soundtracks of TICKS ticks
# each with --frames --wav (music and effects through the saver's own mixer,
# effect voices and output limiter) and prints every soundtrack's highest
# sample and its samples at full scale, the music's RMS over all of them,
# and each effect's peak at volume 1 against that RMS. Goal: every effect at
# or above the music's RMS, the highest sample below -0.3 dBFS, none at full
# scale.
#   bench-loudness.sh [BINARY] [SEEDS] [TICKS]        defaults: build's, 12, 40000
#   bench-loudness.sh --web [SEEDS] [SECONDS]         the page's output in
#       headless Chromium, taken from its AudioWorklet (build-web/ first)
#   bench-loudness.sh --windows [SEEDS] [SECONDS]     kelvanto.scr /s under
#       wine, wine's sound written by an ALSA file plugin (build-windows/ first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
loudness=(python3 "$root/scripts/loudness.py")

effects_of() {  # effects_of BINARY: the decoded samples, for their peaks
  "$1" --dump-effects "$work/effects" > /dev/null
}

case "${1:-}" in
  --web | --windows)
    mode=${1#--}
    seeds=${2:-2}
    seconds=${3:-60}
    effects_of "$root/build/src/kelvanto"
    bash "$root/scripts/capture-$mode-sound.sh" "$work" "$seeds" "$seconds"
    ;;
  *)
    bin=${1:-$root/build/src/kelvanto}
    seeds=${2:-12}
    ticks=${3:-40000}
    [ -x "$bin" ] || { echo "bench-loudness: no binary at $bin (build first)" >&2; exit 2; }
    effects_of "$bin"
    one_seed() {
      local seed=$1 dir=$work/seed-$1
      mkdir -p "$dir"
      env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen XDG_CONFIG_HOME="$dir/config" \
        XDG_STATE_HOME="$dir/state" "$bin" --frames "$dir/frames" --ticks "$ticks" --every "$ticks" --size 32x18 \
        --seed "$seed" --wav "$dir/mix.wav" --music-wav "$dir/music.wav" 2> "$dir/err" ||
        { cat "$dir/err" >&2; echo "bench-loudness: seed $seed failed" >&2; return 1; }
      "${loudness[@]}" measure "seed-$seed" "$dir/mix.wav" "$dir/music.wav" > "$work/seed-$seed.line"
      rm -rf "$dir"
    }
    export -f one_seed
    export bin ticks work
    export loudness_py="$root/scripts/loudness.py"
    jobs=$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))
    jobs=$(( jobs > 6 ? 6 : jobs ))
    seq 1 "$seeds" | xargs -P "$jobs" -I{} bash -c 'loudness=(python3 "$loudness_py"); one_seed {}'
    ;;
esac
"${loudness[@]}" report "$work/effects" "$work"/*.line
