/*
 * Fills a table of 24-bit fractions from two integer seeds, then draws by subtracting entries at
 * two moving indices and a separate running term. The two generators share no state.
 */
#include "physics/ranmar.h"

Ranmar sessionRandom;
Ranmar arenaRandom;

void Ranmar::seed(int ij, int kl) {
    Ranmar& r = *this;
    if (ij < 0 || ij > 31328 || kl < 0 || kl > 30081) {
        ij = 1231;
        kl = 7354;
    }
    // The arena pair 1434, 6431 gives i = 10, j = 20, k = 39, l = 9.
    int i = (ij / 177) % 177 + 2;
    int j = ij % 177 + 2;
    int k = (kl / 169) % 178 + 1;
    int l = kl % 169;
    r.u[0] = 0.0f;
    for (int n = 1; n <= 97; ++n) {
        float s = 0.0f, t = 0.5f;
        for (int bit = 0; bit < 24; ++bit) {
            int m = (((i * j) % 179) * k) % 179;
            i = j;
            j = k;
            k = m;
            l = (53 * l + 1) % 169;
            if ((l * m) % 64 >= 32) s += t;
            t *= 0.5f;
        }
        r.u[n] = s;
    }
    r.c = 362436.0f / 16777216.0f;
    r.cd = 7654321.0f / 16777216.0f;
    r.cm = 16777213.0f / 16777216.0f;
    r.i97 = 97;
    r.j97 = 33;
}

float Ranmar::next() {
    Ranmar& r = *this;
    float uni = r.u[r.i97] - r.u[r.j97];
    if (uni < 0.0f) uni += 1.0f;
    r.u[r.i97] = uni;
    // Both indices step down together and wrap from 1 to 97, skipping u[0].
    if (--r.i97 == 0) r.i97 = 97;
    if (--r.j97 == 0) r.j97 = 97;
    r.c -= r.cd;
    if (r.c < 0.0f) r.c += r.cm;
    uni -= r.c;
    if (uni < 0.0f) uni += 1.0f;
    return uni;
}

void seedArenaRandom() { arenaRandom.seed(arenaSeedIJ, arenaSeedKL); }

void seedSessionRandomFromClock(unsigned t) {
    // The mask caps both seeds at 16383, so the fallback pair is not taken.
    sessionRandom.seed(static_cast<int>(t & 0x3fff), static_cast<int>(((t >> 8) + 1000) & 0x3fff));
}
