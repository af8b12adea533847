// The sweep must propose exactly the pairs of the plain all-pairs loop, in
// its order, whatever the world: clusters and spread-out bodies, huge and
// tiny spheres, spheres that only touch, removed, fixed and asleep bodies,
// positions that are not numbers, and bodies moving, appearing and
// vanishing between steps, by leaps or by the small steps that let the
// last sweep's near pairs stand.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "physics/broad_phase.h"
#include "physics_fixture.h"

using BroadPhaseTest = PhysicsTest;

namespace {

std::vector<BodyPair> allPairs() {
    std::vector<BodyPair> pairs;
    for (int i = 0; i < world.bodyCount; ++i) {
        const Body& a = world.bodies[i];
        if (a.removed) continue;
        for (int j = 0; j < i; ++j) {
            const Body& b = world.bodies[j];
            if (b.removed || (a.fixed && b.fixed)) continue;
            if (spheresOverlap(a, b)) pairs.push_back(BodyPair{static_cast<int16_t>(i), static_cast<int16_t>(j), -1});
        }
    }
    return pairs;
}

std::vector<BodyPair> swept() {
    static BodyPair pairs[maxBodyPairs];
    int n = sweepPairs(pairs);
    return std::vector<BodyPair>(pairs, pairs + n);
}

float coordinate(std::mt19937& gen, float spread) {
    std::uniform_real_distribution<float> u(-spread, spread);
    return u(gen);
}

// At the reach of the other sphere in some direction (along x, where the
// sweep's intervals are tightest, or anywhere), give or take a few units
// in the last place: rounding decides.
void placeAtReach(std::mt19937& gen, Body& b, const Body& p, bool alongX) {
    Vec3 d{coordinate(gen, 1), coordinate(gen, 1), coordinate(gen, 1)};
    if (alongX) d = Vec3{d.x < 0 ? -1.0f : 1.0f, 0.0f, 0.0f};
    double len = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    double reach = double(p.radius) + b.radius;
    float step = std::nextafter(1.0f, 2.0f) - 1.0f;
    double k = reach / len * (1.0 + step * (static_cast<int>(gen() % 9) - 4));
    b.position = Vec3{static_cast<float>(p.position.x + d.x * k), static_cast<float>(p.position.y + d.y * k),
                      static_cast<float>(p.position.z + d.z * k)};
}

// Positions and radii drawn so that many spheres overlap, some only just.
void scatter(std::mt19937& gen, int count) {
    const float spreads[] = {3.0f, 40.0f, 400.0f};
    float spread = spreads[gen() % 3];
    for (int i = 0; i < count; ++i) {
        Body* b = i < world.bodyCount ? &world.bodies[i] : createBox(1, -1, 1, 0, 0, 0, 0, 1);
        b->position = Vec3{coordinate(gen, spread), coordinate(gen, spread * 0.3f), coordinate(gen, spread)};
        int kind = static_cast<int>(gen() % 40);
        b->radius = std::fabs(coordinate(gen, spread * 0.1f));
        if (kind == 0) b->radius = 1e-20f;
        if (kind == 1) b->radius = 300.0f;
        if (kind == 2 && i > 0) {
            // Touching the previous sphere exactly along x: not a pair.
            const Body& p = world.bodies[i - 1];
            b->radius = 1.0f;
            b->position = Vec3{p.position.x + p.radius + 1.0f, p.position.y, p.position.z};
        }
        if (kind == 3 && i > 0) b->position = world.bodies[i - 1].position;
        if (kind >= 6 && kind < 16 && i > 0) placeAtReach(gen, *b, world.bodies[i - 1], kind < 11);
        if (kind == 4) b->position.x = std::numeric_limits<float>::quiet_NaN();
        if (kind == 5) b->radius = std::numeric_limits<float>::infinity();
        b->fixed = gen() % 4 == 0;
        b->asleep = gen() % 5 == 0;
        b->removed = gen() % 10 == 0;
    }
}

void expectSamePairs(const std::vector<BodyPair>& want, const std::vector<BodyPair>& got) {
    ASSERT_EQ(want.size(), got.size());
    for (size_t k = 0; k < want.size(); ++k) {
        ASSERT_EQ(want[k].later, got[k].later) << "pair " << k;
        ASSERT_EQ(want[k].earlier, got[k].earlier) << "pair " << k;
    }
}

}  // namespace

TEST_F(BroadPhaseTest, SweepGivesTheAllPairsLoopsPairsInItsOrder) {
    std::mt19937 gen(512);
    const int sizes[] = {0, 1, 2, 30, 87, 200, maxBodies};
    int saved = std::fegetround();
    for (int mode : {FE_DOWNWARD, FE_TONEAREST}) {
        std::fesetround(mode);
        for (int size : sizes) {
            SCOPED_TRACE(size);
            resetWorld();
            // Several steps over one world: bodies move, so the kept order
            // is stale, and some are removed or revived.
            for (int step = 0; step < 4; ++step) {
                scatter(gen, size);
                expectSamePairs(allPairs(), swept());
            }
        }
    }
    std::fesetround(saved);
}

// A heap that creeps: each body drifts its own way, some by millionths a
// step and some by hundredths, so that pairs come within reach and leave
// it at every moment between two sweeps; some sit at a neighbour's reach
// and cross it to and fro by a unit in the last place; now and then one
// leaps.
TEST_F(BroadPhaseTest, PairsStayExactWhileBodiesCreep) {
    std::mt19937 gen(77);
    const float speeds[] = {1e-6f, 0.004f, 0.008f, 0.008f};
    int saved = std::fegetround();
    for (int mode : {FE_DOWNWARD, FE_TONEAREST}) {
        std::fesetround(mode);
        resetWorld();
        Vec3 drift[300];
        for (int i = 0; i < 300; ++i) {
            Body* b = createBox(1, -1, 1, coordinate(gen, 9), coordinate(gen, 4), coordinate(gen, 9), 0, 1);
            b->radius = 0.5f + std::fabs(coordinate(gen, 1.0f));
            b->fixed = i % 50 == 0;
            if (i % 7 == 1) placeAtReach(gen, *b, world.bodies[i - 1], i % 2 == 0);
            float speed = speeds[gen() % 4];
            drift[i] = Vec3{coordinate(gen, speed), coordinate(gen, speed), coordinate(gen, speed)};
        }
        for (int step = 0; step < 80; ++step) {
            SCOPED_TRACE(step);
            for (int i = 0; i < world.bodyCount; ++i) {
                Body& b = world.bodies[i];
                if (b.fixed) continue;
                if (i % 7 == 1) {
                    float& x = gen() % 2 ? b.position.x : b.position.y;
                    x = std::nextafter(x, gen() % 2 ? 1e9f : -1e9f);
                } else {
                    b.position = add(b.position, drift[i]);
                }
            }
            if (step % 20 == 19) world.bodies[gen() % world.bodyCount].position.y += 3.0f;
            expectSamePairs(allPairs(), swept());
        }
    }
    std::fesetround(saved);
}

TEST_F(BroadPhaseTest, AWorldBuiltAfreshIsNotConfusedByTheLastOne) {
    std::mt19937 gen(3);
    scatter(gen, 300);
    swept();
    clearBodies();
    scatter(gen, 40);
    expectSamePairs(allPairs(), swept());
    EXPECT_FALSE(allPairs().empty());
}
