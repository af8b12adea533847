# --dump-textures needs no display: 23 opaque 256 x 256 images with content,
# generated under rounding toward minus infinity as at start-up.
source "$(dirname "$0")/common.inc"
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER || true

"$kelvanto" --dump-textures "$work/tex" 2> "$work/err" || { cat "$work/err"; fail "dump failed"; }
for i in $(seq -w 0 22); do
  file="$work/tex/texture-$i.png"
  [ -f "$file" ] || fail "texture-$i.png missing"
  [ "$(identify -format '%w %h' "$file")" = "256 256" ] || fail "texture-$i.png has the wrong size"
  # Every image has structure; the flattest built-in one varies by about 4 levels.
  sd=$(convert "$file" -format '%[fx:int(1000*standard_deviation)]' info:)
  [ "$sd" -ge 10 ] || fail "texture-$i.png is nearly flat ($sd)"
done
[ ! -e "$work/tex/texture-23.png" ] || fail "more than 23 images"

# Image 1 goes through a sine warp whose sample positions depend on the
# rounding mode; its pixels are those of the round-down run.
digest=$(convert "$work/tex/texture-01.png" rgb:- | sha256sum | cut -d' ' -f1)
[ "$digest" = "806a2dbf14d52b560ee279ba3be13440d0d4c86778db1aacc43bae3b4bd9414e" ] || fail "texture-01 digest $digest"

# Images sharing a program are identical.
cmp -s "$work/tex/texture-04.png" "$work/tex/texture-18.png" || fail "images 4 and 18 differ"

# A destination that cannot be a directory is an error, not a crash.
touch "$work/plain-file"
set +e
"$kelvanto" --dump-textures "$work/plain-file/sub" 2> "$work/err"
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "unusable directory gave $rc"
grep -q "^kelvanto: " "$work/err" || fail "no error message: $(cat "$work/err")"
echo ok
