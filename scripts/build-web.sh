#!/usr/bin/env bash
# Builds the page into build-web/site: the WebAssembly build of the saver
# with its static files, for any static file host.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's Node finds acorn, which emcc's JavaScript passes need, only here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake \
  -DKELVANTO_TESTS=OFF -DKELVANTO_BENCH=OFF > /dev/null
cmake --build build-web -j "${JOBS:-$(nproc)}"
bytes=$(cat build-web/site/* | wc -c)
echo "build-web/site: $(ls build-web/site | wc -l) files, $bytes bytes"
