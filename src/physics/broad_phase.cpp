#include "physics/world.h"

namespace {

// At least one of the pair must be awake and free to move.
bool qualifies(const Body& a, const Body& b) {
    if (b.removed) return false;
    if (!a.fixed && !a.asleep) return true;
    return !b.asleep && !b.fixed;
}

bool spheresOverlap(const Body& a, const Body& b) {
    float reach = a.radius + b.radius;
    return lengthSquared(sub(a.position, b.position)) < reach * reach;
}

}  // namespace

void findContacts(int step) {
    world.contactCount = 0;
    world.pushCount = 0;
    for (int i = 0; i < world.bodyCount; ++i) {
        Body& a = world.bodies[i];
        if (a.removed) continue;
        for (int j = 0; j < i; ++j) {
            Body& b = world.bodies[j];
            if (qualifies(a, b) && spheresOverlap(a, b)) collidePair(a, b, step);
        }
    }
}
