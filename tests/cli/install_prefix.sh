# `cmake --install` into a prefix chosen at install time, and staged with
# DESTDIR: xscreensaver's hack link is made there, is relative, and runs the
# installed binary.
source "$(dirname "$0")/common.inc"

build=$(dirname "$kelvanto")
while [ ! -f "$build/CMakeCache.txt" ]; do
  [ "$build" != / ] || fail "no build directory above $kelvanto"
  build=$(dirname "$build")
done

# The settings window is a module beside the installed binary's library
# folder; without a display the binary still loads it, then says it needs
# a display.
settings_module_found() {
  local err
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$1" -c 2>&1 > /dev/null || true)
  case $err in
    *"cannot be loaded"*) echo "$err"; return 1 ;;
    *"needs a display"*) return 0 ;;
    *) echo "unexpected: $err"; return 1 ;;
  esac
}

# The clip encoder of --record is the other module there: a short clip
# comes out of the installed binary.
clip_module_found() {
  rm -f "$work/probe.webm"
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$1" --record "$work/probe.webm" --seconds 0.1 --size 64x36 2> "$work/record.err" ||
    { cat "$work/record.err"; return 1; }
  [ -s "$work/probe.webm" ]
}

# install_and_check ROOT PREFIX [DESTDIR]: ROOT is where the files land.
install_and_check() {
  local root=$1 prefix=$2
  DESTDIR=${3:-} cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
    fail "install into $prefix failed: $(tail -n 3 "$work/install.log")"
  local link=$root/libexec/xscreensaver/kelvanto
  [ -L "$link" ] || fail "no link at $link"
  case $(readlink "$link") in
    /*) fail "absolute link $(readlink "$link")" ;;
  esac
  [ "$(readlink -f "$link")" = "$(readlink -f "$root/bin/kelvanto")" ] ||
    fail "$link resolves to $(readlink -f "$link"), not the installed binary"
  [ "$("$link" --version)" = "$("$kelvanto" --version)" ] || fail "$link does not run the binary"
  for f in share/xscreensaver/config/kelvanto.xml share/man/man6/kelvanto.6.gz \
           share/applications/kelvanto.desktop share/applications/kelvanto-settings.desktop \
           share/applications/screensavers/kelvanto.desktop share/metainfo/example.drelix.kelvanto.metainfo.xml \
           share/icons/hicolor/16x16/apps/kelvanto.png share/icons/hicolor/256x256/apps/kelvanto.png \
           share/kelvanto/mods/pillars.kvd share/doc/kelvanto/THIRD-PARTY-NOTICES.txt; do
    [ -s "$root/$f" ] || fail "$root/$f not installed"
  done
  settings_module_found "$root/bin/kelvanto" || fail "the installed binary does not find its settings window"
  clip_module_found "$root/bin/kelvanto" || fail "the installed binary does not find its clip encoder"
  # Uninstalling goes by the manifest: the link must be in it.
  grep -qx "$link" "$build/install_manifest.txt" || fail "the link is not in the install manifest"
}

# A prefix that is not the configured one.
install_and_check "$work/prefix" "$work/prefix"
# Installing again over an existing link replaces it.
install_and_check "$work/prefix" "$work/prefix"

# Staged: the link points inside the stage, as it will once unpacked at /usr.
install_and_check "$work/stage/usr" /usr "$work/stage"
mv "$work/stage/usr" "$work/moved"
[ "$("$work/moved/libexec/xscreensaver/kelvanto" --version)" = "$("$kelvanto" --version)" ] ||
  fail "the link breaks when the tree moves"
settings_module_found "$work/moved/bin/kelvanto" || fail "the settings window is lost when the tree moves"
clip_module_found "$work/moved/bin/kelvanto" || fail "the clip encoder is lost when the tree moves"

echo "install: prefix and DESTDIR checks passed"
