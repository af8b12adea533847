#!/usr/bin/env python3
"""Loudness figures of 16-bit soundtracks, for scripts/bench-loudness.sh.

  loudness.py measure LABEL MIX [MUSIC]   one line of figures for a soundtrack
                                          (WAV, or raw 16-bit stereo little-endian)
  loudness.py report EFFECTS_DIR LINE_FILE...
                                          the table: every soundtrack, then each
                                          effect's peak at volume 1 against the
                                          music's RMS over all of them
"""
import array
import math
import sys
import warnings
import wave

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import audioop  # C speed for peaks and sums of squares

FULL = 32768.0
NAMES = {1: "shatter", 2: "ring-edge knock", 3: "foot stamp", 4: "body slap", 5: "nod", 6: "score cube"}


def pcm(path):
    if path.endswith(".wav"):
        with wave.open(path) as w:
            return w.readframes(w.getnframes())
    with open(path, "rb") as f:
        return f.read()


def dbfs(value):
    return 20 * math.log10(value / FULL) if value > 0 else float("-inf")


def sum_of_squares(data, chunk=1 << 22):
    total = 0.0
    for i in range(0, len(data), chunk):
        part = data[i:i + chunk]
        total += audioop.rms(part, 2) ** 2 * (len(part) // 2)
    return total


def measure(label, mix, music=None):
    data = pcm(mix)
    data = data[: len(data) - len(data) % 4]
    samples = len(data) // 2
    peak = audioop.max(data, 2)
    values = array.array("h", data)  # little-endian, as the machines here are
    full = values.count(32767) + values.count(-32768)
    fields = [label, str(samples), str(peak), str(full)]
    if music:
        m = pcm(music)
        m = m[: len(m) - len(m) % 4]
        fields += [repr(sum_of_squares(m)), str(len(m) // 2)]
    print(" ".join(fields))


def report(effects_dir, line_files):
    rows, notes = [], {}
    for name in line_files:
        with open(name) as f:
            for line in f:
                words = line.split()
                if not words:
                    continue
                # label samples peak full [music_squares music_samples] [name=value ...]
                rows.append([w for w in words if "=" not in w])
                notes[words[0]] = " ".join(w for w in words if "=" in w)
    squares = sum(float(r[4]) for r in rows if len(r) > 5)
    count = sum(int(r[5]) for r in rows if len(r) > 5)
    music_rms = math.sqrt(squares / count) if count else 0.0
    print("%-12s %10s %14s %12s" % ("soundtrack", "seconds", "highest", "full scale"))
    rows.sort(key=lambda r: [int(p) if p.isdigit() else p for p in r[0].split("-")])
    for r in rows:
        print("%-12s %10.1f %9.2f dBFS %12d  %s"
              % (r[0], int(r[1]) / 2 / 44100, dbfs(int(r[2])), int(r[3]), notes.get(r[0], "")))
    highest = max(int(r[2]) for r in rows)
    full = sum(int(r[3]) for r in rows)
    print()
    below = 0
    if music_rms:
        print("music RMS %.2f dBFS" % dbfs(music_rms))
    else:
        print("(the music alone is not captured here; the effects keep their level against it:")
        print(" the same mixer, and on Windows the same headroom on both)")
    for sample in sorted(NAMES):
        with wave.open("%s/effect-%d.wav" % (effects_dir, sample)) as w:
            peak = audioop.max(w.readframes(w.getnframes()), 2)
        line = "effect %d %-16s peak at volume 1 %7.2f dBFS" % (sample, NAMES[sample], dbfs(peak))
        if music_rms:
            over = dbfs(peak) - dbfs(music_rms)
            below += over < 0
            line += ", %+6.2f dB against the music's RMS" % over
        print(line)
    print()
    print("all: highest sample %.2f dBFS, %d at full scale" % (dbfs(highest), full)
          + (", %d effects below the music's RMS" % below if music_rms else ""))


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "measure":
        measure(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else None)
    elif len(sys.argv) >= 4 and sys.argv[1] == "report":
        report(sys.argv[2], sys.argv[3:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
