#!/usr/bin/env bash
# Builds the Debian package build/deb/kelvanto_VERSION_ARCH.deb from
# debian/, as distributions build theirs (dpkg-buildpackage -us -uc -b),
# from a copy of the checkout's files in build/deb/src, so nothing is
# written beside the checkout. Its date is the last commit's, so a rebuild
# of the same commit gives the same bytes. Install it with
#   sudo apt install ./build/deb/kelvanto_*.deb
#   build-deb.sh [OUT_DIR]   (default build/deb)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh linux host

out=${1:-build/deb}
rm -rf "$out"
mkdir -p "$out/src"
out=$(cd "$out" && pwd)
# The files of the checkout as they are now (committed or not), without
# build outputs.
if git rev-parse --git-dir > /dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf - | tar -xf - -C "$out/src"
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
else
  tar --exclude='./build*' -cf - . | tar -xf - -C "$out/src"
fi
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if ! (cd "$out/src" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b > "$out/build.log" 2>&1); then
  tail -n 40 "$out/build.log"
  exit 1
fi
rm -rf "$out/src"
ls "$out"/kelvanto_*.deb
