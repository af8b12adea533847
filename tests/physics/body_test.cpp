/*
 * Builds boxes and compares their geometry, mass and response to impulses with values worked out
 * by hand. Mass is taken straight from volume6, six times the volume, and a single scalar inertia
 * follows from mass and radius; the impulse tests then rely on the inverses of both. Making a body
 * fixed zeroes those inverses, scaling changes them, and finishing the body again derives them
 * afresh from its shape.
 */
#include <cmath>

#include "physics/impulse.h"
#include "physics_fixture.h"

using BodyTest = PhysicsTest;

TEST_F(BodyTest, BoxOneByTwoByThree) {
    // Half-extents 1, 2, 3 give a volume of 2 · 4 · 6 = 48, so volume6 and mass are 288, and the
    // radius reaches a corner: sqrt(1 + 4 + 9).
    Body* b = createBox(1, -2, 3, 0, 0, 0, 7, 0.5f);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(world.bodyCount, 1);
    EXPECT_FLOAT_EQ(b->volume6, 288.0f);
    EXPECT_FLOAT_EQ(b->mass, 288.0f);
    EXPECT_FLOAT_EQ(b->invMass, 1.0f / 288.0f);
    EXPECT_NEAR(b->centroid.x, 0.0f, 1e-5);
    EXPECT_NEAR(b->centroid.y, 0.0f, 1e-5);
    EXPECT_NEAR(b->centroid.z, 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(b->radius, std::sqrt(14.0f));
    EXPECT_FLOAT_EQ(b->inertia, 288.0f * (0.4f * b->radius) * (0.4f * b->radius));
    EXPECT_EQ(b->material, 7);
    EXPECT_EQ(b->textureScale, 0.5f);
    EXPECT_EQ(b->breakImpulse, 100000.0f);
    EXPECT_EQ(b->solverPasses, 3);
    EXPECT_EQ(b->pitchVolume, 170.0f);
    ASSERT_EQ(faceCount(*b), 6);
    ASSERT_EQ(vertexCount(*b), 8);
    for (Face* f = b->faces; f != b->facesEnd; ++f) {
        EXPECT_EQ(f->cornerCount, 4);
        EXPECT_EQ(f->weight, 1.0f);
        EXPECT_EQ(f->tag, 1);
        // Inward: the centre is strictly inside every face plane.
        EXPECT_GT(0.0f, f->offset);
        float area2 = std::sqrt(lengthSquared(f->normal));
        Vec3 n = scale(f->normal, 1.0f / area2);
        // Half-extents 1, 2, 3: faces of area 4·6, 2·6, 2·4 → twice the area.
        float expected = std::fabs(n.x) > 0.5f ? 48.0f : std::fabs(n.y) > 0.5f ? 24.0f : 16.0f;
        EXPECT_FLOAT_EQ(area2, expected);
        for (int k = 0; k < f->cornerCount; ++k) EXPECT_FLOAT_EQ(dot(f->normal, f->corners[k].vertex->position), f->offset);
    }
    // A closed box has 8 - 12 + 6 = 2 by Euler's formula, and each edge must join two different
    // faces.
    ASSERT_EQ(edgeCount(*b), 12);
    for (Edge* e = b->edges; e != b->edgesEnd; ++e) {
        EXPECT_NE(e->left, nullptr);
        EXPECT_NE(e->right, nullptr);
        EXPECT_NE(e->left, e->right);
    }
}

// volume6 is signed. The other boxes pass a negative second half-extent because that sign gives
// positive volume and mass.
TEST_F(BodyTest, PositiveSecondArgumentTurnsTheBoxInsideOut) {
    Body* b = createBox(1, 2, 3, 0, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(b->volume6, -288.0f);
}

TEST_F(BodyTest, FixedBodyIgnoresImpulses) {
    Body* b = createBox(1, -1, 1, 0, 3, 0, 0, 1);
    // Set before makeFixed, which keeps the stored velocities; the impulses below must leave them
    // as they are too.
    b->velocity = Vec3{1, 2, 3};
    b->angularVelocity = Vec3{0.1f, 0.2f, 0.3f};
    makeFixed(*b);
    EXPECT_EQ(b->invMass, 0.0f);
    EXPECT_EQ(b->invInertia, 0.0f);
    EXPECT_EQ(b->mass, 1e36f);
    applyImpulseAt(*b, Vec3{1, 4, 0}, Vec3{5, 5, 5});
    applyAngularImpulse(*b, Vec3{5, 5, 5});
    EXPECT_EQ(b->velocity.x, 1.0f);
    EXPECT_EQ(b->angularVelocity.z, 0.3f);
    // A fixed body's points count as still, even though its stored velocity is (1, 2, 3).
    Vec3 pv = pointVelocity(*b, Vec3{1, 4, 0});
    EXPECT_EQ(lengthSquared(pv), 0.0f);
    Mat3 m = effectiveMassMatrix(*b, Vec3{1, 4, 0}, Vec3{1, 4, 0});
    for (float e : m.m) EXPECT_EQ(e, 0.0f);
}

TEST_F(BodyTest, ScaleMassAndRefinish) {
    Body* b = createBox(1, -1, 1, 0, 0, 0, 0, 1);
    float inertia = b->inertia;
    scaleMass(*b, 3);
    EXPECT_FLOAT_EQ(b->mass, 144.0f);
    EXPECT_FLOAT_EQ(b->massScale, 3.0f);
    EXPECT_FLOAT_EQ(b->inertia, 3 * inertia);
    EXPECT_FLOAT_EQ(b->invMass, 1.0f / 144.0f);
    EXPECT_FLOAT_EQ(b->invInertia, 1.0f / (3 * inertia));
    // Finishing works from the geometry again, so the factor 3 is dropped and the mass returns
    // from 144 to 6 · 8 = 48.
    finishBody(*b);
    EXPECT_EQ(b->massScale, 1.0f);
    EXPECT_FLOAT_EQ(b->mass, 48.0f);
}

// An impulse through the centre only pushes; off centre it also turns, with
// the stored angular velocity such that a point moves with v + r × w.
TEST_F(BodyTest, ImpulseOffCentreTurnsTheRightWay) {
    Body* b = createBox(1, -1, 1, 0, 0, 0, 0, 1);
    Vec3 p{1, 0, 0};
    Vec3 before = pointVelocity(*b, p);
    applyImpulseAt(*b, p, Vec3{0, 1, 0});
    Vec3 after = pointVelocity(*b, p);
    // Mass 48 and inertia 48 · 0.48 = 23.04 make the point rise by 1/48 + 1/23.04, about 0.064,
    // against 0.021 for the centre.
    Vec3 predicted = impulseResponse(*b, p, Vec3{0, 1, 0}, p);
    EXPECT_NEAR(after.y - before.y, predicted.y, 1e-7);
    // Pushing up at +x turns the body so that the point rises faster than
    // the centre does.
    EXPECT_GT(after.y, b->velocity.y);
    EXPECT_NEAR(b->velocity.y, 1.0f / 48.0f, 1e-7);
}

TEST_F(BodyTest, CreateBoxRefusesWhenFull) {
    for (int i = 0; i < maxBodies; ++i) ASSERT_NE(createBox(1, -1, 1, 0, 0, 0, 0, 1), nullptr);
    // A full world answers with null and leaves the count alone, so callers that may hit the limit
    // have to check the result.
    EXPECT_EQ(createBox(1, -1, 1, 0, 0, 0, 0, 1), nullptr);
    EXPECT_EQ(world.bodyCount, maxBodies);
    clearBodies();
    EXPECT_EQ(world.bodyCount, 0);
    EXPECT_EQ(world.bodies[0].vertices, nullptr);
}
