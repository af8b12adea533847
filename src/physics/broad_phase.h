#pragma once
// Candidate pairs for collision: every pair of bodies whose bounding spheres
// overlap, neither removed and not both fixed, in the order of the plain
// all-pairs loop (each body in array order against every earlier one).
// Found among the near pairs of the last sweep along x, which stand for
// several steps: the cost follows the number of nearby pairs rather than
// the square of the body count.
#include "physics/world.h"

struct BodyPair {
    int16_t later, earlier;  // body indices, later > earlier
    int32_t slot;            // the pair's place in the near list, while it stands
};

constexpr int maxBodyPairs = maxBodies * (maxBodies - 1) / 2;

// Fills pairs (room for maxBodyPairs) and returns their number.
int sweepPairs(BodyPair* pairs);

// The test the sweep must agree with, exactly as the collision loop does it.
inline bool spheresOverlap(const Body& a, const Body& b) {
    float reach = a.radius + b.radius;
    return lengthSquared(sub(a.position, b.position)) < reach * reach;
}
