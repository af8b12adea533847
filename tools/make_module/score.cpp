/*
 * Turns short texts into pattern cells and reworks the volumes of cells already written. A caller
 * makes a blank grid, writes notes or drum hits into its channels, and only then echoes or
 * reshapes a channel, since those steps read the cells as they stand. Volumes 0 to 64 are kept as
 * bytes 0x10 to 0x50, so a note at volume 0 still differs from an empty column, which is 0. A bad
 * note name ends the program.
 */
#include "score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

constexpr int keyOff = 97;

// Does not return, so callers carry on as if the value they tested were good.
void fail(const std::string& why) {
    std::fprintf(stderr, "make_module: %s\n", why.c_str());
    std::exit(1);
}

int volumeByte(int volume) { return 0x10 + std::clamp(volume, 0, 64); }

}  // namespace

Pattern emptyPattern(int rows) {
    Pattern p;
    p.rows = rows;
    p.cells.assign(rows * songChannels, Cell{});
    return p;
}

// Reading stops at the octave digit, so a whole token such as "G5/6" can be passed in. "Bb1" gives
// 11 - 1 = 10, then 1 + 12 + 10 = 23.
int noteNumber(const char* name) {
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    char letter = static_cast<char>(std::toupper(name[0]));
    if (letter < 'A' || letter > 'G') fail(std::string("bad note ") + name);
    int semitone = semitones[letter - 'A'];
    int i = 1;
    if (name[i] == '#') { ++semitone; ++i; }
    else if (name[i] == 'b') { --semitone; ++i; }
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) fail(std::string("bad note ") + name);
    int octave = name[i] - '0';
    int note = 1 + 12 * octave + semitone;
    if (note < 1 || note > 96) fail(std::string("note out of range ") + name);
    return note;
}

void line(Pattern& p, int channel, int row, int instrument, const char* text, int volume) {
    std::istringstream in(text);
    std::string token;
    for (int r = row; in >> token; ++r) {
        if (r >= p.rows) break;
        // A dot still uses up a row but leaves its cell alone, so a second text can fill the gaps
        // of an earlier one.
        if (token == ".") continue;
        Cell& c = p.at(r, channel);
        if (token == "^") {
            // Clears the whole cell; with volume 0, echo and shape leave a key off unscaled.
            c = Cell{};
            c.note = keyOff;
            continue;
        }
        int v = volume;
        std::size_t colon = token.find(':');
        // atoi stops at the first non-digit, so a slide may follow the volume: "A4:30/5" gives 30
        // here and 5 below.
        if (colon != std::string::npos) v = std::atoi(token.c_str() + colon + 1);
        std::size_t slash = token.find('/');
        c.note = static_cast<std::uint8_t>(noteNumber(token.c_str()));
        c.volume = static_cast<std::uint8_t>(volumeByte(v));
        if (slash != std::string::npos) {
            // A slide keeps the sounding note's instrument and envelope.
            c.effect = 3;
            c.parameter = static_cast<std::uint8_t>(std::atoi(token.c_str() + slash + 1));
            c.instrument = 0;
        } else {
            c.instrument = static_cast<std::uint8_t>(instrument);
        }
    }
}

void drums(Pattern& p, int channel, int row, int instrument, const char* text, int level, int times) {
    int length = static_cast<int>(std::string(text).size());
    for (int t = 0; t < times; ++t) {
        for (int i = 0; i < length; ++i) {
            int r = row + t * length + i;
            if (r >= p.rows) return;
            char k = text[i];
            double scale = k == 'X' ? 1.0 : k == 'x' ? 0.7 : k == 'o' ? 0.4 : 0.0;
            // Other characters write nothing, which lets two drum texts share a channel.
            if (scale == 0) continue;
            Cell& c = p.at(r, channel);
            c.note = 49;
            c.instrument = static_cast<std::uint8_t>(instrument);
            // At level 50 an 'x' gives 35, stored as 0x33.
            c.volume = static_cast<std::uint8_t>(volumeByte(static_cast<int>(std::lround(level * scale))));
        }
    }
}

void echo(Pattern& p, int from, int to, int delay, double scale) {
    // A key off that would fall past the end still ends the echo there.
    for (int r = p.rows - delay; r < p.rows; ++r)
        if (p.at(r, from).note == keyOff) p.at(p.rows - 1, to) = p.at(r, from);
    for (int r = p.rows - 1 - delay; r >= 0; --r) {
        // The whole cell is copied, so slides and key offs are echoed too; rows without a note
        // leave the target as it was.
        Cell c = p.at(r, from);
        if (c.note == 0) continue;
        if (c.volume >= 0x10 && c.volume <= 0x50)
            c.volume = static_cast<std::uint8_t>(volumeByte(static_cast<int>(std::lround((c.volume - 0x10) * scale))));
        p.at(r + delay, to) = c;
    }
}

void shape(Pattern& p, int channel, int first, int last, double startScale, double endScale) {
    for (int r = first; r < last && r < p.rows; ++r) {
        Cell& c = p.at(r, channel);
        if (c.volume < 0x10 || c.volume > 0x50) continue;
        // Dividing by one less than the row count makes the last row reach endScale: over rows 8
        // to 15, row 8 gets startScale and row 15 endScale. The max keeps a one-row range from
        // dividing by zero. Scales apply to the current volume, so repeated calls multiply.
        double f = startScale + (endScale - startScale) * (r - first) / std::max(1, last - first - 1);
        c.volume = static_cast<std::uint8_t>(volumeByte(static_cast<int>(std::lround((c.volume - 0x10) * f))));
    }
}
