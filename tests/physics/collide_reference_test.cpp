// Collision takes short cuts (early rejections, skipped clips, planes in
// scanned order, planes formed once at the end, normals turned in packed
// registers); each must leave the outcome bit for bit as the plain
// algorithm gives it: every plane pushed onto the heap, every plane popped
// and clipped by, every plane formed as it is cut. The plain algorithm is
// written out here and both run on random pairs of boxes, cut boxes and
// fragments, touching, overlapping, apart and just apart, turned at random
// or not at all (so that planes tie), in both rounding modes.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <random>
#include <vector>

#include "physics/clip.h"
#include "physics/clip_heap.h"
#include "physics/fracture.h"
#include "physics/pair_memo.h"
#include "physics/ranmar.h"
#include "physics_fixture.h"

class CollideReferenceTest : public PhysicsTest {
protected:
    // A fresh random body b somewhere in the box, and a random a near it.
    static void randomNearPair(std::mt19937& gen, Body** a, Body** b);
};

namespace {

struct Outcome {
    bool touched = false;
    std::vector<Contact> contacts;
    std::vector<Push> pushes;
};

// The plain algorithm's intersection of A with B, or nullptr.
Body* plainIntersection(Body& a, Body& b) {
    static ClipHeap heap;
    heap.count = 0;
    Mat3 r = transposeProduct(transpose(a.orientation), transpose(b.orientation));
    Vec3 c = timesVector(b.orientation, sub(a.position, b.position));
    for (const Face* f = b.faces; f != b.facesEnd; ++f) heapPush(heap, dot(c, f->normal) - f->offset, timesVector(r, f->normal));
    Body* current = &a;
    Body* destination = &world.scratchA;
    while (heap.count > 0) {
        float key;
        Vec3 n = heapPop(heap, &key);
        clipBody(*destination, *current, n, -key);
        if (isEmpty(*destination)) return nullptr;
        current = destination;
        destination = current == &world.scratchA ? &world.scratchB : &world.scratchA;
    }
    return current;
}

// Contacts and push as the plain algorithm makes them (no history, no
// joints: the pairs here are new and free).
Outcome plainOutcome(Body& a, Body& b) {
    Outcome o;
    if (isEmpty(a) || isEmpty(b)) return o;
    Body* inter = plainIntersection(a, b);
    if (!inter) return o;
    o.touched = true;
    massProperties(*inter);
    Vec3 n = transposeTimes(a.orientation, inter->normalSum);
    if (lengthSquared(n) < 1e-20f) return o;
    normalize(n);
    for (const Vertex* v = inter->vertices; v != inter->verticesEnd; ++v) {
        if (!v->cut) continue;
        Contact c{};
        c.point = add(transposeTimes(a.orientation, v->position), a.position);
        c.normal = negate(n);
        o.contacts.push_back(c);
    }
    if (inter->volume6 > 1e-9f) {
        Push p{};
        p.point = add(transposeTimes(a.orientation, inter->centroid), a.position);
        p.impulse = scale(scale(n, inter->volume6 / (a.invMass + b.invMass)), penaltyFactor);
        o.pushes.push_back(p);
    }
    return o;
}

// slot -1: the plain test; else the pair's memo slot.
Outcome collided(Body& a, Body& b, int slot = -1) {
    world.contactCount = 0;
    world.pushCount = 0;
    Outcome o;
    o.touched = slot < 0 ? collidePair(a, b, 1) : collideNearPair(a, b, 1, slot);
    o.contacts.assign(world.contacts, world.contacts + world.contactCount);
    o.pushes.assign(world.pushes, world.pushes + world.pushCount);
    return o;
}

bool sameBits(Vec3 p, Vec3 q) { return std::memcmp(&p, &q, sizeof p) == 0; }

void expectSameOutcome(const Outcome& want, const Outcome& got) {
    ASSERT_EQ(want.touched, got.touched);
    ASSERT_EQ(want.contacts.size(), got.contacts.size());
    for (size_t k = 0; k < want.contacts.size(); ++k) {
        EXPECT_TRUE(sameBits(want.contacts[k].point, got.contacts[k].point)) << "contact " << k;
        EXPECT_TRUE(sameBits(want.contacts[k].normal, got.contacts[k].normal)) << "contact " << k;
    }
    ASSERT_EQ(want.pushes.size(), got.pushes.size());
    for (size_t k = 0; k < want.pushes.size(); ++k) {
        EXPECT_TRUE(sameBits(want.pushes[k].point, got.pushes[k].point));
        EXPECT_TRUE(sameBits(want.pushes[k].impulse, got.pushes[k].impulse));
    }
}

float uniform(std::mt19937& gen, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); }

// A box, a cut box or a fragment of one, turned at random, by quarter
// turns (so that the planes of two bodies tie) or not at all.
Body* randomBody(std::mt19937& gen) {
    float hx = uniform(gen, 0.2f, 2), hy = uniform(gen, 0.2f, 2), hz = uniform(gen, 0.2f, 2);
    int kind = static_cast<int>(gen() % 8);
    if (kind == 0) hx = hy = hz = 1;  // a unit cube: ties everywhere
    Body* b = createBox(hx, -hy, hz, 0, 0, 0, 0, 1);
    if (kind == 1) {
        cutBody(*b, Vec3{uniform(gen, -1, 1), uniform(gen, -1, 1), uniform(gen, -1, 1)}, uniform(gen, -0.3f, 0.1f));
        refinishBox(*b);
    }
    if (kind == 2 && world.bodyCount < maxBodies - 20) {
        int before = world.bodyCount;
        if (shatterBody(*b, Vec3{uniform(gen, -0.2f, 0.2f), uniform(gen, -0.2f, 0.2f), 0}, nullptr) && world.bodyCount > before)
            b = &world.bodies[before + static_cast<int>(gen() % static_cast<unsigned>(world.bodyCount - before))];
    }
    int turn = static_cast<int>(gen() % 3);
    if (turn == 0) {
        rotateColumnsY(b->orientation, uniform(gen, 0, 6.3f));
        rotateColumnsX(b->orientation, uniform(gen, 0, 6.3f));
        rotateColumnsZ(b->orientation, uniform(gen, 0, 6.3f));
    } else if (turn == 1) {
        rotateColumnsY(b->orientation, 1.5707964f * static_cast<float>(gen() % 4));
    }
    return b;
}

// B somewhere about A: deep inside, overlapping, touching or just apart,
// along an axis (faces meet squarely) or in any direction.
void placeNear(std::mt19937& gen, Body& a, const Body& b) {
    Vec3 d{uniform(gen, -1, 1), uniform(gen, -1, 1), uniform(gen, -1, 1)};
    if (gen() % 3 == 0) d = Vec3{0, gen() % 2 ? 1.0f : -1.0f, 0};
    float reach = (a.radius + b.radius) * uniform(gen, 0.2f, 1.0f);
    if (gen() % 4 == 0) reach = static_cast<float>(static_cast<int>(reach * 4)) * 0.25f;  // round numbers tie
    a.position = add(b.position, scale(d, reach));
}

}  // namespace

void CollideReferenceTest::randomNearPair(std::mt19937& gen, Body** a, Body** b) {
    if (world.bodyCount > maxBodies - 40) resetWorld();
    seedArenaRandom();
    *b = randomBody(gen);
    (*b)->position = Vec3{uniform(gen, -5, 5), uniform(gen, -5, 5), uniform(gen, -5, 5)};
    *a = randomBody(gen);
    placeNear(gen, **a, **b);
}

TEST_F(CollideReferenceTest, ShortCutsGiveThePlainAlgorithmsContactsAndPush) {
    std::mt19937 gen(2024);
    int saved = std::fegetround();
    int touched = 0, apart = 0;
    for (int mode : {FE_DOWNWARD, FE_TONEAREST}) {
        std::fesetround(mode);
        for (int trial = 0; trial < 1500; ++trial) {
            SCOPED_TRACE(trial);
            Body *a, *b;
            randomNearPair(gen, &a, &b);
            Outcome want = plainOutcome(*a, *b);
            expectSameOutcome(want, collided(*a, *b));
            (want.touched ? touched : apart) += 1;
        }
    }
    std::fesetround(saved);
    // Both outcomes well represented, or the comparison proves little.
    EXPECT_GT(touched, 600);
    EXPECT_GT(apart, 600);
}

// A pair tested step after step remembers its chain of clips and replays
// it: creeping, the chain mostly holds; now and then a plane keeps another
// vertex, the planes change order, a body is cut or the pair comes apart.
TEST_F(CollideReferenceTest, RememberedChainsGiveThePlainAlgorithmsContactsAndPush) {
    std::mt19937 gen(4711);
    int saved = std::fegetround();
    forgetPairMemos();
    for (int mode : {FE_DOWNWARD, FE_TONEAREST}) {
        std::fesetround(mode);
        for (int trial = 0; trial < 300; ++trial) {
            SCOPED_TRACE(trial);
            Body *a, *b;
            randomNearPair(gen, &a, &b);
            int slot = trial % 40;
            for (int step = 0; step < 12; ++step) {
                SCOPED_TRACE(step);
                float creep = gen() % 4 == 0 ? 0.05f : 1e-4f;
                a->position = add(a->position, Vec3{uniform(gen, -creep, creep), uniform(gen, -creep, creep), uniform(gen, -creep, creep)});
                if (gen() % 5 == 0) rotateColumnsY(a->orientation, uniform(gen, -creep, creep));
                if (gen() % 30 == 0) {
                    cutBody(*a, Vec3{uniform(gen, -1, 1), uniform(gen, -1, 1), uniform(gen, -1, 1)}, -0.2f);
                    refinishBox(*a);
                }
                Outcome want = plainOutcome(*a, *b);
                expectSameOutcome(want, collided(*a, *b, slot));
            }
        }
        forgetPairMemos();
    }
    std::fesetround(saved);
}

// The scanned order against the heap's own: ties, signed zeros and keys
// that are not numbers included, few planes and many.
TEST(PlaneQueue, PopsAsTheHeapDoes) {
    std::mt19937 gen(9);
    const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, std::nanf(""), 0.5f};
    for (int trial = 0; trial < 3000; ++trial) {
        SCOPED_TRACE(trial);
        int count = static_cast<int>(gen() % (trial % 10 == 0 ? 40 : 12));
        static ClipHeap heap;
        static PlaneQueue queue;
        heap.count = 0;
        beginPlanes(queue);
        for (int i = 0; i < count; ++i) {
            float key = gen() % 3 == 0 ? special[gen() % (trial % 7 == 0 ? 6 : 5)] : uniform(gen, -2, 2);
            Vec3 id{static_cast<float>(i), 0, 0};
            heapPush(heap, key, id);
            pushPlane(queue, key, id);
        }
        float key;
        Vec3 n;
        for (int i = 0; i < count; ++i) {
            float heapKey;
            Vec3 want = heapPop(heap, &heapKey);
            ASSERT_TRUE(popPlane(queue, &key, &n)) << "pop " << i;
            ASSERT_EQ(want.x, n.x) << "pop " << i;
        }
        EXPECT_FALSE(popPlane(queue, &key, &n));
    }
}
