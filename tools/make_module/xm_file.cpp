/*
 * Serialises a song into the bytes of an XM module, held in memory. The header comes first, then
 * the patterns, then each instrument with its sample data directly behind it. The format has no
 * index, so a reader finds each part from the sizes written before it; adding or dropping a field
 * means changing the matching size constant. Numbers are little-endian, and negative ones are cut
 * to their low bits as two's complement.
 */
#include "xm_file.h"

#include <algorithm>
#include <cstring>

namespace {

struct Out {
    std::vector<unsigned char> bytes;
    void u8(int v) { bytes.push_back(static_cast<unsigned char>(v)); }
    void u16(int v) { u8(v & 0xff); u8((v >> 8) & 0xff); }
    void u32(std::uint32_t v) { u16(v & 0xffff); u16(v >> 16); }
    // Fixed-width field: longer text is cut, shorter text is padded with zeros, and a text that
    // fills the width gets no terminator.
    void text(const std::string& s, int width) {
        for (int i = 0; i < width; ++i) u8(i < static_cast<int>(s.size()) ? s[i] : 0);
    }
};

void writeHeader(Out& o, const Song& song) {
    o.text("Extended Module: ", 17);
    o.text(song.name, 20);
    o.u8(0x1a);
    o.text("make_module", 20);
    o.u16(0x0104);
    // 4 bytes for this size, 16 for the eight 16-bit values and 256 for the order table, which is
    // written in full however short the song is.
    o.u32(276);  // header size counted from here
    o.u16(static_cast<int>(song.orders.size()));
    o.u16(song.restartPosition);
    o.u16(songChannels);
    o.u16(static_cast<int>(song.patterns.size()));
    o.u16(static_cast<int>(song.instruments.size()));
    o.u16(1);  // linear frequency table
    o.u16(song.tempo);
    o.u16(song.bpm);
    for (int i = 0; i < 256; ++i) o.u8(i < static_cast<int>(song.orders.size()) ? song.orders[i] : 0);
}

// Packed cells: a mask byte with bit 7 set and only the fields present.
void packCell(std::vector<unsigned char>& p, const Cell& c) {
    // An empty cell takes the single byte 0x80; a note with instrument and volume takes 0x87 and
    // three more. Notes stay below 0x80, so bit 7 marks a mask. The fields must follow in the
    // order of their bits.
    int mask = 0x80 | (c.note ? 1 : 0) | (c.instrument ? 2 : 0) | (c.volume ? 4 : 0) | (c.effect ? 8 : 0) |
               (c.parameter ? 16 : 0);
    p.push_back(static_cast<unsigned char>(mask));
    if (c.note) p.push_back(c.note);
    if (c.instrument) p.push_back(c.instrument);
    if (c.volume) p.push_back(c.volume);
    if (c.effect) p.push_back(c.effect);
    if (c.parameter) p.push_back(c.parameter);
}

void writePattern(Out& o, const Pattern& pattern) {
    // Packed to one side first, because the packed size goes into the pattern header ahead of the
    // data.
    std::vector<unsigned char> packed;
    for (const Cell& c : pattern.cells) packCell(packed, c);
    o.u32(9);
    o.u8(0);
    o.u16(pattern.rows);
    o.u16(static_cast<int>(packed.size()));
    o.bytes.insert(o.bytes.end(), packed.begin(), packed.end());
}

void writeInstrument(Out& o, const Instrument& in) {
    // Counts everything from this size field through the 22 blank bytes after the fadeout; the
    // 40-byte sample header that follows is separate.
    o.u32(263);
    o.text(in.name, 22);
    o.u8(0);
    o.u16(1);   // one sample
    o.u32(40);  // sample header size
    for (int i = 0; i < 96; ++i) o.u8(0);  // every note plays sample 0
    for (int i = 0; i < maxEnvelopePoints; ++i) {
        EnvelopePoint p = i < static_cast<int>(in.envelope.size()) ? in.envelope[i] : EnvelopePoint{0, 0};
        o.u16(p.x);
        o.u16(p.y);
    }
    for (int i = 0; i < maxEnvelopePoints; ++i) o.u32(0);  // no panning envelope
    o.u8(static_cast<int>(in.envelope.size()));
    o.u8(0);
    // With no sustain point, -1 is written as 0, and the cleared sustain bit in the flags below
    // makes a reader ignore it.
    o.u8(std::max(in.sustainPoint, 0));
    o.u8(0);
    o.u8(0);
    o.u8(0);
    o.u8(0);
    o.u8(0);
    o.u8(1 | (in.sustainPoint >= 0 ? 2 : 0));  // volume envelope on, never looped
    o.u8(0);
    o.u8(in.vibratoType);
    o.u8(in.vibratoSweep);
    o.u8(in.vibratoDepth);
    o.u8(in.vibratoRate);
    o.u16(in.fadeout);
    o.text("", 22);

    // The file gives length and loop in bytes, so 1000 sixteen-bit samples are written as 2000.
    int bytesPerSample = in.sixteenBit ? 2 : 1;
    int length = static_cast<int>(in.data.size());
    o.u32(length * bytesPerSample);
    o.u32(in.loopStart * bytesPerSample);
    o.u32(in.loopLength * bytesPerSample);
    o.u8(in.volume);
    o.u8(in.finetune & 0xff);
    o.u8((in.loopLength > 0 ? 1 : 0) | (in.sixteenBit ? 16 : 0));
    o.u8(in.panning);
    o.u8(in.relativeNote & 0xff);
    o.u8(0);
    o.text(in.name, 22);
}

// Sample data are stored as differences from the previous value.
void writeSampleData(Out& o, const Instrument& in) {
    int previous = 0;
    for (std::int16_t s : in.data) {
        if (in.sixteenBit) {
            // Differences wrap at 16 bits and the reader's running sum wraps back: a step from
            // -30000 to 30000 is stored as 60000.
            o.u16((s - previous) & 0xffff);
            previous = s;
        } else {
            // The cap is needed because 32767 would round up to 128, which does not fit a signed
            // byte.
            int v = std::min(127, (s + 128) >> 8);  // rounded to the nearest step
            o.u8((v - previous) & 0xff);
            // Keeps the rounded value, not the source sample, so rounding errors do not add up as
            // the reader sums the differences.
            previous = v;
        }
    }
}

}  // namespace

std::vector<unsigned char> writeXm(const Song& song) {
    Out o;
    writeHeader(o, song);
    for (const Pattern& p : song.patterns) writePattern(o, p);
    for (const Instrument& in : song.instruments) {
        writeInstrument(o, in);
        writeSampleData(o, in);
    }
    return o.bytes;
}
