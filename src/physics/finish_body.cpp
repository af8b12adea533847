/*
 * Derives mass, inertia, edges and radius from a body's finished geometry and resets its motion,
 * material and links, so an orientation, break strength or fixed state set earlier must be
 * restored afterwards. volume6 must not be zero, as its inverse is taken.
 */
#include "physics/body.h"

void finishBody(Body& body) {
    massProperties(body);
    buildEdges(body);
    float largest = 0.0f;
    for (Vertex* v = body.vertices; v != body.verticesEnd; ++v) {
        float l = lengthSquared(v->position);
        if (l > largest) largest = l;
    }
    body.radius = static_cast<float>(std::sqrt(static_cast<double>(largest)));
    body.textureOffset = Vec3{0, 0, 0};
    body.breakImpulse = defaultBreakImpulse;
    body.removed = 0;
    body.orientation = identity();
    body.angularVelocity = Vec3{0, 0, 0};
    body.velocity = Vec3{0, 0, 0};
    body.massScale = 1.0f;
    body.mass = body.volume6;
    // The 0.4 is squared too: radius 10 gives an inertia of 16 times the mass.
    float r = 0.4f * body.radius;
    body.inertia = body.mass * (r * r);
    body.invMass = 1.0f / body.mass;
    body.invInertia = 1.0f / body.inertia;
    body.impactSound = EffectSound::None;
    body.impactGain = 0.0f;
    body.pitchVolume = defaultPitchVolume;
    body.fixed = 0;
    body.solverPasses = defaultSolverPasses;
    body.impacts = nullptr;
    body.jointLinks = nullptr;
}
