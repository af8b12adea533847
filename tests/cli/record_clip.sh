# --record: a clip of the show that players and ffprobe accept, at 60 frames
# a second with the soundtrack, the same for the same seed, and clear
# refusals that leave no file behind.
source "$(dirname "$0")/common.inc"
unset DISPLAY WAYLAND_DISPLAY || true
export SDL_VIDEODRIVER=offscreen

probe() {  # probe FILE STREAM ENTRY: one value of the first video (v) or audio (a) stream
  ffprobe -v error -select_streams "$2:0" -count_frames -show_entries "stream=$3" -of default=nw=1:nk=1 "$1"
}

record() {  # record FILE [OPTIONS...]
  local file=$1
  shift
  "$kelvanto" --record "$file" --seed 3 "$@" 2> "$work/err" || { cat "$work/err"; fail "--record $file $*"; }
  [ ! -s "$work/err" ] || fail "--record wrote to stderr: $(cat "$work/err")"
}

# Determinism: twice over heaps of different contents (an encoder that
# reads memory it never wrote gives another clip), the same decoded frames.
MALLOC_PERTURB_=17 record "$work/a.mp4" --seconds 5 --size 320x180
MALLOC_PERTURB_=201 record "$work/b.mp4" --seconds 5 --size 320x180
ffmpeg -v error -i "$work/a.mp4" -map 0:v -f framemd5 "$work/a.md5"
ffmpeg -v error -i "$work/b.mp4" -map 0:v -f framemd5 "$work/b.md5"
cmp -s "$work/a.md5" "$work/b.md5" || fail "the same seed gave other frames"
cmp -s "$work/a.mp4" "$work/b.mp4" || fail "the same seed gave another file"
[ "$(probe "$work/a.mp4" v codec_name)" = h264 ] || fail "video codec $(probe "$work/a.mp4" v codec_name)"
[ "$(probe "$work/a.mp4" v nb_read_frames)" = 300 ] || fail "frames: $(probe "$work/a.mp4" v nb_read_frames)"
[ "$(probe "$work/a.mp4" v width)x$(probe "$work/a.mp4" v height)" = 320x180 ] || fail "size"
[ "$(probe "$work/a.mp4" v avg_frame_rate)" = 60/1 ] || fail "rate $(probe "$work/a.mp4" v avg_frame_rate)"
[ "$(probe "$work/a.mp4" a codec_name)" = aac ] || fail "audio codec $(probe "$work/a.mp4" a codec_name)"
[ "$(probe "$work/a.mp4" a channels)" = 2 ] || fail "audio channels"
length=$(probe "$work/a.mp4" a duration)
awk -v d="$length" 'BEGIN { exit !(d >= 5 - 1 / 60 && d <= 5 + 1 / 60) }' || fail "audio lasts $length s"
# The soundtrack is there and is not silence.
volume=$(ffmpeg -v info -i "$work/a.mp4" -map 0:a -af volumedetect -f null - 2>&1 | awk '/mean_volume/ {print $5}')
awk -v v="$volume" 'BEGIN { exit !(v > -50) }' || fail "the soundtrack is silent ($volume dB)"
# Another seed is another bout.
record "$work/c.mp4" --seconds 5 --size 320x180 --seed 4
ffmpeg -v error -i "$work/c.mp4" -map 0:v -f framemd5 "$work/c.md5"
! cmp -s "$work/a.md5" "$work/c.md5" || fail "seeds 3 and 4 gave the same frames"

# The default size, and the picture is the show's: the last frame of a
# clip is the --screenshot of its tick, but for the encoding.
record "$work/hd.mp4" --seconds 5
[ "$(probe "$work/hd.mp4" v nb_read_frames)" = 300 ] || fail "HD frames: $(probe "$work/hd.mp4" v nb_read_frames)"
[ "$(probe "$work/hd.mp4" v width)x$(probe "$work/hd.mp4" v height)" = 1280x720 ] || fail "HD size"
ffmpeg -v error -i "$work/hd.mp4" -vf "select=eq(n\,299)" -frames:v 1 "$work/last.png"
"$kelvanto" --screenshot "$work/tick600.png" --ticks 600 --seed 3
diff=$(compare -metric AE -fuzz 12% "$work/last.png" "$work/tick600.png" null: 2>&1 || true)
[ "${diff%% *}" -lt 20000 ] || fail "the last frame is not tick 600 ($diff of 921600 pixels differ)"

# WebM: VP9 and Opus.
record "$work/a.webm" --seconds 1 --size 160x90
[ "$(probe "$work/a.webm" v codec_name)" = vp9 ] || fail "webm video $(probe "$work/a.webm" v codec_name)"
[ "$(probe "$work/a.webm" v nb_read_frames)" = 60 ] || fail "webm frames $(probe "$work/a.webm" v nb_read_frames)"
[ "$(probe "$work/a.webm" a codec_name)" = opus ] || fail "webm audio $(probe "$work/a.webm" a codec_name)"

# Refusals: one line, nothing left behind.
refused() {  # refused STATUS TEXT ARGS...
  local status=$1 text=$2
  shift 2
  set +e
  "$kelvanto" "$@" > "$work/out" 2> "$work/err"
  local rc=$?
  set -e
  [ "$rc" -eq "$status" ] || fail "'$*' exited $rc: $(cat "$work/err")"
  [ "$(wc -l < "$work/err")" -eq 1 ] || fail "'$*' printed: $(cat "$work/err")"
  grep -q "^kelvanto: .*$text" "$work/err" || fail "'$*' said: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "'$*' wrote to stdout"
}
refused 2 "must end in .mp4 (H.264) or .webm (VP9)" --record "$work/clip.avi" --seconds 1
refused 2 "seconds must be between" --record "$work/clip.mp4" --seconds 0
refused 2 "seconds must be between" --record "$work/clip.mp4" --seconds 4000
refused 2 "must be even" --record "$work/clip.mp4" --seconds 1 --size 321x180
refused 1 "cannot write $work/missing/clip.mp4: No such file or directory" --record "$work/missing/clip.mp4" --seconds 1
mkdir "$work/dir.mp4"
refused 1 "cannot write $work/dir.mp4: Is a directory" --record "$work/dir.mp4" --seconds 1
[ ! -e "$work/clip.avi" ] && [ ! -e "$work/clip.mp4" ] || fail "a refused --record left a file"

# A full disk: the one-line message, and the incomplete file removed.
if [ -w /dev/full ]; then
  ln -s /dev/full "$work/full.mp4"
  refused 1 "cannot write $work/full.mp4" --record "$work/full.mp4" --seconds 1 --size 160x90
fi

# Interrupted: the half-made clip is removed.
"$kelvanto" --record "$work/long.mp4" --seconds 600 --size 160x90 2> "$work/err" &
pid=$!
for _ in $(seq 300); do [ -s "$work/long.mp4" ] && break; sleep 0.1; done
sleep 1
kill -INT "$pid"
ended_within "$pid" 50 || { kill -9 "$pid"; fail "SIGINT did not end --record"; }
set +e
wait "$pid"
rc=$?
set -e
[ "$rc" -ne 0 ] || fail "an interrupted --record exited 0"
grep -q "interrupted" "$work/err" || fail "interrupted: $(cat "$work/err")"
[ ! -e "$work/long.mp4" ] || fail "the interrupted clip is still there"
echo ok
