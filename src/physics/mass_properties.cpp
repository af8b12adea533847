#include "physics/body.h"
#include "physics/mass_sums.h"

// No guard against an empty volume: the centroid is then not a number, and
// every caller that can produce one tests volume6 first.
void massProperties(Body& body) {
    MassSums s{0.0f, packedZero(), packedZero()};
    for (const Face* f = body.faces; f != body.facesEnd; ++f)
        addFace(s, f->normal, f->weight, f->cornerCount, [f](int k) { return packedPosition(*f->corners[k].vertex); });
    body.volume6 = s.volume6;
    body.centroid = unpack(scale(s.moment, 1.0f / s.volume6));
    body.normalSum = unpack(s.normalSum);
}
