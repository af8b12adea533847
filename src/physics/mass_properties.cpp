#include "physics/body.h"

namespace {

struct MassSums {
    float volume6;
    Vec3 moment;
};

Vec3 flat(Vec3 p) { return Vec3{p.x, p.y, 0.0f}; }

void addTetrahedron(MassSums& s, float t, Vec3 p, Vec3 q, Vec3 r, Vec3 w) {
    Vec3 g = scale(add(add(add(p, q), r), w), 0.25f);
    s.volume6 += t;
    addTo(s.moment, scale(g, t));
}

// The prism under triangle (A, B, C) down to z = 0, as three tetrahedra;
// summed over a closed surface the prisms leave exactly the solid.
void addPrism(MassSums& s, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 fa = flat(a), fb = flat(b), fc = flat(c);
    float t1 = dot(sub(fa, b), cross(sub(fc, b), sub(fb, b)));
    float t2 = dot(sub(fa, b), cross(sub(a, b), sub(fc, b)));
    float t3 = dot(sub(fc, b), cross(sub(a, b), sub(c, b)));
    addTetrahedron(s, t1, fa, b, fb, fc);
    addTetrahedron(s, t2, a, b, fc, fa);
    addTetrahedron(s, t3, a, b, c, fc);
}

}  // namespace

// No guard against an empty volume: the centroid is then not a number, and
// every caller that can produce one tests volume6 first.
void massProperties(Body& body) {
    MassSums s{0.0f, Vec3{0, 0, 0}};
    Vec3 normalSum{0, 0, 0};
    for (Face* f = body.faces; f != body.facesEnd; ++f) {
        addTo(normalSum, scale(f->normal, f->weight));
        int n = f->cornerCount;
        if (n < 3) continue;
        Vec3 p0 = f->corners[0].vertex->position;
        for (int k = 2; k < n; ++k) {
            addPrism(s, p0, f->corners[k - 1].vertex->position, f->corners[k].vertex->position);
        }
    }
    body.volume6 = s.volume6;
    body.centroid = scale(s.moment, 1.0f / s.volume6);
    body.normalSum = normalSum;
}
