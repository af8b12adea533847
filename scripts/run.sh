#!/usr/bin/env bash
# Builds the saver and starts it in a desktop window (pass other kelvanto
# arguments to override, for example: scripts/run.sh /s).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh linux
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVANTO_WERROR=OFF > /dev/null
cmake --build build -j "$(nproc)" --target kelvanto
if [ $# -eq 0 ]; then set -- --window; fi
exec build/src/kelvanto "$@"
