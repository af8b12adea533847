// The sweep must propose exactly the pairs of the plain all-pairs loop, in
// its order, whatever the world: clusters and spread-out bodies, huge and
// tiny spheres, spheres that only touch, removed, fixed and asleep bodies,
// positions that are not numbers, and bodies moving, appearing and
// vanishing between steps.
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
            if (spheresOverlap(a, b)) pairs.push_back(BodyPair{static_cast<int16_t>(i), static_cast<int16_t>(j)});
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
        if (kind >= 6 && kind < 16 && i > 0) {
            // At the reach of the previous sphere in some direction, give or
            // take a few units in the last place: rounding decides.
            const Body& p = world.bodies[i - 1];
            // Along x, where the sweep's intervals are tightest, or anywhere.
            Vec3 d{coordinate(gen, 1), coordinate(gen, 1), coordinate(gen, 1)};
            if (kind < 11) d = Vec3{d.x < 0 ? -1.0f : 1.0f, 0.0f, 0.0f};
            double len = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
            double reach = double(p.radius) + b->radius;
            float step = std::nextafter(1.0f, 2.0f) - 1.0f;
            double k = reach / len * (1.0 + step * (static_cast<int>(gen() % 9) - 4));
            b->position = Vec3{static_cast<float>(p.position.x + d.x * k), static_cast<float>(p.position.y + d.y * k),
                               static_cast<float>(p.position.z + d.z * k)};
        }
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

TEST_F(BroadPhaseTest, AWorldBuiltAfreshIsNotConfusedByTheLastOne) {
    std::mt19937 gen(3);
    scatter(gen, 300);
    swept();
    clearBodies();
    scatter(gen, 40);
    expectSamePairs(allPairs(), swept());
    EXPECT_FALSE(allPairs().empty());
}
