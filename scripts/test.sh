#!/usr/bin/env bash
# Builds everything and runs every test: the release build's unit, CLI and
# image tests, the same unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets for a short run each.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh

jobs=$(nproc)
export MESA_SHADER_CACHE_DIR="$root/build/.mesa-cache"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export XDG_CONFIG_HOME="$root/build/.test-home/config"
export XDG_STATE_HOME="$root/build/.test-home/state"
export XDG_CACHE_HOME="$root/build/.test-home/cache"
# Every machine that runs the whole suite has Mesa's offscreen context: an
# image test that cannot get one fails here instead of skipping.
export KELVANTO_REQUIRE_GL=1

echo "== release build"
# Warnings are errors here (not in users' builds), so the count stays zero.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVANTO_WERROR=ON > /dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 900

echo "== sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANTO_SANITIZE=ON -DKELVANTO_BENCH=OFF > /dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure -L unit --timeout 900

if command -v clang++ > /dev/null && ls fuzz/*.cpp > /dev/null 2>&1; then
  echo "== fuzz targets"
  # Everything in this build carries the sanitizers and the fuzzer's
  # coverage; only the fuzz targets are linked.
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELVANTO_FUZZ=ON -DKELVANTO_SANITIZE=ON -DKELVANTO_TESTS=OFF -DKELVANTO_BENCH=OFF > /dev/null
  targets=()
  for source in fuzz/*.cpp; do targets+=("fuzz_$(basename "$source" .cpp)"); done
  cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"
  # A minute each where the cores run them side by side; half that on a
  # two-core machine, where they take turns and the whole suite must stay
  # within its half hour.
  default_seconds=60
  [ "$jobs" -ge 4 ] || default_seconds=30
  seconds="${FUZZ_SECONDS:-$default_seconds}"
  pids=()
  for target in build-fuzz/fuzz/fuzz_*; do
    name=$(basename "$target")
    corpus="build-fuzz/corpus/$name"
    mkdir -p "$corpus"
    seeds="fuzz/corpus/${name#fuzz_}"
    [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2> /dev/null || true
    # A world of a few hundred overlapping boxes takes its 200 steps slowly
    # under the sanitizers: slow is not stuck there.
    per_input=10
    [ "$name" = fuzz_arena_script ] && per_input=60
    "$target" -max_total_time="$seconds" -timeout="$per_input" -rss_limit_mb=2048 "$corpus" > "build-fuzz/$name.log" 2>&1 &
    pids+=("$!:$name")
  done
  failed=0
  for entry in "${pids[@]}"; do
    if ! wait "${entry%%:*}"; then
      echo "fuzz target ${entry#*:} failed:"; tail -n 40 "build-fuzz/${entry#*:}.log"; failed=1
    fi
  done
  [ "$failed" -eq 0 ] || exit 1
  echo "fuzz targets ran ${seconds}s each without a finding"
fi
# The other platforms and hosts, each a script of its own:
# scripts/test-<stage>.sh, run in this order when present.
for stage in tsan host wayland windows web; do
  if [ -f "scripts/test-$stage.sh" ]; then
    echo "== $stage"
    bash "scripts/test-$stage.sh"
  fi
done
echo "all tests passed"
