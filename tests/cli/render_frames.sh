# Frames of real bouts through the binary: the fade-in from black, the
# caption's colour and place, the detail levels, and --frames' numbering.
source "$(dirname "$0")/common.inc"
unset DISPLAY WAYLAND_DISPLAY || true
export SDL_VIDEODRIVER=offscreen

shot() {  # shot NAME TICKS DETAIL
  "$kelvanto" --screenshot "$work/$1.png" --size 320x180 --seed 3 --ticks "$2" --detail "$3" 2> "$work/err" ||
    { cat "$work/err"; fail "screenshot $1"; }
}

# Counts pixels of a region matching a rule, over the PPM of the image.
count() {  # count FILE X0 Y0 X1 Y1 RULE   (RULE in r, g, b)
  convert "$1" -compress none ppm:- | python3 -c '
import sys
data = sys.stdin.read().split()
w, h = int(data[1]), int(data[2])
px = list(map(int, data[4:]))
x0, y0, x1, y1 = map(int, sys.argv[1:5])
n = 0
for y in range(y0, y1):
    for x in range(x0, x1):
        r, g, b = px[3 * (y * w + x):3 * (y * w + x) + 3]
        n += bool(eval(sys.argv[5]))
print(n)' "$2" "$3" "$4" "$5" "$6"
}

# The first tick of the bout is black but for the overlay text; tick 40 is
# faded in. The middle band holds no text.
shot first 1 3
shot faded 40 3
[ "$(count "$work/first.png" 0 40 320 140 'max(r, g, b) > 8')" -eq 0 ] || fail "first tick is not black"
[ "$(count "$work/faded.png" 0 40 320 140 'r + g + b > 120')" -gt 8000 ] || fail "tick 40 is still dark"

# The caption: yellow in the top band, none in the lower half; the address
# white at the bottom.
[ "$(count "$work/first.png" 0 0 320 30 'r > 50 and g > 50 and 2 * b < min(r, g)')" -gt 60 ] || fail "no yellow caption"
[ "$(count "$work/first.png" 0 90 320 180 'r > 50 and g > 50 and 2 * b < min(r, g)')" -eq 0 ] || fail "yellow below"
[ "$(count "$work/first.png" 0 150 320 180 'r > 50 and abs(r - b) < 12 and abs(g - b) < 12')" -gt 30 ] ||
  fail "no white address"

# Detail 0 (one light, no shadows) and detail 3 (twelve, shadowed) are
# different pictures of the same moment.
shot plain 300 0
shot shadowed 300 3
diff=$(compare -metric AE -fuzz 6% "$work/plain.png" "$work/shadowed.png" null: 2>&1 || true)
[ "${diff%% *}" -gt 2000 ] || fail "detail levels look alike ($diff pixels differ)"

# --frames: every K-th tick, numbered from 0.
"$kelvanto" --frames "$work/frames" --ticks 10 --every 4 --size 64x36 --seed 3 2> "$work/err" ||
  { cat "$work/err"; fail "--frames"; }
[ "$(ls "$work/frames")" = "$(printf 'frame-000000.png\nframe-000001.png')" ] || fail "frames: $(ls "$work/frames")"
[ "$(identify -format '%w %h' "$work/frames/frame-000001.png")" = "64 36" ] || fail "frame size"

# --wav: the music and effects of every tick, 367.5 frames a tick;
# --music-wav: the music of the same ticks alone.
"$kelvanto" --frames "$work/sound" --ticks 240 --every 120 --size 32x18 --seed 3 --wav "$work/track.wav" \
  --music-wav "$work/music.wav" 2> "$work/err" || { cat "$work/err"; fail "--frames --wav"; }
[ "$(soxi -s "$work/music.wav")" = "88200" ] || fail "music length $(soxi -s "$work/music.wav")"
cmp -s "$work/music.wav" "$work/track.wav" && fail "the mix is the music alone"
[ "$(soxi -s "$work/track.wav")" = "88200" ] || fail "track length $(soxi -s "$work/track.wav")"
[ "$(soxi -c "$work/track.wav")" = "2" ] || fail "track channels"
rms=$(sox "$work/track.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || fail "the track is silent (RMS $rms)"
echo ok
