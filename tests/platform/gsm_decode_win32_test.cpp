/*
 * Runs a synthetic tone through the Windows ACM encoder and then through decodeGsmBlocks, and
 * compares the result with the original by correlation, since a lossy codec cannot return equal
 * samples. The comparison is made once over everything after the first block and once for the
 * second frame of each later block. A separate test covers a call with zero blocks.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <cmath>
#include <vector>

#include "platform/gsm_decode.h"

namespace {

// ACM's own GSM 6.10 encoder makes the blocks, so the test needs no
// recorded fixture: what it encodes, the decoder must give back.
std::vector<unsigned char> encodeWithAcm(const std::vector<std::int16_t>& pcm) {
    WAVEFORMATEX source = {WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, 0};
    GSM610WAVEFORMAT target = {};
    // 1625 is the byte rate: 8000 samples a second in blocks of 320 samples and 65 bytes. The
    // closing 2 is the size of the extra field that follows wfx, wSamplesPerBlock, which must be
    // set as well.
    target.wfx = {WAVE_FORMAT_GSM610, 1, 8000, 1625, gsmBlockBytes, 0, 2};
    target.wSamplesPerBlock = gsmBlockSamples;
    HACMSTREAM stream = nullptr;
    if (acmStreamOpen(&stream, nullptr, &source, &target.wfx, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != 0)
        return {};
    // The integer division leaves room for whole blocks, so the caller passes a multiple of
    // gsmBlockSamples.
    std::vector<unsigned char> out(pcm.size() / gsmBlockSamples * gsmBlockBytes);
    ACMSTREAMHEADER header = {};
    header.cbStruct = sizeof header;
    header.pbSrc = reinterpret_cast<BYTE*>(const_cast<std::int16_t*>(pcm.data()));
    header.cbSrcLength = static_cast<DWORD>(pcm.size() * 2);
    header.pbDst = out.data();
    header.cbDstLength = static_cast<DWORD>(out.size());
    bool ok = acmStreamPrepareHeader(stream, &header, 0) == 0 &&
              acmStreamConvert(stream, &header, ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_END) == 0;
    acmStreamUnprepareHeader(stream, &header, 0);
    acmStreamClose(stream, 0);
    if (!ok) return {};
    out.resize(header.cbDstLengthUsed);
    return out;
}

// Normalised over the half-open range from..to: 1 means the same shape at any loudness, 0 means
// unrelated. A constant gain error therefore does not show here, and a silent range would divide
// zero by zero.
double correlation(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b, size_t from, size_t to) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = from; i < to; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

}  // namespace

TEST(GsmDecodeAcm, GivesBackWhatTheCodecEncoded) {
    // A tone gliding from 200 to 1,200 Hz at 8 kHz, over several blocks.
    const int blocks = 12;
    std::vector<std::int16_t> pcm(blocks * gsmBlockSamples);
    double phase = 0;
    for (size_t i = 0; i < pcm.size(); ++i) {
        // The phase is summed sample by sample, so the changing frequency never makes the wave
        // jump.
        phase += 2 * 3.141592653589793 * (200.0 + 1000.0 * i / pcm.size()) / 8000.0;
        pcm[i] = static_cast<std::int16_t>(8000 * std::sin(phase));
    }
    std::vector<unsigned char> gsm = encodeWithAcm(pcm);
    ASSERT_EQ(gsm.size(), static_cast<size_t>(blocks * gsmBlockBytes)) << "the ACM encoder is missing";

    std::vector<std::int16_t> decoded(pcm.size(), 12345);
    ASSERT_TRUE(decodeGsmBlocks(gsm.data(), blocks, decoded.data()));
    // GSM is lossy and settles over its first frame.
    EXPECT_GT(correlation(pcm, decoded, gsmBlockSamples, pcm.size()), 0.9);
    // Each block's second frame, which starts on the middle half byte.
    for (int b = 1; b < blocks; ++b) {
        size_t second = static_cast<size_t>(b) * gsmBlockSamples + 160;
        EXPECT_GT(correlation(pcm, decoded, second, second + 160), 0.8) << "block " << b;
    }
}

TEST(GsmDecodeAcm, NothingToDecodeIsNoFailure) {
    // The 7 must survive, which shows that zero blocks write no sample.
    std::int16_t out[1] = {7};
    EXPECT_TRUE(decodeGsmBlocks(nullptr, 0, out));
    EXPECT_EQ(out[0], 7);
}
