#!/usr/bin/env bash
# The page's sound for scripts/bench-loudness.sh --web: serves build-web/site
# on a free local port and lets headless Chromium play SEEDS shows of
# SECONDS each; the AudioWorklet's count of what it played goes to
# WORK/web.line.
#   capture-web-sound.sh WORK SEEDS SECONDS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$1 seeds=$2 seconds=$3
[ -f "$root/build-web/site/index.html" ] || { echo "capture-web-sound: build the page first (scripts/build-web.sh)" >&2; exit 2; }
bash "$root/scripts/setup.sh" web
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$root/build-web/site" "$port" > "$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2> /dev/null && break
  sleep 0.1
done
node "$root/tests/web/loudness_capture.mjs" "http://127.0.0.1:$port/" "$seeds" "$seconds" > "$work/web.line"
