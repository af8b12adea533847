#!/usr/bin/env bash
# The desktop stage: the saver, the idle watcher and swayidle under the
# compositors and hosts Linux users have, each run as an unprivileged user
# (the compositors refuse root): sway 1.7 nested on Xvfb (two outputs, and
# one at scale 2), GNOME's mutter 43 headless, KDE's KWin 5.27 nested on
# Xvfb (the same), an X11 session with no bus, xscreensaver on a
# display of two screens. They run the binary as
# `cmake --install` lays it out, which also gives the systemd user unit to
# check.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh linux wayland
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ ! -x build/src/kelvanto ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build build -j "$(nproc)"
fi
export LP_NUM_THREADS=2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cmake --install build --prefix "$work/prefix" > "$work/install.log" 2>&1 ||
  fail "install failed: $(tail -n 3 "$work/install.log")"
bin=$work/prefix/bin/kelvanto

# The user unit as installed: valid for systemd, and running this binary.
unit=$work/prefix/lib/systemd/user/kelvanto-idle.service
[ -f "$unit" ] || fail "no $unit"
grep -qx "ExecStart=$bin --idle-watch 10" "$unit" || fail "the unit runs: $(grep ExecStart "$unit")"
systemd-analyze verify --man=no "$unit" || fail "systemd rejects the unit"
echo "wayland: the installed user unit is valid and runs the installed binary"

for test in sway mutter kwin idle_x11 xscreensaver_screens; do
  echo "-- $test"
  bash "tests/wayland/$test.sh" "$bin" "$root"
done
echo "wayland: all stages passed"
