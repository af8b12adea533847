// The simulation runs rounding toward minus infinity and calls sin, cos
// and friends. The GNU C library evaluates these in round-to-nearest
// whatever the caller's mode, and very nearly correctly rounded; the
// mingw-w64 runtime evaluates them on the x87 unit in the caller's mode,
// and its sine and cosine reduce the argument with a 66-bit pi, which
// is hundreds of units in the last place off near multiples of pi/2
// (cos of the float nearest pi/2, a texture program's favourite). Either
// is enough to change a bout or a texture. These wrappers (linked with
// --wrap, see platform.cmake) run in round-to-nearest at full x87
// precision, and sine, cosine and tangent reduce their argument with a
// 160-bit pi/2 first, so the x87 unit only ever sees |r| <= pi/4.
#include <xmmintrin.h>

extern "C" {
double __real_sin(double);
double __real_cos(double);
double __real_tan(double);
double __real_exp(double);
double __real_exp2(double);
double __real_log(double);
double __real_atan2(double, double);
void __real_sincos(double, double*, double*);
}

namespace {

struct NearestRounding {
    unsigned short x87;
    unsigned sse;
    NearestRounding() {
        __asm__ volatile("fnstcw %0" : "=m"(x87));
        // Round to nearest, 64-bit precision.
        unsigned short nearest = static_cast<unsigned short>((x87 & ~0x0F00u) | 0x0300u);
        __asm__ volatile("fldcw %0" : : "m"(nearest));
        sse = _mm_getcsr();
        _mm_setcsr(sse & ~0x6000u);
    }
    ~NearestRounding() {
        _mm_setcsr(sse);
        __asm__ volatile("fldcw %0" : : "m"(x87));
    }
    NearestRounding(const NearestRounding&) = delete;
    NearestRounding& operator=(const NearestRounding&) = delete;
};

// pi/2 in three parts: 33 bits (so n * part1 is exact for |n| < 2^31),
// then 64 and 64 more.
constexpr long double halfPi1 = 0x1.921FB544p0L;
constexpr long double halfPi2 = 0x42D18469898CC517p-96L;
constexpr long double halfPi3 = 0x01B839A252049C11p-160L;
constexpr long double twoOverPi = 0xA2F9836E4E441529p-64L;
constexpr double reducibleLimit = 1e9;

// x = n pi/2 + r with |r| <= about pi/4; the quadrant is n mod 4.
long double reduce(double x, int* quadrant) {
    long double n = __builtin_nearbyintl(static_cast<long double>(x) * twoOverPi);
    long double r = static_cast<long double>(x) - n * halfPi1;
    r -= n * halfPi2;
    r -= n * halfPi3;
    *quadrant = static_cast<int>(static_cast<long long>(n) & 3);
    return r;
}

void sinCosReduced(long double r, long double* s, long double* c) {
    long double sine, cosine;
    __asm__("fsincos" : "=t"(cosine), "=u"(sine) : "0"(r));
    *s = sine;
    *c = cosine;
}

// Sine and cosine of x through the reduction; false for arguments too
// large to reduce this way (and NaN and infinities), left to the runtime.
bool accurateSinCos(double x, double* sine, double* cosine) {
    if (!(x > -reducibleLimit && x < reducibleLimit)) return false;
    int q;
    long double s, c;
    sinCosReduced(reduce(x, &q), &s, &c);
    const long double sines[4] = {s, c, -s, -c}, cosines[4] = {c, -s, -c, s};
    *sine = static_cast<double>(sines[q]);
    *cosine = static_cast<double>(cosines[q]);
    return true;
}

}  // namespace

extern "C" {

double __wrap_sin(double x) {
    NearestRounding nearest;
    double s, c;
    // sin(-0) is -0, which the sum below would lose.
    if (x == 0) return x;
    return accurateSinCos(x, &s, &c) ? s : __real_sin(x);
}

double __wrap_cos(double x) {
    NearestRounding nearest;
    double s, c;
    return accurateSinCos(x, &s, &c) ? c : __real_cos(x);
}

double __wrap_tan(double x) {
    NearestRounding nearest;
    if (x == 0 || !(x > -reducibleLimit && x < reducibleLimit)) return __real_tan(x);
    int q;
    long double s, c;
    sinCosReduced(reduce(x, &q), &s, &c);
    return static_cast<double>((q & 1) ? -c / s : s / c);
}

double __wrap_exp(double x) {
    NearestRounding nearest;
    return __real_exp(x);
}

double __wrap_exp2(double x) {
    NearestRounding nearest;
    return __real_exp2(x);
}

double __wrap_log(double x) {
    NearestRounding nearest;
    return __real_log(x);
}

double __wrap_atan2(double y, double x) {
    NearestRounding nearest;
    return __real_atan2(y, x);
}

void __wrap_sincos(double x, double* s, double* c) {
    NearestRounding nearest;
    if (x == 0) {
        *s = x;
        *c = 1;
        return;
    }
    if (!accurateSinCos(x, s, c)) __real_sincos(x, s, c);
}

}
