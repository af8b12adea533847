#!/usr/bin/env bash
# The web stage: builds the page, serves it on a free local port and drives
# it in the system's headless Chromium (tests/web/page_test.mjs), then
# judges pictures and statistics against the native build
# (tests/web/judge.py). Needs the native release build in build/ (made here
# when missing) and puppeteer-core (setup.sh web); never downloads a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
started=$SECONDS
ticks="${WEB_SIMULATE_TICKS:-100000}"

bash scripts/setup.sh web

bash scripts/build-web.sh | tail -n 1
bytes=$(cat build-web/site/* | wc -c)
[ "$bytes" -le 1048576 ] || { echo "FAIL: the page downloads $bytes bytes, more than 1 MB"; exit 1; }

if [ ! -x build/src/kelvanto ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build build -j "$(nproc)" --target kelvanto
fi
native=$root/build/src/kelvanto

out=$(mktemp -d)
server=""
# WEB_TEST_KEEP=DIR keeps the screenshots and logs for a look.
cleanup() {
  [ -n "$server" ] && kill "$server" 2> /dev/null || true
  if [ -n "${WEB_TEST_KEEP:-}" ]; then mkdir -p "$WEB_TEST_KEEP" && cp -r "$out"/. "$WEB_TEST_KEEP"/; fi
  rm -rf "$out"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$out/config" XDG_STATE_HOME="$out/state"

SDL_VIDEODRIVER=offscreen "$native" --screenshot "$out/native-3.png" --size 800x600 --seed 3 --ticks 300 --detail 3
printf 'a = 1;\nb = (a + 2;\n' > "$out/broken.kvd"
"$native" --check-arena "$out/broken.kvd" --json > "$out/native-mod.json" || true


port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory build-web/site "$port" > "$out/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2> /dev/null && break
  sleep 0.1
done

node tests/web/page_test.mjs "http://127.0.0.1:$port/" "$out" "$ticks" "$out/broken.kvd" "$root/assets/mods/pillars.kvd"
node tests/web/workshop_test.mjs "http://127.0.0.1:$port/" "$out" "$root/build-web/site" "$root/assets/mods/pillars.kvd"
node tests/web/limits_test.mjs "http://127.0.0.1:$port/" "$out"
# The native band over several seeds (one seed's knock-downs a bout vary by
# more than 30 % from the next one's), one run a core so that seed 3's
# ticks per second compare fairly with the page's, measured alone before.
seeds="${WEB_NATIVE_SEEDS:-1 2 3 4}"
printf '%s\n' $seeds | xargs -P "$(nproc)" -I{} sh -c \
  "\"$native\" --simulate $ticks --seed {} > \"$out/simulate-native-{}.jsonl\""
python3 tests/web/judge.py "$out" $seeds
echo "web: $bytes bytes to download; $(tr -d '\n ' < "$out/figures.json"); $(tr -d '\n ' < "$out/workshop-figures.json")"
echo "web stage passed in $((SECONDS - started)) s"
