#!/usr/bin/env bash
# Builds the Debian package build/kelvanto_VERSION_ARCH.deb from the release
# build in build/ (configured here if it is not yet). Install it with
#   sudo apt install ./build/kelvanto_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh linux host

# An existing build directory keeps the generator it was made with.
generator=()
[ -f build/CMakeCache.txt ] || generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=Release > /dev/null
# Only what the package holds; cpack itself builds nothing.
cmake --build build -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target kelvanto kelvanto_man kelvanto_changelog

rm -f build/kelvanto_*.deb
(cd build && cpack -G DEB > cpack.log) || { cat build/cpack.log; exit 1; }
ls build/kelvanto_*.deb
