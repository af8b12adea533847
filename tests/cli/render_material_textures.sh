# --dump-textures writes the finished material textures beside the images:
# normal maps for the even images, colour textures for the odd ones, the
# labels stamped into materials 4 to 6 only.
source "$(dirname "$0")/common.inc"
out="$work/textures"
"$kelvanto" --dump-textures "$out" 2> "$work/err" || { cat "$work/err"; fail "--dump-textures"; }

[ "$(ls "$out" | grep -c '^material-.*-normal.png$')" -eq 12 ] || fail "normal maps: $(ls "$out" | grep normal)"
[ "$(ls "$out" | grep -c '^material-.*-colour.png$')" -eq 11 ] || fail "colour textures"
[ ! -e "$out/material-11-colour.png" ] || fail "material 11 has only a normal map"

differing() {  # differing A B GEOMETRY -> pixels that differ within the crop
  convert "$1" -crop "$3" +repage "$work/a.png"
  convert "$2" -crop "$3" +repage "$work/b.png"
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true
}
# Material 4's colour texture is image 9 with the labels at half brightness
# in its upper part; below the last label it is the image unchanged.
[ "$(differing "$out/texture-09.png" "$out/material-04-colour.png" 256x80+0+176)" = "0" ] || fail "below the labels"
[ "$(differing "$out/texture-09.png" "$out/material-04-colour.png" 246x150+10+6)" -gt 500 ] || fail "no labels"
# Materials without labels keep their images as they are.
[ "$(differing "$out/texture-03.png" "$out/material-01-colour.png" 256x256+0+0)" = "0" ] || fail "material 1 changed"
[ "$(differing "$out/texture-15.png" "$out/material-07-colour.png" 256x256+0+0)" = "0" ] || fail "material 7 got labels"

# A flat stretch of a normal map reads (255, 127, 127): every map leans
# that way on average.
mean_red=$(convert "$out/material-00-normal.png" -format '%[fx:int(255*mean.r)]' info:)
mean_blue=$(convert "$out/material-00-normal.png" -format '%[fx:int(255*mean.b)]' info:)
[ "$mean_red" -gt 200 ] && [ "$mean_blue" -gt 100 ] && [ "$mean_blue" -lt 155 ] || fail "normal map $mean_red/$mean_blue"
echo ok
