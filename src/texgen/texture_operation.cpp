/*
 * Decodes nine-byte operations into routine calls. The opcode byte is looked up in a table, and
 * the whole operation goes to a small adapter that spreads its bytes over the parameters of one
 * routine. The adapters give routines with different signatures the single function type the table
 * needs. Parameters arrive as unsigned bytes, 0..255, and are passed on unchecked, so limits on
 * layers and channels are left to the routines.
 */
#include "texgen/texture_operations.h"

namespace {

// op[0] opcode, op[1] target layer, op[2..8] the parameters b2..b8.
using Routine = void (*)(TextureGenerator& g, const std::uint8_t* op);

void runFractalNoise(TextureGenerator& g, const std::uint8_t* op) {
    // The seed takes op[4..7], highest byte first: 0, 0, 1, 2 gives 258. Neither op[3] nor op[8]
    // is read.
    fractalNoise(g, op[1], op[2], seedFromBytes(op[4], op[5], op[6], op[7]));
}
// The channel comes last, from op[8]; op[6] and op[7] are ignored.
void runSinePlaid(TextureGenerator& g, const std::uint8_t* op) { sinePlaid(g, op[1], op[2], op[3], op[4], op[5], op[8]); }
void runCellDistance(TextureGenerator& g, const std::uint8_t* op) {
    // The seed starts one byte later than in the two noise adapters, because three parameters
    // precede it.
    cellDistance(g, op[1], op[2], op[3], op[4], seedFromBytes(op[5], op[6], op[7], op[8]));
}
void runCubicNoise(TextureGenerator& g, const std::uint8_t* op) {
    cubicNoise(g, op[1], op[2], op[3], seedFromBytes(op[4], op[5], op[6], op[7]));
}
void runSineWarp(TextureGenerator& g, const std::uint8_t* op) { sineWarp(g, op[1], op[2], op[3], op[4], op[5], op[6], op[7]); }
void runBlur(TextureGenerator& g, const std::uint8_t* op) { blur(g, op[1], op[2]); }
void runDisplace(TextureGenerator& g, const std::uint8_t* op) { displace(g, op[1], op[2], op[3], op[4], op[5], op[6], op[7]); }
void runCopyChannel(TextureGenerator& g, const std::uint8_t* op) { copyChannel(g, op[1], op[2], op[3], op[4]); }
void runMultiplyLayers(TextureGenerator& g, const std::uint8_t* op) { multiplyLayers(g, op[1], op[2]); }
void runContrast(TextureGenerator& g, const std::uint8_t* op) { contrast(g, op[1], op[2]); }
void runToneCurve(TextureGenerator& g, const std::uint8_t* op) { toneCurve(g, op[1], op[2]); }
void runCosineRemap(TextureGenerator& g, const std::uint8_t* op) { cosineRemap(g, op[1], op[2], op[3]); }
void runLinearRemap(TextureGenerator& g, const std::uint8_t* op) { linearRemap(g, op[1], op[2], op[3], op[4]); }
void runHueSaturation(TextureGenerator& g, const std::uint8_t* op) { hueSaturation(g, op[1], op[2], op[3]); }
void runPaletteRamp(TextureGenerator& g, const std::uint8_t* op) {
    paletteRamp(g, op[1], op[2], op[3], op[4], op[5], op[6], op[7], op[8]);
}
void runEmboss(TextureGenerator& g, const std::uint8_t* op) { emboss(g, op[1]); }

struct OpcodeRoutine {
    int opcode;
    Routine routine;
};

// Opcodes have gaps, so the table is searched instead of indexed. A new operation needs an adapter
// and an entry here; an opcode without an entry, such as 40, leaves the generator untouched.
constexpr OpcodeRoutine opcodeRoutines[] = {
    {1, runFractalNoise},   {2, runSinePlaid},       {3, runCellDistance},    {5, runCubicNoise},
    {10, runSineWarp},      {15, runBlur},           {17, runDisplace},       {23, runCopyChannel},
    {25, runMultiplyLayers}, {30, runContrast},      {33, runToneCurve},      {34, runCosineRemap},
    {35, runLinearRemap},   {36, runHueSaturation},  {37, runPaletteRamp},    {39, runEmboss},
};

}  // namespace

void runTextureOperation(TextureGenerator& g, const std::uint8_t* operation) {
    for (const OpcodeRoutine& entry : opcodeRoutines) {
        if (entry.opcode == operation[0]) {
            entry.routine(g, operation);
            return;
        }
    }
}
