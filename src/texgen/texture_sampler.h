#pragma once
// The bilinear sampler: sampleFixed at a position in 24.8 fixed point,
// sampleBilinear at a float position in pixels. Inline because displace and
// sineWarp call it for every pixel.
//
// The weights are 255-based, not 256: every sample darkens a little (255
// read at a whole pixel gives 253), which the textures rely on. Each colour
// byte is computed in its own 16-bit lane; no intermediate exceeds 16 bits,
// so lanes packed into one integer never carry into each other.
#include <cmath>
#include <cstdint>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// 0x00RRGGBB with each byte widened to a 16-bit lane: 0x0000_00RR_00GG_00BB.
inline std::uint64_t spreadPixel(std::uint32_t word) {
    return (word & 0xFFu) | (static_cast<std::uint64_t>(word & 0xFF00u) << 8) |
           (static_cast<std::uint64_t>(word & 0xFF0000u) << 16);
}

inline std::uint32_t packSpreadPixel(std::uint64_t lanes) {
    return static_cast<std::uint32_t>((lanes & 0xFFu) | ((lanes >> 8) & 0xFF00u) | ((lanes >> 16) & 0xFF0000u));
}

inline std::uint64_t blendLanes(std::uint64_t p00, std::uint64_t p10, std::uint64_t p01, std::uint64_t p11,
                                std::uint64_t fx, std::uint64_t fy) {
    constexpr std::uint64_t lanes = 0x000000FF00FF00FFull;
    std::uint64_t gx = 255 - fx, gy = 255 - fy;
    std::uint64_t sum = (((p11 * fx) >> 8) & lanes) * fy + (((p01 * fy) >> 8) & lanes) * gx +
                        (((p10 * fx) >> 8) & lanes) * gy + (((p00 * gx) >> 8) & lanes) * gy;
    return (sum >> 8) & lanes;
}

#if defined(__SSE2__)
// blendLanes on two pixels' lanes at once: the top pair and the bottom pair
// each fill one register, every product stays within its 16-bit lane as in
// the scalar form, and the two halves are added at the end.
inline std::uint32_t blendSpread(const std::uint64_t* p00, const std::uint64_t* p10, const std::uint64_t* p01,
                                 const std::uint64_t* p11, int fx, int fy) {
    auto load = [](const std::uint64_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    __m128i top = _mm_unpacklo_epi64(load(p00), load(p10));
    __m128i bottom = _mm_unpacklo_epi64(load(p01), load(p11));
    short gx = static_cast<short>(255 - fx), gy = static_cast<short>(255 - fy);
    short sx = static_cast<short>(fx), sy = static_cast<short>(fy);
    // _mm_set_epi16 takes the high lanes first: lanes 4..7 weigh the right
    // pixel of a pair, lanes 0..3 the left one.
    __m128i topFirst = _mm_set_epi16(sx, sx, sx, sx, gx, gx, gx, gx);
    __m128i bottomFirst = _mm_set_epi16(sx, sx, sx, sx, sy, sy, sy, sy);
    __m128i bottomSecond = _mm_set_epi16(sy, sy, sy, sy, gx, gx, gx, gx);
    __m128i t = _mm_mullo_epi16(_mm_srli_epi16(_mm_mullo_epi16(top, topFirst), 8), _mm_set1_epi16(gy));
    __m128i b = _mm_mullo_epi16(_mm_srli_epi16(_mm_mullo_epi16(bottom, bottomFirst), 8), bottomSecond);
    __m128i sum = _mm_add_epi16(t, b);
    sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_si128(sum, 8)), 8);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum))) & 0x00FFFFFFu;
}
#endif

// Samples an image held as spread pixels (spreadPixel of every word).
inline std::uint32_t sampleSpread(const std::uint64_t* image, std::int32_t x, std::int32_t y) {
    int x0 = (x >> 8) & 255, y0 = (y >> 8) & 255;
    int x1 = (x0 + 1) & 255, y1 = (y0 + 1) & 255;
#if defined(__SSE2__)
    return blendSpread(image + ((y0 << 8) | x0), image + ((y0 << 8) | x1), image + ((y1 << 8) | x0),
                       image + ((y1 << 8) | x1), x & 255, y & 255);
#else
    std::uint64_t fx = static_cast<std::uint32_t>(x) & 255, fy = static_cast<std::uint32_t>(y) & 255;
    return packSpreadPixel(blendLanes(image[(y0 << 8) | x0], image[(y0 << 8) | x1], image[(y1 << 8) | x0],
                                      image[(y1 << 8) | x1], fx, fy));
#endif
}

inline std::uint32_t sampleFixed(const std::uint32_t* image, std::int32_t x, std::int32_t y) {
    int x0 = (x >> 8) & 255, y0 = (y >> 8) & 255;
    int x1 = (x0 + 1) & 255, y1 = (y0 + 1) & 255;
    std::uint64_t fx = static_cast<std::uint32_t>(x) & 255, fy = static_cast<std::uint32_t>(y) & 255;
    return packSpreadPixel(blendLanes(spreadPixel(image[(y0 << 8) | x0]), spreadPixel(image[(y0 << 8) | x1]),
                                      spreadPixel(image[(y1 << 8) | x0]), spreadPixel(image[(y1 << 8) | x1]), fx, fy));
}

// The one float-to-integer conversion that rounds in the current mode
// (toward minus infinity in the saver) instead of truncating. cvtss2si is
// that conversion; lrint is the same but not inlined under -frounding-math.
inline std::int32_t roundInCurrentMode(float v) {
#if defined(__SSE__)
    return _mm_cvtss_si32(_mm_set_ss(v));
#else
    return static_cast<std::int32_t>(std::lrint(v));
#endif
}

inline std::int32_t samplerPosition(float pixels) { return roundInCurrentMode(256.0f * pixels); }

inline std::uint32_t sampleBilinear(const std::uint32_t* image, float x, float y) {
    return sampleFixed(image, samplerPosition(x), samplerPosition(y));
}
