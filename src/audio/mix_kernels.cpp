#include "audio/mix_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

void mixSteadyScalar(const std::int16_t* data, std::uint64_t& position, std::uint64_t step, float a, float b,
                     float* out, int frames) {
    std::uint64_t p = position;
    for (int k = 0; k < frames; ++k) {
        float v = interpolateSample(data, p);
        out[2 * k] += v * b;
        out[2 * k + 1] += v * a;
        p += step;
    }
    position = p;
}

void mixRampScalar(const std::int16_t* data, std::uint64_t& position, std::uint64_t step, float& a, float& b,
                   float deltaA, float deltaB, float* out, int frames) {
    std::uint64_t p = position;
    for (int k = 0; k < frames; ++k) {
        float v = interpolateSample(data, p);
        out[2 * k] += v * b;
        out[2 * k + 1] += v * a;
        a += deltaA;
        b += deltaB;
        p += step;
    }
    position = p;
}

#if defined(__SSE2__)
// The two neighbouring values at an index, as one 32-bit load.
inline __m128i pairAt(const std::int16_t* data, std::uint64_t position) {
    std::int32_t pair;
    std::memcpy(&pair, data + (position >> 32), sizeof pair);
    return _mm_cvtsi32_si128(pair);
}

// Four frames a pass: positions and fractions in integer lanes, the value
// pairs gathered by scalar loads, the interpolation and gains in float
// lanes. (f >> 1 fits a signed lane, so the conversion is exact as in the
// scalar loop.)
inline __m128 interpolateFour(const std::int16_t* data, std::uint64_t p, std::uint64_t step) {
    const __m128 scale = _mm_set1_ps(mixFractionScale);
    std::uint64_t p1 = p + step, p2 = p1 + step, p3 = p2 + step;
    __m128i fractions = _mm_setr_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(p) >> 1),
                                           static_cast<std::int32_t>(static_cast<std::uint32_t>(p1) >> 1),
                                           static_cast<std::int32_t>(static_cast<std::uint32_t>(p2) >> 1),
                                           static_cast<std::int32_t>(static_cast<std::uint32_t>(p3) >> 1));
        __m128i pairs = _mm_unpacklo_epi64(_mm_unpacklo_epi32(pairAt(data, p), pairAt(data, p1)),
                                           _mm_unpacklo_epi32(pairAt(data, p2), pairAt(data, p3)));
        __m128 d0 = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16));
        __m128 d1 = _mm_cvtepi32_ps(_mm_srai_epi32(pairs, 16));
        __m128 w = _mm_mul_ps(_mm_cvtepi32_ps(fractions), scale);
    return _mm_add_ps(d0, _mm_mul_ps(_mm_sub_ps(d1, d0), w));
}

inline void addFour(float* o, __m128 v, __m128 gainsLow, __m128 gainsHigh) {
    _mm_storeu_ps(o, _mm_add_ps(_mm_loadu_ps(o), _mm_mul_ps(_mm_unpacklo_ps(v, v), gainsLow)));
    _mm_storeu_ps(o + 4, _mm_add_ps(_mm_loadu_ps(o + 4), _mm_mul_ps(_mm_unpackhi_ps(v, v), gainsHigh)));
}

void mixSteadySse2(const std::int16_t* data, std::uint64_t& position, std::uint64_t step, float a, float b,
                   float* out, int frames) {
    std::uint64_t p = position;
    const __m128 gains = _mm_setr_ps(b, a, b, a);
    int k = 0;
    for (; k + 8 <= frames; k += 8) {
        __m128 v0 = interpolateFour(data, p, step);
        __m128 v1 = interpolateFour(data, p + 4 * step, step);
        addFour(out + 2 * k, v0, gains, gains);
        addFour(out + 2 * k + 8, v1, gains, gains);
        p += 8 * step;
    }
    for (; k + 4 <= frames; k += 4) {
        addFour(out + 2 * k, interpolateFour(data, p, step), gains, gains);
        p += 4 * step;
    }
    position = p;
    mixSteadyScalar(data, position, step, a, b, out + 2 * k, frames - k);
}

// The gains still step frame by frame, one rounding each as in the scalar
// loop, so a ramp ends on exactly the same values.
void mixRampSse2(const std::int16_t* data, std::uint64_t& position, std::uint64_t step, float& a, float& b,
                 float deltaA, float deltaB, float* out, int frames) {
    std::uint64_t p = position;
    const __m128 delta = _mm_setr_ps(deltaB, deltaA, deltaB, deltaA);
    __m128 g = _mm_setr_ps(b, a, b, a);
    int k = 0;
    for (; k + 4 <= frames; k += 4) {
        __m128 g1 = _mm_add_ps(g, delta);
        __m128 low = _mm_movelh_ps(g, g1);  // frames k and k + 1
        __m128 g2 = _mm_add_ps(g1, delta);
        __m128 g3 = _mm_add_ps(g2, delta);
        __m128 high = _mm_movelh_ps(g2, g3);
        addFour(out + 2 * k, interpolateFour(data, p, step), low, high);
        g = _mm_add_ps(g3, delta);
        p += 4 * step;
    }
    float lanes[4];
    _mm_storeu_ps(lanes, g);
    b = lanes[0];
    a = lanes[1];
    position = p;
    mixRampScalar(data, position, step, a, b, deltaA, deltaB, out + 2 * k, frames - k);
}

#endif

}  // namespace

void mixSteady(const std::int16_t* data, std::uint64_t& position, std::uint64_t step, float a, float b, float* out,
               int frames) {
#if defined(__SSE2__)
    mixSteadySse2(data, position, step, a, b, out, frames);
#else
    mixSteadyScalar(data, position, step, a, b, out, frames);
#endif
}

void mixRamp(const std::int16_t* data, std::uint64_t& position, std::uint64_t step, float& a, float& b, float deltaA,
             float deltaB, float* out, int frames) {
#if defined(__SSE2__)
    mixRampSse2(data, position, step, a, b, deltaA, deltaB, out, frames);
#else
    mixRampScalar(data, position, step, a, b, deltaA, deltaB, out, frames);
#endif
}

// Clamping before the rounding gives the same result as after it, and keeps
// the conversion inside the 32-bit range. A gain of 1 changes nothing: the
// product is exact.
void convertToPcm(const float* mixed, std::int16_t* out, int values, float gain) {
    // The conversions round in the mode current at the call. Inlined (link-
    // time optimisation), the compiler would treat them as pure and could
    // move or share them across a change of mode; the barriers pin them.
    asm volatile("" ::: "memory");
    int k = 0;
#if defined(__SSE2__)
    const __m128 low = _mm_set1_ps(-32768.0f), high = _mm_set1_ps(32767.0f), scale = _mm_set1_ps(gain);
    for (; k + 8 <= values; k += 8) {
        __m128 x0 = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_loadu_ps(mixed + k), scale), low), high);
        __m128 x1 = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_loadu_ps(mixed + k + 4), scale), low), high);
        // cvtps2dq rounds in the current mode, like lrint.
        __m128i packed = _mm_packs_epi32(_mm_cvtps_epi32(x0), _mm_cvtps_epi32(x1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), packed);
    }
#endif
    for (; k < values; ++k) {
        long v = std::lrint(std::clamp(mixed[k] * gain, -32768.0f, 32767.0f));
        out[k] = static_cast<std::int16_t>(v);
    }
    asm volatile("" ::: "memory");
}
