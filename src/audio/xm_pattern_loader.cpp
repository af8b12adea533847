#include <cstdint>

#include "audio/xm_reader.h"

namespace {

// The format's own tracker stops at 256 rows; more would only come from a
// lying header asking for megabytes of cells.
constexpr int maxPatternRows = 256;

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

bool readPattern(XmReader& in, XmPattern& pattern, int channels) {
    in.u32();  // header length, ignored: the data follow at once
    in.u8();   // packing type
    int rows = in.u16();
    int packedSize = in.u16();
    if (rows > maxPatternRows) return in.fail("a pattern has more than 256 rows");
    pattern.rows = rows;
    pattern.cells.assign(static_cast<std::size_t>(channels) * rows * cellBytes, 0);
    if (packedSize == 0) return true;
    for (std::size_t offset = 0; offset < pattern.cells.size(); offset += cellBytes) {
        if (in.tell() >= in.size) break;  // the rest would read as zeros
        readCell(in, &pattern.cells[offset]);
    }
    return true;
}

}  // namespace

bool readPatterns(XmReader& in, XmModule& module, int storedPatterns) {
    module.patterns.resize(module.patternSlots);
    for (int p = 0; p < storedPatterns; ++p)
        if (!readPattern(in, module.patterns[p], module.channels)) return false;
    // Patterns the order table names but the file does not store.
    for (int p = storedPatterns; p < module.patternSlots; ++p) {
        module.patterns[p].rows = emptyPatternRows;
        module.patterns[p].cells.assign(static_cast<std::size_t>(module.channels) * emptyPatternRows * cellBytes, 0);
    }
    return true;
}
