// The same bout scenes stepped by Bullet, so one run of the benchmark
// program puts the two engines side by side. Each of our bodies becomes a
// Bullet body with our mass and scalar inertia, fixed bodies static, limit
// joints cone-twist constraints and hinges hinge constraints; the solver
// takes 40 iterations with split impulse at our step of 1/120 s. The ring's
// mound, whose sides slope outwards, is a box of its top face's size: the
// figures touch only that face, and a box is Bullet's fastest shape for
// the same contacts. The box heaps of mods take the 3 iterations our loose
// boxes get, and there Bullet may put resting bodies to sleep, as ours do.
#ifdef KELVANTO_HAVE_BULLET

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bout_scene.h"

namespace {

constexpr double stepSeconds = 1.0 / 120.0;
constexpr int bulletIterations = 40;
constexpr int heapIterations = 3;
// Bullet multiplies the two bodies' coefficients: 0.9 for every pair, as ours.
const float bodyFriction = std::sqrt(0.9f);
// Our figures and the ring are within a few hundred units of the origin;
// a tolerance of this size still catches any axis or sign mix-up.
constexpr float matchTolerance = 1e-4f;

btVector3 toBullet(Vec3 v) { return btVector3(v.x, v.y, v.z); }

// Our rows are the body axes in world terms; Bullet's basis maps body to
// world, so its columns are our rows.
btMatrix3x3 basisOf(const Mat3& m) { return btMatrix3x3(m.m[0], m.m[3], m.m[6], m.m[1], m.m[4], m.m[7], m.m[2], m.m[5], m.m[8]); }

Vec3 toWorld(const Body& b, Vec3 local) { return add(transposeTimes(b.orientation, local), b.position); }

// An axis-aligned box in body coordinates has every vertex at ±half.
bool isBox(const Body& b, Vec3* half) {
    if (vertexCount(b) != 8 || faceCount(b) != 6) return false;
    Vec3 h = b.vertices[0].position;
    h = Vec3{std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
    for (const Vertex* v = b.vertices; v != b.verticesEnd; ++v)
        if (std::fabs(v->position.x) != h.x || std::fabs(v->position.y) != h.y || std::fabs(v->position.z) != h.z) return false;
    *half = h;
    return true;
}

// A frame whose first axis is `first` and second `second`, as the
// constraint's frame basis.
btTransform jointFrame(Vec3 origin, Vec3 first, Vec3 second) {
    btVector3 x = toBullet(first).normalized(), y = toBullet(second).normalized();
    btVector3 z = x.cross(y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, toBullet(origin));
}

struct BulletScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;  // by our body index
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    // Each joint's two frames as built, for the check against ours.
    std::vector<btTransform> framesA, framesB;

    ~BulletScene() {
        for (auto& c : constraints) world.removeConstraint(c.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

// The half-extents of the box with the body's top face, centred on its
// origin: the top face's x and z extents, and its height as half the height.
Vec3 topFaceBox(const Body& b) {
    Vec3 half{0, 0, 0};
    for (const Vertex* v = b.vertices; v != b.verticesEnd; ++v) half.y = std::fmax(half.y, v->position.y);
    for (const Vertex* v = b.vertices; v != b.verticesEnd; ++v) {
        if (v->position.y != half.y) continue;
        half.x = std::fmax(half.x, std::fabs(v->position.x));
        half.z = std::fmax(half.z, std::fabs(v->position.z));
    }
    return half;
}

void addBody(BulletScene& s, const Body& b, bool sleeps) {
    Vec3 half;
    std::unique_ptr<btCollisionShape> shape;
    if (&b == &world.bodies[ringMoundBody] && b.fixed && !isBox(b, &half)) {
        shape = std::make_unique<btBoxShape>(toBullet(topFaceBox(b)));
    } else if (isBox(b, &half)) {
        shape = std::make_unique<btBoxShape>(toBullet(half));
    } else {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vertex* v = b.vertices; v != b.verticesEnd; ++v) hull->addPoint(toBullet(v->position), false);
        hull->recalcLocalAabb();
        shape = std::move(hull);
    }
    float mass = b.fixed ? 0.0f : b.mass;
    btVector3 inertia = b.fixed ? btVector3(0, 0, 0) : btVector3(b.inertia, b.inertia, b.inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = btTransform(basisOf(b.orientation), toBullet(b.position));
    info.m_friction = bodyFriction;
    info.m_restitution = 0.0f;
    auto body = std::make_unique<btRigidBody>(info);
    if (!sleeps) body->setActivationState(DISABLE_DEACTIVATION);
    s.world.addRigidBody(body.get());
    s.shapes.push_back(std::move(shape));
    s.bodies.push_back(std::move(body));
}

int indexOf(const Body* b) { return static_cast<int>(b - world.bodies); }

// Limit joints swing about axis0 and twist about twist0's turn around it;
// a hinge turns about twist0 only, within the same swing angle.
void addJoint(BulletScene& s, const Joint& j) {
    btRigidBody& a = *s.bodies[indexOf(j.body0)];
    btRigidBody& b = *s.bodies[indexOf(j.body1)];
    float swing = std::asin(std::sqrt(j.swingLimit));
    std::unique_ptr<btTypedConstraint> c;
    btTransform fa, fb;
    if (j.hingeSpring != 0.0f) {
        fa = jointFrame(j.anchor0, j.axis0, cross(j.twist0, j.axis0));
        fb = jointFrame(j.anchor1, j.axis1, cross(j.twist1, j.axis1));
        // The hinge turns about the frame's third axis: twist0.
        auto hinge = std::make_unique<btHingeConstraint>(a, b, fa, fb);
        hinge->setLimit(-swing, swing);
        c = std::move(hinge);
    } else {
        fa = jointFrame(j.anchor0, j.axis0, j.twist0);
        fb = jointFrame(j.anchor1, j.axis1, j.twist1);
        auto cone = std::make_unique<btConeTwistConstraint>(a, b, fa, fb);
        cone->setLimit(swing, swing, std::asin(std::sqrt(j.twistLimit)));
        c = std::move(cone);
    }
    s.world.addConstraint(c.get(), true);  // jointed pairs do not collide
    s.constraints.push_back(std::move(c));
    s.framesA.push_back(fa);
    s.framesB.push_back(fb);
}

bool near(btVector3 got, Vec3 want) { return got.distance(toBullet(want)) <= matchTolerance * (1.0f + toBullet(want).length()); }

bool near(float got, float want) { return std::fabs(got - want) <= matchTolerance * (1.0f + std::fabs(want)); }

// Body for body: position, orientation, inverse mass and inertia, and
// each joint's anchors and axes in world terms from both ends.
std::string mismatch(const BulletScene& s) {
    char what[96];
    for (int i = 0; i < world.bodyCount; ++i) {
        const Body& b = world.bodies[i];
        const btRigidBody& r = *s.bodies[i];
        const btTransform& t = r.getCenterOfMassTransform();
        bool same = near(t.getOrigin(), b.position) && near(r.getInvMass(), b.invMass) &&
                    near(r.getInvInertiaDiagLocal().x(), b.invInertia);
        for (int k = 0; k < 3; ++k) same = same && near(t.getBasis().getColumn(k), row(b.orientation, k));
        if (!same) {
            std::snprintf(what, sizeof what, "body %d differs", i);
            return what;
        }
    }
    for (int i = 0; i < world.jointCount; ++i) {
        const Joint& j = world.joints[i];
        btTransform wa = s.bodies[indexOf(j.body0)]->getCenterOfMassTransform() * s.framesA[i];
        btTransform wb = s.bodies[indexOf(j.body1)]->getCenterOfMassTransform() * s.framesB[i];
        bool same = near(wa.getOrigin(), toWorld(*j.body0, j.anchor0)) && near(wb.getOrigin(), toWorld(*j.body1, j.anchor1)) &&
                    near(wa.getBasis().getColumn(0), transposeTimes(j.body0->orientation, j.axis0)) &&
                    near(wb.getBasis().getColumn(0), transposeTimes(j.body1->orientation, j.axis1));
        if (!same) {
            std::snprintf(what, sizeof what, "joint %d differs", i);
            return what;
        }
    }
    return {};
}

void buildFromWorld(BulletScene& s, int iterations, bool sleeps) {
    s.world.setGravity(btVector3(0, static_cast<float>(gravityStep / (stepSeconds * stepSeconds)), 0));
    btContactSolverInfo& info = s.world.getSolverInfo();
    info.m_numIterations = iterations;
    info.m_splitImpulse = 1;
    for (int i = 0; i < world.bodyCount; ++i) addBody(s, world.bodies[i], sleeps);
    for (int i = 0; i < world.jointCount; ++i) addJoint(s, world.joints[i]);
}

int contactPoints(BulletScene& s) {
    int n = 0;
    for (int i = 0; i < s.dispatcher.getNumManifolds(); ++i) n += s.dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
    return n;
}

// Moving bodies Bullet has not put to sleep.
int awakeBodies(BulletScene& s) {
    int n = 0;
    for (const auto& b : s.bodies)
        if (!b->isStaticObject() && b->isActive()) n += 1;
    return n;
}

void stepBullet(BulletScene& s) { s.world.stepSimulation(static_cast<btScalar>(stepSeconds), 1, static_cast<btScalar>(stepSeconds)); }

// Our scene is laid out first and serves as the template.
void stepInBullet(benchmark::State& state, int iterations = bulletIterations, bool sleeps = false) {
    auto scene = std::make_unique<BulletScene>();
    buildFromWorld(*scene, iterations, sleeps);
    std::string wrong = mismatch(*scene);
    if (!wrong.empty()) {
        state.SkipWithError(("the Bullet scene is not ours: " + wrong).c_str());
        return;
    }
    for (int i = 0; i < settleSteps; ++i) stepBullet(*scene);
    for (auto _ : state) stepBullet(*scene);
    state.counters["contacts"] = contactPoints(*scene);
    state.counters["bodies"] = scene->world.getNumCollisionObjects();
    state.counters["awake"] = awakeBodies(*scene);
}

void BM_BulletStepRingWithFigures(benchmark::State& state) {
    layOutHeap(0);
    stepInBullet(state);
}

void BM_BulletStepFiguresApart(benchmark::State& state) {
    layOutFiguresApart();
    stepInBullet(state);
}

void BM_BulletStepBoxHeap(benchmark::State& state) {
    layOutBoxHeap(static_cast<int>(state.range(0)));
    stepInBullet(state, heapIterations, true);
}

}  // namespace

BENCHMARK(BM_BulletStepRingWithFigures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletStepFiguresApart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletStepBoxHeap)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

#endif
