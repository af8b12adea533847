#include <mutex>

#include "texgen/texture_operations.h"

std::uint8_t toneTable[256][256];

// Rows 0..127 scale a value by k/127 (row 127 is the identity). Rows
// 128..255 lift it toward 255 by c = k - 128 steps of (255 - v) / 127, taking
// the largest integer strictly below, so only 255 itself maps to 255.
static void fillToneTable() {
    for (int k = 0; k < 256; ++k) {
        for (int v = 0; v < 256; ++v) {
            int c = k - 128;
            int out;
            if (k < 128) out = k * v / 127;
            else if (c == 0) out = v;
            else if (v == 255) out = 255;
            else out = (127 * v + c * (255 - v) - 1) / 127;
            toneTable[k][v] = static_cast<std::uint8_t>(out);
        }
    }
}

void buildToneTable() {
    static std::once_flag built;
    std::call_once(built, fillToneTable);
}
