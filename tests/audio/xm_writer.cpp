/*
 * Turns a Module description into the bytes of an XM file for the tests to load. write appends the
 * header, the patterns and the instruments in turn to one Out buffer, and a reader finds its way
 * by the sizes and counts stored along the way. Those values normally follow from the vectors, but
 * override fields in the description can replace them, so that a test can write a file whose parts
 * disagree.
 */
#include "audio/xm_writer.h"

#include <tuple>

namespace xmtest {

namespace {

// Numbers go out low byte first whatever the host's byte order, and values too wide for their
// field lose their upper bits.
struct Out {
    std::vector<std::uint8_t> bytes;
    void u8(int v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void u16(int v) {
        u8(v & 0xff);
        u8((v >> 8) & 0xff);
    }
    void u32(std::uint32_t v) {
        u16(static_cast<int>(v & 0xffff));
        u16(static_cast<int>(v >> 16));
    }
    // Exactly width bytes are written: longer text is cut and shorter text is filled with zeros,
    // so the fields after it keep their place.
    void text(const std::string& s, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) u8(i < s.size() ? s[i] : 0);
    }
    // Overwrites bytes already written, so at + 4 must not exceed the current size.
    void put32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
};

void writeHeader(Out& out, const Module& m) {
    out.text(m.signature, 17);
    out.text("test", 20);
    out.u8(0x1a);
    out.text("xm writer", 20);
    out.u16(0x0104);
    // 4 bytes for this field, eight 16-bit fields and the 256-byte order table: 4 + 16 + 256 =
    // 276. A field added below must be counted here.
    out.u32(276);  // header size from this field on
    // A negative override means that the real count is used; 0 is a valid override.
    out.u16(m.songLengthField >= 0 ? m.songLengthField : static_cast<int>(m.orders.size()));
    out.u16(m.restartPosition);
    out.u16(m.channels);
    out.u16(m.patternCountField >= 0 ? m.patternCountField : static_cast<int>(m.patterns.size()));
    out.u16(static_cast<int>(m.instruments.size()));
    out.u16(m.flags);
    out.u16(m.tempo);
    out.u16(m.bpm);
    // The table has a fixed size, so unused places are filled with 0 and orders past 256 are left
    // out.
    for (int i = 0; i < 256; ++i) out.u8(i < static_cast<int>(m.orders.size()) ? m.orders[i] : 0);
}

void writePattern(Out& out, const Pattern& p, int channels) {
    std::vector<std::uint8_t> data = p.rawData;
    // Raw data takes the place of packed cells. Cells missing from the vector are written as empty
    // ones, one byte each.
    if (data.empty() && !p.forceEmpty) {
        for (int i = 0; i < p.rows * channels; ++i) {
            Cell c = i < static_cast<int>(p.cells.size()) ? p.cells[i] : Cell{};
            std::vector<std::uint8_t> packed = packCell(c);
            data.insert(data.end(), packed.begin(), packed.end());
        }
    }
    // The pattern header's own length: 4 + 1 + 2 + 2 bytes.
    out.u32(9);
    out.u8(0);
    out.u16(p.rows);
    out.u16(p.forceEmpty ? 0 : static_cast<int>(data.size()));
    out.bytes.insert(out.bytes.end(), data.begin(), data.end());
}

void writeEnvelope(Out& out, const Envelope& e) {
    // All 12 places are written even when unused, since the fields after them sit at fixed
    // offsets. The number in use is stored separately by writeInstrument.
    for (int i = 0; i < 12; ++i) {
        bool set = i < static_cast<int>(e.points.size());
        out.u16(set ? e.points[i].first : 0);
        out.u16(set ? e.points[i].second : 0);
    }
}

std::vector<std::uint8_t> sampleBytes(const Sample& s) {
    if (s.rawData) return s.data;
    std::vector<std::uint8_t> bytes;
    int previous = 0;
    for (std::int16_t v : s.values) {
        if (s.sixteenBit) {
            // The file stores differences from the previous value. The mask lets them wrap, so a
            // step from 32767 to -32768 is stored as 1.
            int d = (v - previous) & 0xffff;
            bytes.push_back(static_cast<std::uint8_t>(d & 0xff));
            bytes.push_back(static_cast<std::uint8_t>(d >> 8));
        } else {
            // 8-bit samples keep the upper byte, and the difference is taken between upper bytes:
            // 0x0100 then 0x0300 gives 1, 2.
            bytes.push_back(static_cast<std::uint8_t>(((v >> 8) - (previous >> 8)) & 0xff));
        }
        previous = v;
    }
    return bytes;
}

void writeSampleHeader(Out& out, const Sample& s) {
    // The file counts lengths and loops in bytes while Sample counts values, so 16-bit data
    // doubles them. Raw lengths are already bytes and go out as they are.
    std::uint32_t unit = s.sixteenBit ? 2 : 1;
    out.u32(s.rawLengths ? s.rawLength : static_cast<std::uint32_t>(s.values.size()) * unit);
    out.u32(s.rawLengths ? s.rawLoopStart : s.loopStart * unit);
    out.u32(s.rawLengths ? s.rawLoopLength : s.loopLength * unit);
    out.u8(s.volume);
    out.u8(static_cast<std::uint8_t>(s.finetune));
    out.u8(s.loopType | (s.sixteenBit ? 16 : 0));
    out.u8(s.panning);
    out.u8(static_cast<std::uint8_t>(s.relativeNote));
    out.u8(0);
    out.text("sample", 22);
}

void writeInstrument(Out& out, const Instrument& ins) {
    // The size is known only once the header is complete, so its place is remembered and patched
    // before any sample header follows. Without samples it is 4 + 22 + 1 + 2 = 29.
    std::size_t start = out.bytes.size();
    int count = ins.sampleCountField >= 0 ? ins.sampleCountField : static_cast<int>(ins.samples.size());
    out.u32(0);  // size, patched below
    out.text("instrument", 22);
    out.u8(0);
    out.u16(count);
    if (count > 0) {
        // The length of one sample header as writeSampleHeader lays it out: 12 + 6 + 22.
        out.u32(40);
        for (std::uint8_t k : ins.keymap) out.u8(k);
        writeEnvelope(out, ins.volume);
        writeEnvelope(out, ins.panning);
        out.u8(static_cast<int>(ins.volume.points.size()));
        out.u8(static_cast<int>(ins.panning.points.size()));
        out.u8(ins.volume.sustain);
        out.u8(ins.volume.loopStart);
        out.u8(ins.volume.loopEnd);
        out.u8(ins.panning.sustain);
        out.u8(ins.panning.loopStart);
        out.u8(ins.panning.loopEnd);
        out.u8(ins.volume.type);
        out.u8(ins.panning.type);
        out.u8(ins.vibratoType);
        out.u8(ins.vibratoSweep);
        out.u8(ins.vibratoDepth);
        out.u8(ins.vibratoRate);
        out.u16(ins.fadeout);
        out.text("", 22);  // reserved
    }
    out.put32(start, static_cast<std::uint32_t>(out.bytes.size() - start));
    // These loops go by the samples present, not by count, which may be overridden. All headers
    // come before the first sample's data.
    for (const Sample& s : ins.samples) writeSampleHeader(out, s);
    for (const Sample& s : ins.samples) {
        std::vector<std::uint8_t> bytes = sampleBytes(s);
        out.bytes.insert(out.bytes.end(), bytes.begin(), bytes.end());
    }
}

}  // namespace

// A first byte with the top bit set says which fields follow: note 49 with instrument 1 packs to
// 0x83, 49, 1, and an empty cell to 0x80. A full cell goes out without that byte, so its note must
// stay below 0x80.
std::vector<std::uint8_t> packCell(const Cell& c) {
    std::uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.parameter};
    int mask = 0;
    for (int i = 0; i < 5; ++i)
        if (fields[i]) mask |= 1 << i;
    if (mask == 31) return {fields, fields + 5};
    std::vector<std::uint8_t> out = {static_cast<std::uint8_t>(0x80 | mask)};
    for (int i = 0; i < 5; ++i)
        if (fields[i]) out.push_back(fields[i]);
    return out;
}

Pattern pattern(int rows, int channels, const std::vector<std::tuple<int, int, Cell>>& placed) {
    Pattern p;
    p.rows = rows;
    p.cells.assign(static_cast<std::size_t>(rows) * channels, Cell{});
    // Rows and channels count from 0 and must lie within the pattern, as the index is not checked.
    // A later cell at the same place replaces the earlier one.
    for (const auto& [row, channel, cell] : placed) p.cells[static_cast<std::size_t>(row) * channels + channel] = cell;
    return p;
}

Instrument instrument(const Sample& sample) {
    Instrument ins;
    ins.samples = {sample};
    return ins;
}

std::vector<std::uint8_t> write(const Module& m) {
    Out out;
    writeHeader(out, m);
    // Cells are stored row by row, so a pattern must have been built with the module's own channel
    // count.
    for (const Pattern& p : m.patterns) writePattern(out, p, m.channels);
    for (const Instrument& ins : m.instruments) writeInstrument(out, ins);
    return out.bytes;
}

}  // namespace xmtest
