#!/usr/bin/env bash
# Cross-builds the Windows screen saver build-windows/kelvanto.scr, the
# same program for the console build-windows/kelvanto.exe and (when its
# script exists) the installer build-windows/kelvanto-setup.exe, which
# installs both, with mingw-w64.
#   build-windows.sh [--tests]   --tests also builds the unit tests for wine
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh windows

tests=OFF
[ "${1:-}" = "--tests" ] && tests=ON

cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DKELVANTO_TESTS=$tests -DKELVANTO_BENCH=OFF > /dev/null
targets=(kelvanto kelvanto_console)
if [ -f installer/kelvanto.nsi ]; then targets+=(installer); fi
cmake --build build-windows -j "${KELVANTO_JOBS:-$(nproc)}" --target "${targets[@]}"
[ "$tests" = ON ] && cmake --build build-windows -j "${KELVANTO_JOBS:-$(nproc)}"
ls -l build-windows/kelvanto.scr build-windows/kelvanto.exe
