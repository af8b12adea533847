#include <cstdint>

#include "audio/xm_reader.h"

#include <algorithm>

namespace {

// A packed cell starts with a byte whose bit 7 is set and whose low five
// bits say which of the five fields follow; otherwise that byte is the note
// and all four other fields follow.
void readCell(XmReader& in, std::uint8_t* cell) {
    std::uint8_t b = in.u8();
    if (b & 0x80) {
        for (int field = 0; field < cellBytes; ++field)
            if (b & (1 << field)) cell[field] = in.u8();
    } else {
        cell[0] = b;
        for (int field = 1; field < cellBytes; ++field) cell[field] = in.u8();
    }
    if (cell[0] == 97) cell[0] = noteKeyOff;
    // No note lies above 97; treating them as notes would index past the
    // keymap.
    else if (cell[0] > 97 && cell[0] != noteKeyOff) cell[0] = 0;
    if (cell[1] > 128) cell[1] = 0;
}

// Cells are stored only as far as the stream holds data for them, in whole
// rows; the rows after that read as empty (currentRowCells). Every cell
// takes at least one byte of the file, so a row count no file backs costs
// no memory.
void readPattern(XmReader& in, XmPattern& pattern, int channels) {
    in.u32();  // header length, ignored: the data follow at once
    in.u8();   // packing type
    pattern.rows = in.u16();
    int packedSize = in.u16();
    pattern.cells.clear();
    if (packedSize == 0 || channels == 0) return;
    std::int64_t cells = static_cast<std::int64_t>(channels) * pattern.rows;
    std::int64_t backed = std::min(cells, std::max<std::int64_t>(in.size - in.tell(), 0));
    std::int64_t backedRows = (backed + channels - 1) / channels;
    pattern.cells.assign(static_cast<std::size_t>(backedRows * channels * cellBytes), 0);
    for (std::size_t offset = 0; offset < pattern.cells.size(); offset += cellBytes) {
        if (in.tell() >= in.size) break;  // the rest would read as zeros
        readCell(in, &pattern.cells[offset]);
    }
}

}  // namespace

void readPatterns(XmReader& in, XmModule& module, int storedPatterns) {
    module.patterns.resize(module.patternSlots);
    for (int p = 0; p < storedPatterns; ++p) readPattern(in, module.patterns[p], module.channels);
    // Patterns the order table names but the file does not store.
    for (int p = storedPatterns; p < module.patternSlots; ++p) {
        module.patterns[p].rows = emptyPatternRows;
        module.patterns[p].cells.assign(static_cast<std::size_t>(module.channels) * emptyPatternRows * cellBytes, 0);
    }
}
