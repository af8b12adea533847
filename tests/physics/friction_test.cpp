// Coulomb friction at a contact: the impulse that would stop the contact
// point is kept while its sideways part is at most 0.9 of its push, and cut
// back onto that cone beyond. A box that has just gained a step of gravity
// rests on a fixed slope through one contact at its centre, so the contact
// matrix is the mass alone and the expected velocities follow by hand.
#include <cmath>

#include "physics/body.h"
#include "physics/contact.h"
#include "physics/contact_solver.h"
#include "physics/solver_bodies.h"
#include "physics_fixture.h"

using FrictionTest = PhysicsTest;

namespace {

// The box's velocity after one solver iteration on a slope of this tangent
// (rising along +x), the unit vector down the slope and the contact normal.
struct SlopeResult {
    Vec3 velocity;
    Vec3 downhill;
    Vec3 normal;
};

SlopeResult oneIterationOnSlope(double tangent) {
    Body* slope = createBox(40, -1, 40, 0, -1, 0, 0, 1);
    makeFixed(*slope);
    Body* box = createBox(1, -1, 1, 0, 1, 0, 0, 1);
    box->velocity = Vec3{0.0f, gravityStep, 0.0f};
    double angle = std::atan(tangent);
    float s = static_cast<float>(std::sin(angle)), c = static_cast<float>(std::cos(angle));
    Contact& contact = world.contacts[0];
    contact = Contact{};
    contact.point = box->position;
    contact.normal = Vec3{s, -c, 0.0f};  // from the box into the slope
    contact.bodyA = box;
    contact.bodyB = slope;
    contact.passes = 3;
    world.contactCount = 1;
    // The solver works on its own copy of the velocities.
    beginSolverBodies();
    setUpContacts();
    loadSolverBodies();
    solveContacts(1);
    storeSolverBodies();
    return SlopeResult{box->velocity, Vec3{-c, -s, 0.0f}, contact.normal};
}

}  // namespace

TEST_F(FrictionTest, BoxHoldsOnASlopeUpToTangentNineTenthsAndSlidesOnTheConeBeyond) {
    const double g = -static_cast<double>(gravityStep);
    struct Case {
        double tangent;
        bool holds;
    };
    const Case cases[] = {{0.5, true}, {0.89, true}, {0.91, false}, {1.2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tangent);
        resetWorld();
        SlopeResult r = oneIterationOnSlope(c.tangent);
        double angle = std::atan(c.tangent);
        // Sliding, the friction impulse is 0.9 of the push: the box keeps
        // g (sin a - 0.9 cos a) of downhill speed and none across the slope.
        double downhill = c.holds ? 0.0 : g * (std::sin(angle) - 0.9 * std::cos(angle));
        EXPECT_NEAR(dot(r.velocity, r.downhill), downhill, 2e-7);
        EXPECT_NEAR(dot(r.velocity, r.normal), 0.0, 2e-7) << "into or off the slope";
        EXPECT_EQ(r.velocity.z, 0.0f);
    }
}
