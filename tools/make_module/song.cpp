// The built-in music. One row is a sixteenth note (8 ticks at 160 BPM:
// 125 ms), so a bar of 4/4 is 16 rows and a 128-row pattern is eight bars
// at 120 beats per minute. The melodies keep to the D minyo pentatonic
// (D F G A C); the ceremony turns to the darker in scale (D Eb G A Bb) and
// the winner's flourish to the bright yo scale (D E G A B).
//
// The order list is 6 4 0 1 2 3 7 5 3 8, and the game enters it at three
// places: position 3 (pattern 1) at start-up, position 6 (pattern 7, the
// ceremony) when a bout is set up, position 9 (pattern 8, the flourish)
// when a bout is decided. After the flourish the song goes on at position
// 0, the quiet interlude, while the wrestlers get up.
#include "song.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "instruments.h"
#include "score.h"

namespace {

enum Channel {
    chOdaiko, chNagado, chShime, chKa, chHyoshigi, chBell, chSuzu, chBass,
    chKoto, chKotoEcho, chShamisen, chFlute, chFluteEcho, chDrone, chClap, chDora,
};

// ---- Shared figures ----

// Bass: one bar per root, on the clave-like 3-3-4-3-3 accents.
void bassBar(Pattern& p, int bar, const char* root, const char* fifth, const char* octave, int volume) {
    std::string text = std::string(root) + " . . " + fifth + " . . " + root + " . . . " + octave + " . " + root +
                       " . . .";
    line(p, chBass, bar * barRows, bass, text.c_str(), volume);
}

struct Roots { const char* root; const char* fifth; const char* octave; };
const Roots progression[8] = {
    {"D2", "A2", "D3"}, {"D2", "A2", "D3"}, {"Bb1", "F2", "Bb2"}, {"C2", "G2", "C3"},
    {"D2", "A2", "D3"}, {"D2", "A2", "D3"}, {"Bb1", "F2", "Bb2"}, {"A1", "E2", "A2"},
};

void bassProgression(Pattern& p, int volume) {
    for (int bar = 0; bar < p.rows / barRows; ++bar) {
        const Roots& r = progression[bar % 8];
        bassBar(p, bar, r.root, r.fifth, r.octave, volume);
    }
}

// The full drum groove for `bars` bars from `bar`; `level` scales it all.
void groove(Pattern& p, int bar, int bars, int level, bool claps) {
    int row = bar * barRows;
    drums(p, chOdaiko, row, odaiko, "X.....x...X.....", level, bars);
    drums(p, chNagado, row, nagado, "....X.......X..o", level * 7 / 8, bars);
    drums(p, chShime, row, shime, "x.o.x.o.x.o.x.ox", level * 5 / 8, bars);
    drums(p, chKa, row, rimKa, "..x...x...x...x.", level / 2, bars);
    drums(p, chSuzu, row, suzu, "o...o...o...o.o.", level / 2, bars);
    if (claps) drums(p, chClap, row, clap, "....X.......X...", level * 5 / 8, bars);
}

// A drum fill over the last bar before a change: sixteenths rising.
void fill(Pattern& p, int bar, int level) {
    int row = bar * barRows;
    drums(p, chNagado, row + 8, nagado, "xxxxxxxx", level);
    shape(p, chNagado, row + 8, row + 16, 0.45, 1.0);
    drums(p, chShime, row, shime, "xxxxxxxxxxxxxxxx", level);
    shape(p, chShime, row, row + 16, 0.3, 1.0);
}

// Theme A: eight bars in D minyo, ending on A to lead on.
const char* const themeA[8] = {
    "D5 . . . A4 . C5 . D5 . . . F5 . D5 .",
    "C5 . A4 . G4 . . . A4 . . . . . . .",
    "D5 . . . A4 . C5 . D5 . . . G5 . F5 .",
    "D5 . C5 . A4 . . . . . . . . . . .",
    "F5 . . . G5 . F5 . D5 . . . C5 . D5 .",
    "A4 . . . G4 . A4 . C5 . . . A4 . . .",
    "G4 . . . F4 . G4 . A4 . C5 . D5 . . .",
    "A4 . . . . . . . G4 . A4 . . . . .",
};

// Theme B: the flute's long line over the same progression.
const char* const themeB[8] = {
    "A4 . . . . . . . C5 . . . D5 . . .",
    "D5 . . . . . . . . . . . C5 . A4 .",
    "G4 . . . . . . . A4 . . . C5 . . .",
    "A4 . . . . . . . . . . . ^ . . .",
    "D5 . . . . . . . F5 . . . G5/6 . . .",
    "F5 . . . . . . . D5 . . . C5 . . .",
    "D5 . . . . . . . C5 . A4 . G4 . . .",
    "A4 . . . . . . . . . . . . . ^ .",
};

void theme(Pattern& p, int channel, int instrument, const char* const (&bars)[8], int volume, int transposeRows = 0) {
    for (int bar = 0; bar < 8 && bar * barRows < p.rows; ++bar)
        line(p, channel, bar * barRows + transposeRows, instrument, bars[bar], volume);
}

// Koto broken chords, eighth notes, one bar per chord.
const char* const kotoChords[8] = {
    "D4 . A4 . D5 . A4 . F4 . A4 . D5 . A4 .",
    "D4 . A4 . D5 . A4 . F4 . A4 . C5 . A4 .",
    "Bb3 . F4 . Bb4 . F4 . D4 . F4 . Bb4 . F4 .",
    "C4 . G4 . C5 . G4 . E4 . G4 . C5 . G4 .",
    "D4 . A4 . D5 . A4 . F4 . A4 . D5 . A4 .",
    "D4 . A4 . D5 . A4 . F4 . A4 . C5 . A4 .",
    "Bb3 . F4 . Bb4 . F4 . D4 . F4 . Bb4 . F4 .",
    "A3 . E4 . A4 . E4 . D4 . E4 . A4 . E4 .",
};

// The shamisen riff of the driving sections, one bar.
const char* const riff = "D4 . D4 F4 . G4 . A4 C5 . A4 . G4 . F4 G4";

// ---- Patterns ----

// Pattern 6, 64 rows: the interlude. Drone, a bowl, soft drums, a call.
Pattern interlude() {
    Pattern p = emptyPattern(64);
    line(p, chDrone, 0, drone, "D3", 40);
    line(p, chDrone, 56, drone, "^", 0);
    line(p, chBell, 0, rin, "D5", 44);
    line(p, chBell, 32, rin, "A4", 34);
    drums(p, chOdaiko, 0, odaiko, "X...............", 36, 4);
    drums(p, chOdaiko, 0, odaiko, "..........o.....", 36, 4);
    line(p, chFlute, 4, shakuhachi, "G4:40 . A4/4 . . . . . . . . . . . C5 . D5 . . . . . . . . . . . ^", 40);
    line(p, chFlute, 36, shakuhachi, "C5:38 . . . . . . . A4 . . . . . G4 . A4 . . . . . ^", 38);
    echo(p, chFlute, chFluteEcho, 6, 0.4);
    drums(p, chShime, 48, shime, "o...o...o.o.xxxx", 40);
    shape(p, chShime, 48, 64, 0.4, 1.0);
    drums(p, chKa, 0, rimKa, "..x...x...x...x.", 20, 4);
    return p;
}

// Pattern 4: the groove assembles, two bars at a time.
Pattern grooveIntro() {
    Pattern p = emptyPattern(128);
    drums(p, chShime, 0, shime, "x.o.x.o.x.o.x.ox", 36, 8);
    drums(p, chKa, 0, rimKa, "..x...x...x...x.", 28, 8);
    bassProgression(p, 44);
    shape(p, chBass, 0, 32, 0.6, 1.0);
    drums(p, chOdaiko, 32, odaiko, "X.....x...X.....", 50, 6);
    drums(p, chNagado, 32, nagado, "....X.......X..o", 42, 6);
    drums(p, chHyoshigi, 64, hyoshigi, "x..x..x...x.x...", 34, 4);
    for (int bar = 4; bar < 8; ++bar) line(p, chShamisen, bar * barRows, shamisen, riff, 40);
    shape(p, chShamisen, 64, 128, 0.7, 1.0);
    drums(p, chSuzu, 64, suzu, "o...o...o...o.o.", 30, 4);
    fill(p, 7, 50);
    return p;
}

// Pattern 0: theme A on the koto, with its echo.
Pattern themeAPattern() {
    Pattern p = emptyPattern(128);
    groove(p, 0, 8, 52, false);
    bassProgression(p, 48);
    theme(p, chKoto, koto, themeA, 50);
    echo(p, chKoto, chKotoEcho, 3, 0.35);
    drums(p, chHyoshigi, 0, hyoshigi, "x..x..x...x.x...", 26, 8);
    line(p, chBell, 0, kane, "C4", 40);
    fill(p, 7, 52);
    return p;
}

// Pattern 1, the opening: a full downbeat, then theme B on the flute over
// koto broken chords.
Pattern themeBPattern() {
    Pattern p = emptyPattern(128);
    groove(p, 0, 8, 54, false);
    bassProgression(p, 50);
    line(p, chDora, 0, dora, "C4", 48);
    line(p, chBell, 0, kane, "C4", 46);
    theme(p, chFlute, shakuhachi, themeB, 50);
    echo(p, chFlute, chFluteEcho, 6, 0.35);
    theme(p, chKoto, koto, kotoChords, 34);
    for (int bar = 4; bar < 8; ++bar) line(p, chShamisen, bar * barRows + 8, shamisen, "D5 . C5 . A4 . G4 .", 30);
    fill(p, 7, 52);
    return p;
}

// Pattern 2: the breakdown. Drums drop away, koto and flute alone over the
// drone, then the drums build back.
Pattern breakdown() {
    Pattern p = emptyPattern(128);
    line(p, chDrone, 0, drone, "D3", 36);
    line(p, chDrone, 96, drone, "^", 0);
    theme(p, chKoto, koto, kotoChords, 40);
    echo(p, chKoto, chKotoEcho, 3, 0.3);
    drums(p, chKa, 0, rimKa, "..x...x...x...x.", 22, 8);
    drums(p, chSuzu, 0, suzu, "o.......o.......", 30, 8);
    line(p, chFlute, 16, shakuhachi, "A4:40 . . . . . . . . . . . C5 . D5 . . . . . . . . . . . . . . . ^", 40);
    line(p, chFlute, 48, shakuhachi, "F5:40 . . . . . . . D5 . . . C5 . . . A4 . . . . . . . . . . . ^", 40);
    echo(p, chFlute, chFluteEcho, 6, 0.4);
    for (int bar = 4; bar < 8; ++bar) {
        const Roots& r = progression[bar];
        line(p, chBass, bar * barRows, bass, (std::string(r.root) + " . . . . . . . " + r.root).c_str(), 40);
    }
    drums(p, chOdaiko, 64, odaiko, "X.......x.......", 44, 2);
    drums(p, chOdaiko, 96, odaiko, "X.....x...X.....", 50, 1);
    drums(p, chNagado, 96, nagado, "x.x.x.x.x.x.x.x.", 48, 1);
    shape(p, chNagado, 96, 112, 0.4, 0.8);
    fill(p, 7, 58);
    drums(p, chOdaiko, 112, odaiko, "X.......X...X.X.", 56, 1);
    return p;
}

// Pattern 3: the climax. Full groove with claps, theme A on shamisen and
// flute together.
Pattern climax() {
    Pattern p = emptyPattern(128);
    groove(p, 0, 8, 60, true);
    bassProgression(p, 54);
    line(p, chDora, 0, dora, "C4", 52);
    line(p, chBell, 0, kane, "C4", 50);
    drums(p, chBell, 16, kane, "x...............", 30, 7);
    theme(p, chShamisen, shamisen, themeA, 46);
    // The flute holds the first note of each figure of the theme.
    const char* const fluteA[8] = {
        "D5 . . . . . . . D5 . . . F5 . D5 .", "C5 . . . G4 . . . A4 . . . . . ^ .",
        "D5 . . . . . . . D5 . . . G5 . F5 .", "D5 . C5 . A4 . . . . . . . . . ^ .",
        "F5 . . . G5 . F5 . D5 . . . C5 . D5 .", "A4 . . . G4 . A4 . C5 . . . A4 . ^ .",
        "G4 . . . F4 . G4 . A4 . C5 . D5 . . .", "A4 . . . . . . . . . . . . . ^ .",
    };
    theme(p, chFlute, shakuhachi, fluteA, 42);
    echo(p, chShamisen, chKotoEcho, 3, 0.3);
    drums(p, chHyoshigi, 0, hyoshigi, "x..x..x...x.x...", 30, 8);
    fill(p, 7, 60);
    return p;
}

// Pattern 7: the ceremony. Clappers quicken, the big drum speaks slowly,
// the flute sings in the in scale over the drone.
Pattern ceremony() {
    Pattern p = emptyPattern(128);
    const int clacks[] = {0, 12, 22, 30, 36, 41, 45, 48, 50, 52, 53, 54, 55};
    int volume = 44;
    for (int r : clacks) drums(p, chHyoshigi, r, hyoshigi, "X", volume++);
    line(p, chBell, 0, rin, "D5", 48);
    line(p, chDrone, 0, drone, "D3", 38);
    line(p, chDrone, 120, drone, "^", 0);
    for (int bar = 4; bar < 8; ++bar) {
        drums(p, chOdaiko, bar * barRows, odaiko, "X.......x.....o.", 58);
        line(p, chBell, bar * barRows, kane, "C4", 30);
    }
    drums(p, chOdaiko, 32, odaiko, "X...............", 50, 2);
    line(p, chFlute, 64, shakuhachi,
         "D5:44 . . . . . . . . . . . Eb5 . D5 . A4 . . . . . . . . . . . . . . . "
         "Bb4 . . . . . . . A4 . . . G4 . . . A4 . . . . . . . . . . . ^ . . .",
         44);
    echo(p, chFlute, chFluteEcho, 6, 0.4);
    line(p, chBass, 64, bass, "D2 . . . . . . . . . . . . . . . D2 . . . . . . . . . . . . . . . "
         "G1 . . . . . . . . . . . . . . . A1 . . . . . . . . . . . . . . .", 40);
    drums(p, chKa, 64, rimKa, "....x.......x...", 24, 3);
    drums(p, chShime, 112, shime, "o.o.o.o.xxxxxxxx", 48);
    shape(p, chShime, 112, 128, 0.4, 1.0);
    return p;
}

// Pattern 5: the bout. A driving pulse that tightens bar by bar.
Pattern bout() {
    Pattern p = emptyPattern(128);
    drums(p, chOdaiko, 0, odaiko, "x.x.x.x.x.x.x.x.", 48, 8);
    shape(p, chOdaiko, 0, 128, 0.6, 1.0);
    for (int bar = 0; bar < 8; ++bar) {
        const char* text = bar < 6 ? "D2 . D2 . D3 . D2 . D2 . D2 . C3 . D2 ." : "Bb1 . Bb1 . Bb2 . Bb1 . A1 . A1 . A2 . A1 .";
        line(p, chBass, bar * barRows, bass, text, 46);
        line(p, chShamisen, bar * barRows, shamisen, riff, bar < 4 ? 38 : 46);
    }
    for (int bar = 4; bar < 8; ++bar) line(p, chKoto, bar * barRows, koto, "D5 . . D5 . . C5 . A4 . . G4 . . A4 .", 36);
    drums(p, chNagado, 32, nagado, "....X.......X..o", 50, 6);
    drums(p, chShime, 0, shime, "xxxxxxxxxxxxxxxx", 34, 8);
    shape(p, chShime, 0, 128, 0.6, 1.0);
    drums(p, chHyoshigi, 64, hyoshigi, "x..x..x...x.x...", 34, 4);
    drums(p, chKa, 0, rimKa, "..x...x...x...x.", 26, 8);
    fill(p, 7, 60);
    return p;
}

// Pattern 8, 16 rows: the winner's flourish.
Pattern flourish() {
    Pattern p = emptyPattern(16);
    drums(p, chOdaiko, 0, odaiko, "X...........x.X.", 64);
    line(p, chDora, 0, dora, "C4", 56);
    line(p, chBell, 0, kane, "C4", 52);
    drums(p, chClap, 0, clap, "X...x...X...X.X.", 50);
    line(p, chKoto, 0, koto, "D4 E4 G4 A4 B4 D5 E5 G5 A5", 46);
    line(p, chKotoEcho, 1, koto, "D3 E3 G3 A3 B3 D4 E4 G4 A4", 30);
    line(p, chShamisen, 8, shamisen, "D5 . B4 . A4 . D5 .", 44);
    line(p, chFlute, 0, shakuhachi, "A5:48 . . . . . . . B5/8 . . . . . ^ .", 48);
    drums(p, chShime, 4, shime, "xxxxxxxxxxXX", 54);
    shape(p, chShime, 4, 16, 0.4, 1.0);
    drums(p, chNagado, 8, nagado, "x.x.xxX.", 56);
    line(p, chBass, 0, bass, "D2 . . . . . . . A1 . . . D2 . D2 .", 52);
    return p;
}

// The parts are balanced against each other at modest volumes; this lifts
// the whole mix to its playing level.
void masterVolume(Song& song, double scale) {
    for (Pattern& p : song.patterns)
        for (Cell& c : p.cells)
            if (c.volume >= 0x10 && c.volume <= 0x50)
                c.volume = static_cast<std::uint8_t>(0x10 + std::min(64, static_cast<int>(std::lround((c.volume - 0x10) * scale))));
}

// Instruments with a sustain point hold until a key off. Every pattern must
// release what it holds, or a note would sound on into the next one.
void checkReleased(const Song& song) {
    for (std::size_t n = 0; n < song.patterns.size(); ++n) {
        const Pattern& p = song.patterns[n];
        for (int ch = 0; ch < songChannels; ++ch) {
            bool holding = false;
            int lastInstrument = 0;
            for (int r = 0; r < p.rows; ++r) {
                const Cell& c = p.cells[r * songChannels + ch];
                if (c.instrument) lastInstrument = c.instrument;
                if (c.note == 97) holding = false;
                else if (c.note && lastInstrument && song.instruments[lastInstrument - 1].sustainPoint >= 0)
                    holding = true;
            }
            if (holding) {
                std::fprintf(stderr, "make_module: pattern %zu channel %d ends on a held note\n", n, ch);
                std::exit(1);
            }
        }
    }
}

}  // namespace

Song composeSong() {
    Song song;
    song.name = "Kelvanto Dreams";
    song.orders = {6, 4, 0, 1, 2, 3, 7, 5, 3, 8};
    song.restartPosition = 0;
    song.tempo = 8;
    song.bpm = 160;
    song.instruments = makeInstruments();
    song.patterns.resize(9);
    song.patterns[0] = themeAPattern();
    song.patterns[1] = themeBPattern();
    song.patterns[2] = breakdown();
    song.patterns[3] = climax();
    song.patterns[4] = grooveIntro();
    song.patterns[5] = bout();
    song.patterns[6] = interlude();
    song.patterns[7] = ceremony();
    song.patterns[8] = flourish();
    masterVolume(song, 1.25);
    checkReleased(song);
    return song;
}
