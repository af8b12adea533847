#!/usr/bin/env bash
# ThreadSanitizer over the unit tests that run threads: the music thread and
# the audio device (audio), the game thread and the platform's threading
# (platform), the parallel texture generator (texgen). A build of its own
# in build-tsan; only those test binaries are built.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${JOBS:-$(nproc)}
export MESA_SHADER_CACHE_DIR="$root/build-tsan/.mesa-cache"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export XDG_CONFIG_HOME="$root/build-tsan/.test-home/config"
export XDG_STATE_HOME="$root/build-tsan/.test-home/state"
# ASLR with high-entropy mmap places memory where older TSan runtimes
# cannot map their shadow; setarch -R turns it off for these runs only.
run=()
if setarch "$(uname -m)" -R true 2> /dev/null; then run=(setarch "$(uname -m)" -R); fi

binaries=(audio platform texgen)
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANTO_TSAN=ON \
  -DKELVANTO_BENCH=OFF > /dev/null
targets=()
for b in "${binaries[@]}"; do targets+=("test_$b"); done
cmake --build build-tsan -j "$jobs" --target "${targets[@]}"
export TSAN_OPTIONS="suppressions=$root/tests/tsan.supp halt_on_error=1 exitcode=66 second_deadlock_stack=1"
for b in "${binaries[@]}"; do
  echo "-- test_$b under ThreadSanitizer"
  "${run[@]}" "build-tsan/tests/test_$b" --gtest_brief=1
done
echo "ThreadSanitizer: no reports"
