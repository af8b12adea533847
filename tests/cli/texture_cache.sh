#!/usr/bin/env bash
# The start-up textures kept in the user's cache folder: the first start
# stores them privately, the next one uses them and leaves the file alone,
# a damaged file is made again byte for byte, a link planted at its name is
# never written through, and a cache folder that cannot be made changes
# nothing but the speed.
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/xvfb.sh"
start_xvfb 640x480x24
work=$(mktemp -d)
trap 'kill $(jobs -p) 2> /dev/null || true; stop_xvfb; rm -rf "$work" || true' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_CACHE_HOME=$work/cache
# Mesa keeps its shaders under XDG_CACHE_HOME too unless told otherwise.
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 MESA_SHADER_CACHE_DIR=$work/mesa
cache=$work/cache/kelvanto/start-up-textures

fail() { echo "FAIL: $*"; exit 1; }
brightness() { import -window "$1" -colorspace gray -format '%[fx:mean]' info: 2> /dev/null || echo 0; }

python3 "$here/x11_host_window.py" 160 90 > "$work/host-id" &
for _ in $(seq 100); do [ -s "$work/host-id" ] && break; sleep 0.05; done
wid=$(cat "$work/host-id")

# The host window back to its white background: the last preview's
# picture stays in it after that preview ends, and would pass for the next
# one's first frame before that one has even made its textures.
clear_host() {
  python3 - "$wid" << 'PY'
import ctypes, ctypes.util, sys
x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
display = x11.XOpenDisplay(None)
x11.XClearWindow(display, int(sys.argv[1], 16))
x11.XSync(display, 0)
PY
  local b=""
  for _ in $(seq 50); do
    b=$(brightness "$wid")
    awk -v b="$b" 'BEGIN { exit !(b >= 0.9) }' && return 0
    sleep 0.1
  done
  fail "the host window did not clear (brightness $b)"
}

# One preview until its first frame shows (the window is no longer white
# nor black), then ended.
show_once() {
  clear_host
  "$bin" --window-id "$wid" --seed 1 --no-sound 2> "$work/err" &
  local saver=$! b=""
  for _ in $(seq 300); do
    kill -0 "$saver" 2> /dev/null || fail "the saver ended by itself: $(cat "$work/err")"
    b=$(brightness "$wid")
    awk -v b="$b" 'BEGIN { exit !(b > 0.02 && b < 0.9) }' && break
    sleep 0.1
  done
  awk -v b="$b" 'BEGIN { exit !(b > 0.02 && b < 0.9) }' || fail "nothing drawn (brightness $b)"
  kill "$saver"
  wait "$saver" 2> /dev/null || true
  [ ! -s "$work/err" ] || fail "the saver said: $(cat "$work/err")"
}
mode() { stat -c %a "$1"; }

show_once
[ -f "$cache" ] || fail "no cache file after the first start"
[ "$(mode "$work/cache/kelvanto")" = 700 ] || fail "the cache folder is $(mode "$work/cache/kelvanto"), not 700"
[ "$(mode "$cache")" = 600 ] || fail "the cache file is $(mode "$cache"), not 600"
[ "$(stat -c %s "$cache")" = 6291520 ] || fail "the cache file holds $(stat -c %s "$cache") bytes"
cp "$cache" "$work/first"

# Used, not made again: the file is the same one afterwards.
inode=$(stat -c %i "$cache")
show_once
[ "$(stat -c %i "$cache")" = "$inode" ] || fail "the second start replaced a good cache file"

# A byte changed in the middle of the pixels: made again, the same bytes.
printf '\x55' | dd of="$cache" bs=1 seek=3000000 conv=notrunc status=none
cmp -s "$cache" "$work/first" && fail "the damage did not take"
show_once
cmp -s "$cache" "$work/first" || fail "the damaged cache was not made again as it was"
# Cut short: the same.
truncate -s 100000 "$cache"
show_once
cmp -s "$cache" "$work/first" || fail "the cut-short cache was not made again"

# A link at the name: neither read nor written through; replaced by a file.
rm "$cache"
echo "not a cache" > "$work/target"
ln -s "$work/target" "$cache"
show_once
[ "$(cat "$work/target")" = "not a cache" ] || fail "the store wrote through a planted link"
[ -f "$cache" ] && [ ! -L "$cache" ] || fail "the link was not replaced by a file"
cmp -s "$cache" "$work/first" || fail "the cache made in place of the link differs"

# No folder can be made: the saver shows the same way and says nothing.
rm -rf "$work/cache"
echo "a file" > "$work/cache"
show_once
[ "$(cat "$work/cache")" = "a file" ] || fail "the file in place of the cache folder was touched"

echo "texture cache: all checks passed"
