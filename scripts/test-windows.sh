#!/usr/bin/env bash
# The Windows stage: cross-builds kelvanto.scr, kelvanto.exe, the installer
# and the unit tests, prepares a fresh wine prefix under build-windows/,
# runs the unit tests under wine, then every end-to-end check in
# tests/windows/*.sh against a private Xvfb.
#
# The checks get, exported: WINEPREFIX (booted), WINEDEBUG, HOME (with an
# ALSA null device so waveOut and DirectSound open), DISPLAY, KELVANTO_SCR,
# KELVANTO_EXE, KELVANTO_SETUP, KELVANTO_TEST_PROGRAMS (the small Windows
# programs built from tests/windows/*.cpp) and KELVANTO_LINUX_BINARY (the
# Linux build's kelvanto, which the tools are compared with). Each check is
# a bash script that exits non-zero on failure; add new ones beside the
# others.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
stage_start=$(date +%s)
jobs=${KELVANTO_JOBS:-$(nproc)}

KELVANTO_JOBS=$jobs bash scripts/build-windows.sh --tests
# scripts/test.sh has built the Linux binary already; alone, this builds it.
if [ ! -x build/src/kelvanto ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build build -j "$jobs" --target kelvanto
fi
export KELVANTO_LINUX_BINARY="$root/build/src/kelvanto"
build_end=$(date +%s)

run="$root/build-windows/wine-run"
rm -rf "$run"
mkdir -p "$run/home"
export WINEPREFIX="$run/prefix" WINEDEBUG=-all HOME="$run/home"
# No Mono or Gecko prompts: nothing here needs them.
export WINEDLLOVERRIDES="mscoree=;mshtml="
export KELVANTO_SCR="$root/build-windows/kelvanto.scr" KELVANTO_EXE="$root/build-windows/kelvanto.exe"
export KELVANTO_SETUP="$root/build-windows/kelvanto-setup.exe"
export KELVANTO_TEST_PROGRAMS="$root/build-windows/tests/windows"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$HOME/.asoundrc"

# Debian's wine has no preloader to keep its fixed addresses free, and the
# kernel places the brk heap anywhere in the gigabyte above the loader: now
# and then (about one start in a thousand) the heap covers the page wine
# needs for the shared user data, and the program never starts ("failed to
# map the shared user data: c0000018"). Without address randomisation the
# heap starts just above the loader, well clear of it.
norandom=()
if setarch "$(uname -m)" -R true 2> /dev/null; then norandom=(setarch "$(uname -m)" -R); fi

source tests/cli/lib/xvfb.sh
start_xvfb 1280x720x24
cleanup() {
  wineserver -k 2> /dev/null || true
  stop_xvfb
}
trap cleanup EXIT

"${norandom[@]}" wineboot -i > /dev/null 2>&1
wineserver -w
# The faces GDI is asked for resolve to these (metric-compatible with the
# Windows fonts).
cp /usr/share/fonts/truetype/liberation/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2> /dev/null || true
prefix_end=$(date +%s)

failed=()
echo "-- unit tests under wine"
KELVANTO_REQUIRE_SOUND=1 "${norandom[@]}" ctest --test-dir build-windows -j "$jobs" -L unit --output-on-failure --timeout 300 ||
  failed+=(unit-tests)
unit_end=$(date +%s)

for check in tests/windows/*.sh; do
  name=$(basename "$check" .sh)
  start=$(date +%s)
  if "${norandom[@]}" bash "$check"; then
    echo "-- $name passed ($(($(date +%s) - start)) s)"
  else
    echo "-- $name FAILED ($(($(date +%s) - start)) s)"
    failed+=("$name")
  fi
  # Nothing a check started outlives it.
  wineserver -k 2> /dev/null || true
  wineserver -w 2> /dev/null || true
done

end=$(date +%s)
echo "windows stage: build $((build_end - stage_start)) s, prefix $((prefix_end - build_end)) s," \
  "unit tests $((unit_end - prefix_end)) s, wine checks $((end - unit_end)) s, total $((end - stage_start)) s"
[ ${#failed[@]} -eq 0 ] || { echo "failed: ${failed[*]}"; exit 1; }
