/*
 * Keeps the list of bodies in use this step, copies their velocities to and from packed records,
 * and sorts solver rows by dependency depth. Bodies must be registered through useSolverBody
 * before loading, storing or ordering, since all three walk that list.
 */
#include "physics/solver_bodies.h"

SolverBody solverBodies[maxBodies];

namespace {

int usedBodies[maxBodies];
int usedCount;
bool inUse[maxBodies];
int depth[maxBodies];  // of the body's last row so far, while ordering

}  // namespace

void beginSolverBodies() {
    // Clears only the flags set last step, so the cost follows the bodies used, not maxBodies.
    for (int i = 0; i < usedCount; ++i) inUse[usedBodies[i]] = false;
    usedCount = 0;
}

int useSolverBody(const Body& body) {
    // The index is a pointer difference, so body must be an element of world.bodies, not a scratch
    // body.
    int i = static_cast<int>(&body - world.bodies);
    if (!inUse[i]) {
        inUse[i] = true;
        usedBodies[usedCount++] = i;
    }
    return i;
}

void loadSolverBodies() {
    for (int k = 0; k < usedCount; ++k) {
        int i = usedBodies[k];
        const Body& b = world.bodies[i];
        SolverBody& s = solverBodies[i];
        s.angularVelocity = pack(b.angularVelocity);
        s.velocity = pack(b.velocity);
        s.invMass = splat(b.invMass);
        s.invInertia = splat(b.invInertia);
    }
}

// Masses are not copied back, as only velocities change.
void storeSolverBodies() {
    for (int k = 0; k < usedCount; ++k) {
        int i = usedBodies[k];
        Body& b = world.bodies[i];
        b.angularVelocity = unpack(solverBodies[i].angularVelocity);
        b.velocity = unpack(solverBodies[i].velocity);
    }
}

void orderRows(const RowBodies* rows, int count, int* order) {
    for (int k = 0; k < usedCount; ++k) depth[usedBodies[k]] = 0;
    // Depth of each row, kept in order[] until the counting sort below.
    int deepest = 0;
    for (int i = 0; i < count; ++i) {
        const RowBodies& r = rows[i];
        // A row lies one deeper than the deepest earlier row sharing a moving body: rows AB, BC,
        // DE get depths 1, 2, 1.
        int d = 0;
        if (r.movesA && depth[r.a] > d) d = depth[r.a];
        if (r.movesB && depth[r.b] > d) d = depth[r.b];
        d += 1;
        if (r.movesA) depth[r.a] = d;
        if (r.movesB) depth[r.b] = d;
        order[i] = d;
        if (d > deepest) deepest = d;
    }
    // Rows of one depth keep their original order among themselves.
    static int start[maxContacts + 2];
    for (int d = 0; d <= deepest + 1; ++d) start[d] = 0;
    for (int i = 0; i < count; ++i) start[order[i]] += 1;
    int sum = 0;
    // Turns counts into first positions: depths 1, 2, 1 give starts 0 and 2, hence order 0, 2, 1.
    for (int d = 1; d <= deepest; ++d) {
        int n = start[d];
        start[d] = sum;
        sum += n;
    }
    // Copied out because the last loop overwrites order while still reading depths.
    static int depthOf[maxContacts];
    for (int i = 0; i < count; ++i) depthOf[i] = order[i];
    for (int i = 0; i < count; ++i) order[start[depthOf[i]]++] = i;
}
