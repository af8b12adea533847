/*
 * Expands packed blocks of two frames into 160 samples a frame. For each frame readFrame unpacks
 * the coded parameters, then decodeFrame rebuilds four sub-frames of 40 residual samples and
 * filters them into sound. GsmState carries the history from frame to frame, so blocks have to be
 * decoded in stream order, and each call starts again from silence.
 */
#include "platform/portable/gsm_software.h"

#include <cstring>

#include "platform/gsm_decode.h"

// The fixed-point decoder of the 06.10 recommendation: residual pulses
// (RPE), long-term prediction from the past 120 samples, the short-term
// lattice filter with interpolated reflection coefficients, de-emphasis.
// Every operation saturates and rounds exactly as the recommendation's
// 16-bit arithmetic does; the decoded samples are compared with libgsm's
// in the tests.

namespace {

using Word = std::int16_t;
using Long = std::int32_t;

constexpr Word minWord = -32768, maxWord = 32767;

Word saturate(Long v) { return static_cast<Word>(v < minWord ? minWord : v > maxWord ? maxWord : v); }
Word add(Word a, Word b) { return saturate(static_cast<Long>(a) + b); }
Word sub(Word a, Word b) { return saturate(static_cast<Long>(a) - b); }
// Product of two fractions scaled by 32768, rounded to nearest by adding half a unit: 16384 *
// 16384 gives 8192. The pair -32768, -32768 does not fit the result; multRSaturating covers it.
Word multR(Word a, Word b) { return static_cast<Word>((static_cast<Long>(a) * b + 16384) >> 15); }
// A negative count shifts the other way, and a count of 16 or more leaves just the sign, -1 or 0,
// where a plain C++ shift could be undefined.
Word asr(Word a, int n) {
    if (n >= 16) return static_cast<Word>(-(a < 0));
    if (n <= -16) return 0;
    if (n < 0) return static_cast<Word>(a << -n);
    return static_cast<Word>(a >> n);
}
Word asl(Word a, int n) {
    if (n >= 16) return 0;
    if (n <= -16) return static_cast<Word>(-(a < 0));
    if (n < 0) return asr(a, -n);
    return static_cast<Word>(a << n);
}

// dp0[0..119] holds the past residual and dp0[120..159] the sub-frame being built. nrp is the last
// valid lag, larpp the coefficient sets of this frame and the one before, with j choosing the one
// to overwrite next. v and msr are the memories of the lattice and the de-emphasis.
struct GsmState {
    Word dp0[280];
    Word nrp = 40;
    Word larpp[2][8];
    int j = 0;
    Word v[9];
    Word msr = 0;
};

struct GsmFrame {
    Word larc[8];
    Word nc[4], bc[4], mc[4], xmaxc[4];
    Word xmc[4][13];
};

// WAVE's framing packs each 65-byte block as one bit stream, least
// significant bit first: the first frame's 260 bits, then the second's.
struct BitReader {
    const unsigned char* data;
    int bit;
    // The position runs on between calls, so fields may straddle bytes: after a first take(6), the
    // next one joins bits 6 and 7 of byte 0 to bits 0 to 3 of byte 1. The second frame starts at
    // bit 260, in the middle of byte 32.
    Word take(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i, ++bit) value |= ((data[bit >> 3] >> (bit & 7)) & 1) << i;
        return static_cast<Word>(value);
    }
};

// The order of the reads is the format. The widths add up to 36 + 4 * 56 = 260 bits, and a wrong
// one would shift every later field.
void readFrame(BitReader& bits, GsmFrame& f) {
    static const int larBits[8] = {6, 6, 5, 5, 4, 4, 3, 3};
    for (int i = 0; i < 8; ++i) f.larc[i] = bits.take(larBits[i]);
    for (int s = 0; s < 4; ++s) {
        f.nc[s] = bits.take(7);
        f.bc[s] = bits.take(2);
        f.mc[s] = bits.take(2);
        f.xmaxc[s] = bits.take(6);
        for (int i = 0; i < 13; ++i) f.xmc[s][i] = bits.take(3);
    }
}

// Scales 13 coded pulses by the block maximum and puts them on every third of 40 positions,
// starting at mc; the others stay zero. With mc at most 3 the last index is 3 + 36 = 39.
void rpeDecode(Word xmaxc, Word mc, const Word* xmc, Word* erp) {
    static const Word fac[8] = {18431, 20479, 22527, 24575, 26623, 28671, 30719, 32767};
    Word exp = 0, mant;
    if (xmaxc > 15) exp = static_cast<Word>((xmaxc >> 3) - 1);
    mant = static_cast<Word>(xmaxc - (exp << 3));
    // Splits xmaxc into an exponent and a table index. 20 gives exp 1 and mant 12, so index 4 and
    // a shift of 5; 3 is widened to 7 and then 15, which gives exp -2, index 7 and a shift of 8.
    if (mant == 0) {
        exp = -4;
        mant = 7;
    } else {
        while (mant <= 7) {
            mant = static_cast<Word>(mant << 1 | 1);
            --exp;
        }
        mant = static_cast<Word>(mant - 8);
    }
    Word shift = sub(6, exp);
    // At the largest exponent, 6, shift is 0 and asl gets -1, which yields a rounding of 0 as
    // needed.
    Word rounding = asl(1, sub(shift, 1));
    std::memset(erp, 0, sizeof(Word) * 40);
    for (int i = 0; i < 13; ++i) {
        // Codes 0 to 7 become the odd steps -7 to 7, times 4096.
        Word pulse = static_cast<Word>(((xmc[i] << 1) - 7) << 12);
        pulse = add(multR(fac[mant], pulse), rounding);
        erp[mc + 3 * i] = asr(pulse, shift);
    }
}

void longTermSynthesis(GsmState& s, Word ncr, Word bcr, const Word* erp) {
    static const Word qlb[4] = {3277, 11469, 21299, 32767};
    Word* drp = s.dp0 + 120;
    // The 7-bit lag can lie outside 40 to 120. Above 120 it would read before dp0, below 40 it
    // would reach into the sub-frame being written, so the last valid lag is used instead.
    Word nr = ncr < 40 || ncr > 120 ? s.nrp : ncr;
    s.nrp = nr;
    Word brp = qlb[bcr];
    for (int k = 0; k < 40; ++k) drp[k] = add(erp[k], multR(brp, drp[k - nr]));
    // Slides the history by 40 samples. Copying upwards reads each source before it is
    // overwritten, and drp itself stays intact for decodeFrame to copy.
    for (int k = 0; k < 120; ++k) drp[k - 120] = drp[k - 80];
}

// Undoes the quantizer of each coefficient: the code is centred, the offset removed, the slope
// inverted and the result doubled. For the first one, code 32 gives 0 and code 33 gives 1024, then
// 410, then 820.
void decodeLars(const Word* larc, Word* larpp) {
    static const Word mic[8] = {-32, -32, -16, -16, -8, -8, -4, -4};
    static const Word b[8] = {0, 0, 2048, -2560, 94, -1792, -341, -1144};
    static const Word inva[8] = {13107, 13107, 13107, 13107, 19223, 17476, 31454, 29708};
    for (int i = 0; i < 8; ++i) {
        Word t = static_cast<Word>(add(larc[i], mic[i]) << 10);
        t = sub(t, static_cast<Word>(b[i] * 2));
        t = multR(inva[i], t);
        larpp[i] = add(t, t);
    }
}

// The reflection coefficients of one of the four interpolation segments.
void interpolate(int segment, const Word* previous, const Word* current, Word* larp) {
    // The weights of previous and current move from 3/4 and 1/4 through halves to 1/4 and 3/4,
    // then to current alone, so the filter does not jump at a frame's start.
    for (int i = 0; i < 8; ++i) {
        switch (segment) {
        case 0: larp[i] = add(add(asr(previous[i], 2), asr(current[i], 2)), asr(previous[i], 1)); break;
        case 1: larp[i] = add(asr(previous[i], 1), asr(current[i], 1)); break;
        case 2: larp[i] = add(add(asr(previous[i], 2), asr(current[i], 2)), asr(current[i], 1)); break;
        default: larp[i] = current[i]; break;
        }
        // Expands the magnitude in three linear pieces and then restores the sign: 8000 becomes
        // 16000, 12000 becomes 23059 and 24000 becomes 32112. -32768 has no positive twin, so
        // 32767 stands in.
        Word t = larp[i] < 0 ? (larp[i] == minWord ? maxWord : static_cast<Word>(-larp[i])) : larp[i];
        t = t < 11059 ? static_cast<Word>(t << 1) : t < 20070 ? static_cast<Word>(t + 11059) : add(asr(t, 2), 26112);
        larp[i] = larp[i] < 0 ? static_cast<Word>(-t) : t;
    }
}

Word multRSaturating(Word a, Word b) { return a == minWord && b == minWord ? maxWord : multR(a, b); }

void shortTermSynthesis(GsmState& s, const Word* rrp, int count, const Word* wt, Word* sr) {
    Word* v = s.v;
    for (int k = 0; k < count; ++k) {
        Word sri = wt[k];
        // Runs downwards because v[i + 1] needs v[i] as the previous sample left it; the next step
        // overwrites v[i]. v outlives the call, so the filter runs on across segments and frames.
        for (int i = 7; i >= 0; --i) {
            sri = sub(sri, multRSaturating(rrp[i], v[i]));
            v[i + 1] = add(v[i], multRSaturating(rrp[i], sri));
        }
        sr[k] = v[0] = sri;
    }
}

void decodeFrame(GsmState& s, const GsmFrame& f, Word* out) {
    Word wt[160];
    Word erp[40];
    for (int sub = 0; sub < 4; ++sub) {
        rpeDecode(f.xmaxc[sub], f.mc[sub], f.xmc[sub], erp);
        longTermSynthesis(s, f.nc[sub], f.bc[sub], erp);
        std::memcpy(wt + 40 * sub, s.dp0 + 120, sizeof(Word) * 40);
    }
    // After the toggle s.j names the previous frame's set, which the next frame will overwrite.
    // For the first frame that set is all zeros.
    Word* current = s.larpp[s.j];
    s.j ^= 1;
    Word* previous = s.larpp[s.j];
    decodeLars(f.larc, current);
    static const int segmentStart[5] = {0, 13, 27, 40, 160};
    for (int segment = 0; segment < 4; ++segment) {
        Word larp[8];
        interpolate(segment, previous, current, larp);
        int first = segmentStart[segment];
        shortTermSynthesis(s, larp, segmentStart[segment + 1] - first, wt + first, out + first);
    }
    // De-emphasis, then the upscaling and the truncation to 13 bits.
    Word msr = s.msr;
    // msr keeps the value before doubling, as the feedback needs it. Clearing the low three bits
    // rounds downwards: 10 becomes 8 and -10 becomes -16.
    for (int k = 0; k < 160; ++k) {
        msr = add(out[k], multR(msr, 28180));
        out[k] = static_cast<Word>(add(msr, msr) & 0xFFF8);
    }
    s.msr = msr;
}

}  // namespace

// data must hold gsmBlockBytes and out gsmBlockSamples for each block; neither is checked. Any bit
// pattern decodes to some samples, hence the constant true.
bool decodeGsmBlocksInSoftware(const unsigned char* data, int blocks, std::int16_t* out) {
    GsmState state{};
    state.nrp = 40;
    for (int b = 0; b < blocks; ++b) {
        BitReader bits{data + b * gsmBlockBytes, 0};
        for (int half = 0; half < 2; ++half) {
            GsmFrame frame;
            readFrame(bits, frame);
            decodeFrame(state, frame, out + b * gsmBlockSamples + 160 * half);
        }
    }
    return true;
}
