/*
 * Solves one step's contacts and joints. Rows are set up first, iterated on the packed velocity
 * copies, and the results stored to the bodies before impacts and pushes are applied.
 */
#include "physics/contact_solver.h"
#include "physics/impacts.h"
#include "physics/impulse.h"
#include "physics/joint_solver.h"
#include "physics/solver_bodies.h"
#include "physics/world.h"

namespace {

constexpr int solverIterations = 40;

bool jointActive(const Joint& j) { return !j.body0->removed && !j.body1->removed; }

void applyPushes() {
    for (int i = 0; i < world.pushCount; ++i) {
        Push& p = world.pushes[i];
        applyImpulseAt(*p.a, p.point, p.impulse);
        applyImpulseAt(*p.b, p.point, negate(p.impulse));
    }
}

}  // namespace

// A fixed number of iterations, no convergence test. Contacts of ordinary
// bodies drop out after their few passes; jointed figures use all 40.
void solve(int step, const StepCalls& calls) {
    findContacts(step);
    // Must come before the set-up calls: loadSolverBodies copies only bodies registered after
    // this.
    beginSolverBodies();
    beginJoints();
    for (int i = 0; i < world.jointCount; ++i)
        if (jointActive(world.joints[i])) setUpJoint(world.joints[i]);
    orderJoints();
    setUpContacts();
    loadSolverBodies();
    for (int k = 0; k < solverIterations; ++k) {
        solveContacts(k);
        solveJoints();
        if (calls.afterSolverPass) {
            // The hook works on the bodies, not the packed copies; without the reload, the next
            // store would overwrite any velocity it changed.
            storeSolverBodies();
            calls.afterSolverPass();
            loadSolverBodies();
        }
    }
    storeSolverBodies();
    finishContacts(solverIterations);
    finishJoints();
    processImpacts(calls.sounds);
    applyPushes();
}
