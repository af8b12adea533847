#include "physics/clip.h"
#include "physics/debug_log.h"
#include "physics/fracture.h"
#include "physics/ranmar.h"
#include "physics/world.h"

namespace {

// Seeds are drawn until they fall inside the body. A body so thin that no
// draw lands in it would otherwise spin here for ever; after this many
// draws it is left whole.
constexpr int maxSeedDraws = 100000;
constexpr float seedSpread = 0.3f;
constexpr float fragmentSpread = 1.01f;  // fragments start a little apart
constexpr float fragmentBreakFactor = 3.0f;

struct Seeds {
    Vec3 p[fragmentCount];
};

bool drawSeeds(const Body& body, Vec3 local, Seeds& seeds) {
    int accepted = 0;
    for (int draw = 0; accepted < fragmentCount; ++draw) {
        if (draw == maxSeedDraws) return false;
        float r1 = arenaRandom.next();
        float r2 = arenaRandom.next();
        float r3 = arenaRandom.next();
        Vec3 u{2.0f * r3 - 1.0f, 2.0f * r2 - 1.0f, 2.0f * r1 - 1.0f};
        Vec3 q = add(scale(scale(u, seedSpread), body.radius), local);
        if (insideBody(body, q)) seeds.p[accepted++] = q;
    }
    return true;
}

// The Voronoi cell of seed a: clipped by the bisector plane towards every
// other seed, through the scratch bodies, the last clip into the slot.
void clipCell(Body& parent, const Seeds& seeds, int a, Body& slot) {
    Body* source = &parent;
    Body* scratch = &world.scratchA;
    int last = a == fragmentCount - 1 ? fragmentCount - 2 : fragmentCount - 1;
    for (int i = 0; i < fragmentCount; ++i) {
        if (i == a) continue;
        Vec3 n = sub(seeds.p[a], seeds.p[i]);
        float d = dot(n, scale(add(seeds.p[a], seeds.p[i]), 0.5f));
        Body* destination = i == last ? &slot : scratch;
        clipBody(*destination, *source, n, d);
        source = destination;
        scratch = scratch == &world.scratchA ? &world.scratchB : &world.scratchA;
    }
}

// Returns the fragment's centroid in the parent's coordinates.
Vec3 finishFragment(Body& f, const Body& parent) {
    f.material = parent.material;
    f.textureScale = parent.textureScale;
    finishBody(f);
    reframeBody(f, -1);
    Vec3 c = f.centroid;
    f.position = add(parent.position, transposeTimes(parent.orientation, scale(c, fragmentSpread)));
    finishBody(f);
    scaleMass(f, parent.massScale);
    f.velocity = parent.velocity;
    f.angularVelocity = parent.angularVelocity;
    f.orientation = parent.orientation;
    f.impacts = nullptr;
    f.textureOffset = add(parent.textureOffset, c);
    f.impactSound = parent.impactSound;
    f.impactGain = parent.impactGain;
    if (worldStepped == 1) f.breakImpulse = fragmentBreakFactor * parent.breakImpulse;
    return c;
}

int nearestSeed(const Seeds& seeds, Vec3 p) {
    int best = 0;
    float bestDistance = lengthSquared(sub(p, seeds.p[0]));
    for (int i = 1; i < fragmentCount; ++i) {
        float d = lengthSquared(sub(p, seeds.p[i]));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Each joint end on the parent moves to the fragment holding its anchor.
void inheritJoints(const Body& parent, const Seeds& seeds, int a, Body& f, Vec3 c) {
    for (int i = 0; i < world.jointCount; ++i) {
        Joint& j = world.joints[i];
        if (j.body0 == &parent && nearestSeed(seeds, j.anchor0) == a) {
            j.body0 = &f;
            subFrom(j.anchor0, c);
        }
        if (j.body1 == &parent && nearestSeed(seeds, j.anchor1) == a) {
            j.body1 = &f;
            subFrom(j.anchor1, c);
        }
    }
}

}  // namespace

float largestRestingFaceArea() { return 2.0f / (6.0f * penaltyFactor); }

// A face's normal is twice its area long.
float largestFaceArea(const Body& body) {
    float largest = 0.0f;
    for (const Face* f = body.faces; f != body.facesEnd; ++f) {
        float area = 0.5f * static_cast<float>(std::sqrt(static_cast<double>(lengthSquared(f->normal))));
        if (area > largest) largest = area;
    }
    return largest;
}

bool shatterBody(Body& body, Vec3 impactPoint, EffectSink sounds) {
    if (body.removed || world.bodyCount > maxBodies - shatterFreeSlots) return false;
    if (largestFaceArea(body) > largestRestingFaceArea()) return false;
    Vec3 local = timesVector(body.orientation, sub(impactPoint, body.position));
    float pitch = static_cast<float>(std::exp(std::log(static_cast<double>(body.volume6 * 0.007142857f)) * -0.25));
    if (sounds) sounds(static_cast<int>(EffectSound::Shatter), pitch, 0.25f, 0);
    Seeds seeds;
    if (!drawSeeds(body, local, seeds)) return false;
    for (int a = 0; a < fragmentCount; ++a) {
        Body& f = world.bodies[world.bodyCount];
        releaseBodyLists(f);
        f = Body{};
        reserveBodyLists(f, fragmentVertexRoom, fragmentCornerRoom, fragmentFaceRoom);
        clipCell(body, seeds, a, f);
        if (isEmpty(f)) {
            logLine("halott", 0);
            continue;
        }
        Vec3 c = finishFragment(f, body);
        inheritJoints(body, seeds, a, f, c);
        world.bodyCount += 1;
    }
    body.removed = 1;
    return true;
}
