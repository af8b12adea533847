// The simulation runs rounding toward minus infinity and calls sin, cos
// and friends. The GNU C library evaluates these in round-to-nearest
// whatever the caller's mode, so its results do not depend on the mode;
// the mingw-w64 runtime evaluates them on the x87 unit in the caller's
// mode. The pair sin(a), cos(a) that the compiler merges into one sincos
// call then lands a unit in the last place lower often enough to change
// a bout. These wrappers (linked with --wrap, see platform.cmake) switch
// both control words to round-to-nearest around the runtime's function.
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
        unsigned short nearest = static_cast<unsigned short>(x87 & ~0x0C00u);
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

}  // namespace

extern "C" {

double __wrap_sin(double x) {
    NearestRounding nearest;
    return __real_sin(x);
}

double __wrap_cos(double x) {
    NearestRounding nearest;
    return __real_cos(x);
}

double __wrap_tan(double x) {
    NearestRounding nearest;
    return __real_tan(x);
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
    __real_sincos(x, s, c);
}

}
