#!/usr/bin/env bash
# Starts beside the texture preparation: the window's opening changes the
# process environment while the preparation thread reads it (the cache's
# place, fontconfig). Unguarded, about one start in fifty died of a
# segmentation fault in getenv. Many short previews, half of them with a
# fresh cache so that fontconfig runs on the preparation thread; none may
# end by itself or by anything but the signal.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/xvfb.sh"
start_xvfb 640x480x24
work=$(mktemp -d)
trap 'kill $(jobs -p) 2> /dev/null || true; stop_xvfb; rm -rf "$work" || true' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_CACHE_HOME=$work/cache
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 MESA_SHADER_CACHE_DIR=$work/mesa
unset XCOMPOSEFILE

python3 "$here/x11_host_window.py" 160 90 > "$work/host-id" &
for _ in $(seq 100); do [ -s "$work/host-id" ] && break; sleep 0.05; done
wid=$(cat "$work/host-id")

for i in $(seq 60); do
  [ $((i % 2)) = 0 ] && rm -rf "$work/cache"
  "$bin" --window-id "$wid" --seed 1 --no-sound 2> "$work/err" &
  saver=$!
  sleep "0.$((RANDOM % 4 + 1))"
  kill -0 "$saver" 2> /dev/null || { wait "$saver" && status=0 || status=$?; echo "FAIL: start $i ended by itself with status $status: $(cat "$work/err")"; exit 1; }
  kill "$saver"
  wait "$saver" && status=0 || status=$?
  [ "$status" = 143 ] || { echo "FAIL: start $i ended with status $status, not by the signal: $(cat "$work/err")"; exit 1; }
done
echo "startup race: 60 starts, each ended by the signal"
