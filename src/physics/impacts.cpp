#include "physics/impacts.h"

#include "physics/fracture.h"
#include "physics/impulse.h"
#include "physics/world.h"

namespace {

constexpr float soundThreshold = 0.3f;
constexpr float giveBack = 0.25f;

float lengthOf(Vec3 v) { return static_cast<float>(std::sqrt(static_cast<double>(lengthSquared(v)))); }

// Heavier bodies sound lower: pitch (volume6 / pitchVolume)^-1/4.
void impactSound(Body& x, float s, EffectSink sounds) {
    if (x.mass * 0.04f < s && x.impactSound != EffectSound::None && x.peakImpact * 3.0f < s) {
        float pitch = static_cast<float>(std::exp(std::log(static_cast<double>(x.volume6 / x.pitchVolume)) * -0.25));
        if (sounds) sounds(static_cast<int>(x.impactSound), pitch, s * x.impactGain, 0);
    }
    if (s > x.peakImpact) x.peakImpact = s;
}

// A shattering body hands back a quarter of the impulse, so the hit does
// not also fling the pieces; the group's last contact keeps its share.
void giveBackImpulse(const Contact* group, int count) {
    for (int k = 0; k + 1 < count; ++k) {
        const Contact& c = group[k];
        applyImpulseAt(*c.bodyA, c.point, scale(c.impulse, giveBack));
        applyImpulseAt(*c.bodyB, c.point, scale(c.impulse, -giveBack));
    }
}

void processGroup(const Contact* group, int count, EffectSink sounds) {
    ImpactRecord& r = world.impactRecords[world.impactCount];
    r.count = count;
    float s = 0.0f;
    Vec3 sumPoints{0, 0, 0};
    for (int k = 0; k < count; ++k) {
        r.impulses[k] = group[k].impulse;
        s += lengthOf(group[k].impulse);
        addTo(sumPoints, group[k].point);
    }
    Vec3 mean = scale(sumPoints, 1.0f / static_cast<float>(count));
    Body& a = *group[0].bodyA;
    Body& b = *group[0].bodyB;
    // Only a new touch sounds; a resting pair pushing hard stays silent.
    if (s > soundThreshold && !group[0].persisted) {
        impactSound(a, s, sounds);
        impactSound(b, s, sounds);
    }
    bool gaveBack = false;
    if (s > a.breakImpulse) {
        giveBackImpulse(group, count);
        gaveBack = true;
        shatterBody(a, mean, sounds);
    }
    if (s > b.breakImpulse) {
        if (!gaveBack) giveBackImpulse(group, count);
        shatterBody(b, mean, sounds);
    }
    r.other = &b;
    r.next = a.impacts;
    a.impacts = &r;
    world.impactCount += 1;
}

}  // namespace

// Groups are runs of consecutive contacts of one pair, at most 16 long.
void processImpacts(EffectSink sounds) {
    for (int i = 0; i < world.bodyCount; ++i) world.bodies[i].impacts = nullptr;
    world.impactCount = 0;
    int i = 0;
    while (i < world.contactCount && world.impactCount < maxImpactRecords) {
        const Contact* first = &world.contacts[i];
        int count = 1;
        while (count < maxImpactImpulses && i + count < world.contactCount && first[count].bodyA == first->bodyA &&
               first[count].bodyB == first->bodyB)
            count += 1;
        processGroup(first, count, sounds);
        i += count;
    }
}
