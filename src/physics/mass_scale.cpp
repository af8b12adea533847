/*
 * Keeps mass and inertia in step with their inverses, which become zero when a body is fixed.
 */
#include "physics/body.h"

void scaleMass(Body& body, float k) {
    body.mass *= k;
    body.invMass *= 1.0f / k;
    body.massScale *= k;
    body.inertia *= k;
    body.invInertia *= 1.0f / k;
}

void makeFixed(Body& body) {
    body.fixed = 1;
    body.invMass = 0.0f;
    body.mass = fixedMass;
    body.invInertia = 0.0f;
    body.inertia = fixedMass;
}
