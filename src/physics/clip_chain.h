#pragma once
// The intersection of two bodies: A clipped by every face plane of B,
// deepest first.
#include "physics/body.h"

// The intersection in one of the scratch bodies (or A itself when B has no
// faces), with its mass properties, or nullptr when it is empty. A
// remembered chain gives only the vertices and the mass properties, which
// are all a collision reads. slot names the pair's memo (see
// pair_memo.h), -1 for none: the chain the memo learnt is replayed when it
// still holds, and learnt afresh when it does not. Either way the result
// is bit for bit that of clipping plane by plane.
Body* intersectBodies(Body& a, Body& b, int slot);
