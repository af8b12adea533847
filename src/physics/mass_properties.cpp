#include "physics/body.h"

namespace {

// Worked in packed registers, each lane the float operation of the Vec3
// formulas below, in their order: t1 = (A' - B)·((C' - B) × (B' - B)),
// t2 = (A' - B)·((A - B) × (C' - B)), t3 = (C' - B)·((A - B) × (C - B)),
// each tetrahedron's centre the mean of its four corners.
struct MassSums {
    float volume6;
    Packed3 moment;
};

void addTetrahedron(MassSums& s, float t, Packed3 p, Packed3 q, Packed3 r, Packed3 w) {
    Packed3 g = scale(add(add(add(p, q), r), w), 0.25f);
    s.volume6 += t;
    s.moment = add(s.moment, scale(g, t));
}

// The prism under triangle (A, B, C) down to z = 0, as three tetrahedra;
// summed over a closed surface the prisms leave exactly the solid.
void addPrism(MassSums& s, Packed3 a, Packed3 b, Packed3 c) {
    Packed3 fa = flat(a), fb = flat(b), fc = flat(c);
    float t1 = dot(sub(fa, b), cross(sub(fc, b), sub(fb, b)));
    float t2 = dot(sub(fa, b), cross(sub(a, b), sub(fc, b)));
    float t3 = dot(sub(fc, b), cross(sub(a, b), sub(c, b)));
    addTetrahedron(s, t1, fa, b, fb, fc);
    addTetrahedron(s, t2, a, b, fc, fa);
    addTetrahedron(s, t3, a, b, c, fc);
}

Packed3 cornerAt(const Face& f, int k) { return packedPosition(*f.corners[k].vertex); }

}  // namespace

// No guard against an empty volume: the centroid is then not a number, and
// every caller that can produce one tests volume6 first.
void massProperties(Body& body) {
    MassSums s{0.0f, packedZero()};
    Packed3 normalSum = packedZero();
    for (Face* f = body.faces; f != body.facesEnd; ++f) {
        normalSum = add(normalSum, scale(pack(f->normal), f->weight));
        int n = f->cornerCount;
        if (n < 3) continue;
        Packed3 p0 = cornerAt(*f, 0);
        Packed3 previous = cornerAt(*f, 1);
        for (int k = 2; k < n; ++k) {
            Packed3 next = cornerAt(*f, k);
            addPrism(s, p0, previous, next);
            previous = next;
        }
    }
    body.volume6 = s.volume6;
    body.centroid = unpack(scale(s.moment, 1.0f / s.volume6));
    body.normalSum = unpack(normalSum);
}
