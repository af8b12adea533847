# --record's clip encoder is a module loaded only to make a clip: the saver
# links none of FFmpeg's libraries and maps them in no other mode, and when
# the module or a library it needs is missing, --record says what to install
# in one line (status 1) and writes nothing.
source "$(dirname "$0")/common.inc"
unset DISPLAY WAYLAND_DISPLAY || true
export SDL_VIDEODRIVER=offscreen

build=$(dirname "$kelvanto")
while [ ! -f "$build/CMakeCache.txt" ]; do
  [ "$build" != / ] || fail "no build directory above $kelvanto"
  build=$(dirname "$build")
done
module=$(dirname "$kelvanto")/kelvanto-clip-ffmpeg.so
fixtures=$build/tests/fixtures
for f in "$module" "$fixtures/kelvanto-needs-absent.so" "$fixtures/libkelvanto-absent.so"; do
  [ -f "$f" ] || fail "no $f"
done

needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
ffmpeg='lib(avcodec|avformat|avutil|avfilter|avdevice|swscale|swresample|postproc)\.so'
if needed "$kelvanto" | grep -E "$ffmpeg"; then fail "the saver links FFmpeg"; fi
if ldd "$kelvanto" | grep -E "$ffmpeg"; then fail "the saver's libraries pull FFmpeg in"; fi
[ "$(needed "$module" | grep -cE "$ffmpeg")" -eq 5 ] || fail "the module links $(needed "$module" | xargs)"

# What the dynamic loader opens: a screenshot maps neither the module nor
# FFmpeg, --record maps both.
LD_DEBUG=files LD_DEBUG_OUTPUT=$work/shot.ld "$kelvanto" --screenshot "$work/shot.png" --ticks 2 --size 64x36 ||
  fail "--screenshot failed"
if cat "$work"/shot.ld.* | grep -E "file=.*(kelvanto-clip-ffmpeg|$ffmpeg)"; then fail "--screenshot loaded FFmpeg"; fi
LD_DEBUG=files LD_DEBUG_OUTPUT=$work/clip.ld "$kelvanto" --record "$work/clip.webm" --seconds 0.1 --size 64x36 ||
  fail "--record failed"
[ -s "$work/clip.webm" ] || fail "--record made no clip"
grep -q "file=.*kelvanto-clip-ffmpeg.so" "$work"/clip.ld.* || fail "--record did not load the module"
grep -qE "file=.*libavcodec\.so" "$work"/clip.ld.* || fail "--record did not load libavcodec"

# A binary alone in a folder of its own, given one module file after another.
alone=$work/alone/bin
mkdir -p "$alone"
cp "$kelvanto" "$alone/"
refused() {  # refused TEXT: --record says TEXT in its one line, with status 1, and makes no file
  set +e
  "$alone/kelvanto" --record "$work/refused.mp4" --seconds 1 > "$work/out" 2> "$work/err"
  local rc=$?
  set -e
  [ "$rc" -eq 1 ] || fail "exited $rc: $(cat "$work/err")"
  [ "$(wc -l < "$work/err")" -eq 1 ] || fail "printed: $(cat "$work/err")"
  grep -qF "kelvanto: --record $1" "$work/err" || fail "said: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "wrote to stdout"
  [ ! -e "$work/refused.mp4" ] || fail "left a file"
}
refused "needs its clip encoder, kelvanto-clip-ffmpeg.so, in $alone or $work/alone/lib/kelvanto: install it"
cp "$fixtures/kelvanto-needs-absent.so" "$alone/kelvanto-clip-ffmpeg.so"
refused "needs FFmpeg's libraries (libkelvanto-absent.so: cannot open shared object file: No such file or directory): install libavcodec"
: > "$alone/kelvanto-clip-ffmpeg.so"
refused "cannot load its clip encoder ($alone/kelvanto-clip-ffmpeg.so: file too short): install it again"
cp "$fixtures/libkelvanto-absent.so" "$alone/kelvanto-clip-ffmpeg.so"
refused "cannot load its clip encoder ($alone/kelvanto-clip-ffmpeg.so: no kelvantoClipModule in it)"
echo ok
