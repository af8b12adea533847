/*
 * Copies in runs that stop at the ring's end, so a request longer than the ring repeats it;
 * ringFrames must be above 0 for the modulo.
 */
#include "platform/portable/ring_copy.h"

#include <cstring>

void copyFromRing(const std::int16_t* ring, int ringFrames, std::uint64_t start, std::int16_t* out, int frames) {
    int at = static_cast<int>(start % static_cast<std::uint64_t>(ringFrames));
    int done = 0;
    while (done < frames) {
        int n = frames - done < ringFrames - at ? frames - done : ringFrames - at;
        std::memcpy(out + 2 * done, ring + 2 * at, static_cast<std::size_t>(n) * 2 * sizeof(std::int16_t));
        done += n;
        at = (at + n) % ringFrames;
    }
}
