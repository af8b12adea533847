/*
 * Lays out repeatable physics scenes in the global world for the benchmarks to step. Each layout
 * empties the world, adds the fixed ground and then the moving bodies, an order that callers rely
 * on because they find the mound and the first figure by index. Layouts with figures end in
 * buildJointLinks, once both figures' joints are in place. settleScene then steps whichever scene
 * is laid out.
 */
#include "bout_scene.h"

#include "physics/fracture.h"
#include "physics/ranmar.h"
#include "shell/game_state.h"

// Puts looseBodyLimit back to debrisLimit, so the higher limit of layOutBoxHeap does not carry
// over into the next scene. Frame numbers restart as well: the first settling step is frame 1.
void resetBenchWorld() {
    reserveScratchBodies();
    looseBodyLimit = debrisLimit;
    clearBodies();
    for (Joint& j : world.joints) j = Joint{};
    world.jointCount = 0;
    boutFrames = 0;
}

namespace {

Body* fixedBox(float hx, float hy, float hz, float x, float y, float z) {
    Body* b = createBox(hx, -hy, hz, x, y, z, 0, 0.0625f);
    makeFixed(*b);
    return b;
}

// Floor, sloped mound, four rows of edge pieces and the tilted straw ring:
// 57 fixed boxes laid out like the default ring.
constexpr int ringBodies = 57;
// The count is 1 floor + 1 mound + 4 x 6 edge pieces + 31 straw pieces = 57. firstFigureBody
// returns it as an index, so a box added or dropped here must change ringBodies too, and the mound
// must stay second to match ringMoundBody.
void buildRing() {
    fixedBox(180, 3, 180, 0, -4, 0);
    Body* mound = createBox(31, -3, 31, 0, 2, 0, 0, 0.0625f);
    // Only the lower vertices move, from 31 to about 35.8 along z, so two sides slope outwards and
    // the top face keeps its size. Reframing and finishing come after the vertices have changed.
    for (Vertex* v = mound->vertices; v != mound->verticesEnd; ++v)
        if (v->position.y < 0) v->position.z *= 1.1548387f;
    reframeBody(*mound, 1);
    finishBody(*mound);
    makeFixed(*mound);
    for (int s = 0; s < 4; ++s) {
        float a = static_cast<float>(s) * 1.5707964f;
        for (int j = 0; j < 6; ++j) {
            Body* b = createBox(8, -4, 0.5f, (static_cast<float>(j) - 2.5f) * 18, 3, 27, 0, 0.0625f);
            // Orientation and position take the same quarter turns about world y, which carries
            // the row at z = 27 to each side of the square.
            rotateRowsByVector(b->orientation, Vec3{0, a, 0});
            rotateByVector(b->position, Vec3{0, a, 0});
            makeFixed(*b);
            b->breakImpulse = 40;
        }
    }
    for (int k = 0; k < 31; ++k) {
        // 31 steps of 0.2026834 make one full turn, so the straw pieces close the circle.
        float a = static_cast<float>(k) * 0.2026834f;
        Body* b = createBox(2.6f, -0.2f, 0.45f, 0, 5, 27, 0, 0.125f);
        rotateRowsByVector(b->orientation, Vec3{0, a, 0});
        rotateByVector(b->position, Vec3{0, a, 0});
        rotateRowsX(b->orientation, -0.7853982f);
        makeFixed(*b);
    }
}

struct Part {
    Vec3 half, centre;
};

struct Link {
    int a, b;
    Vec3 point;
    bool hinge;
};

// A 15-box figure standing with its feet at y = 0, in its own frame.
constexpr Part figureParts[benchFigureParts] = {
    {{0.9f, 0.5f, 0.6f}, {0, 5.5f, 0}},      {{1.0f, 1.2f, 0.6f}, {0, 7.2f, 0}},
    {{0.5f, 0.6f, 0.5f}, {0, 9.0f, 0}},      {{0.35f, 1.2f, 0.35f}, {0.5f, 3.9f, 0}},
    {{0.3f, 1.2f, 0.3f}, {0.5f, 1.5f, 0}},   {{0.35f, 0.15f, 0.6f}, {0.5f, 0.15f, 0.2f}},
    {{0.35f, 1.2f, 0.35f}, {-0.5f, 3.9f, 0}}, {{0.3f, 1.2f, 0.3f}, {-0.5f, 1.5f, 0}},
    {{0.35f, 0.15f, 0.6f}, {-0.5f, 0.15f, 0.2f}}, {{0.3f, 1.0f, 0.3f}, {1.35f, 7.8f, 0}},
    {{0.25f, 0.9f, 0.25f}, {1.35f, 5.9f, 0}}, {{0.3f, 0.3f, 0.3f}, {1.35f, 4.7f, 0}},
    {{0.3f, 1.0f, 0.3f}, {-1.35f, 7.8f, 0}}, {{0.25f, 0.9f, 0.25f}, {-1.35f, 5.9f, 0}},
    {{0.3f, 0.3f, 0.3f}, {-1.35f, 4.7f, 0}},
};
constexpr Link figureLinks[benchFigureLinks] = {
    {0, 1, {0, 6.0f, 0}, false},      {1, 2, {0, 8.4f, 0}, false},      {0, 3, {0.5f, 5.1f, 0}, false},
    {3, 4, {0.5f, 2.7f, 0}, true},    {4, 5, {0.5f, 0.3f, 0}, false},   {0, 6, {-0.5f, 5.1f, 0}, false},
    {6, 7, {-0.5f, 2.7f, 0}, true},   {7, 8, {-0.5f, 0.3f, 0}, false},  {1, 9, {1.35f, 8.8f, 0}, false},
    {9, 10, {1.35f, 6.8f, 0}, true},  {10, 11, {1.35f, 5.0f, 0}, false}, {1, 12, {-1.35f, 8.8f, 0}, false},
    {12, 13, {-1.35f, 6.8f, 0}, true}, {13, 14, {-1.35f, 5.0f, 0}, false},
};

// Lays a figure down: its frame turned by zTurn about world z, then yTurn
// about world y, its origin at base.
void addFigure(Vec3 base, float zTurn, float yTurn) {
    Mat3 frame = identity();
    rotateColumnsZ(frame, zTurn);
    rotateColumnsY(frame, yTurn);
    Body* parts[15];
    for (int i = 0; i < 15; ++i) {
        const Part& p = figureParts[i];
        // The frame's rows are the body axes in world terms, so its transpose takes a part's
        // centre from the figure's frame to the world.
        Vec3 at = add(base, transposeTimes(frame, p.centre));
        parts[i] = createBox(p.half.x, -p.half.y, p.half.z, at, 2, 0.125f);
        parts[i]->orientation = frame;
        parts[i]->solverPasses = 40;
        scaleMass(*parts[i], 2);
    }
    for (const Link& l : figureLinks) {
        Joint& j = world.joints[world.jointCount++];
        j = Joint{};
        j.body0 = parts[l.a];
        j.body1 = parts[l.b];
        // All parts share the figure's frame, so an anchor is a plain difference. For the link of
        // parts 3 and 4 at height 2.7, the centres at 3.9 and 1.5 give anchors at y = -1.2 and
        // +1.2.
        j.anchor0 = sub(l.point, figureParts[l.a].centre);
        j.anchor1 = sub(l.point, figureParts[l.b].centre);
        j.axis0 = j.axis1 = Vec3{0, 1, 0};
        j.twist0 = j.twist1 = Vec3{1, 0, 0};
        j.swingLimit = 0.5f;
        j.twistLimit = 0.3f;
        j.hingeSpring = l.hinge ? 1.0f : 0.0f;
    }
}

void addDebris(int count) {
    // Draws come from a local generator, not from arenaRandom. Their order shapes the scene: an
    // extra draw changes the boxes after it.
    Ranmar r;
    for (int i = 0; i < count; ++i) {
        float h = 0.3f + 0.5f * r.next();
        float x = 36 * r.next() - 18, z = 36 * r.next() - 18;
        Body* b = createBox(h, -h, 0.8f * h, x, 6 + 4 * r.next(), z, 0, 0.125f);
        rotateColumnsY(b->orientation, r.next());
    }
}

}  // namespace

void layOutHeap(int debris) {
    resetBenchWorld();
    seedArenaRandom();
    buildRing();
    addFigure(Vec3{-6, 6.8f, 0}, 1.5707964f, 0);
    addFigure(Vec3{0, 10, -5}, 1.5707964f, 1.5707964f);
    addDebris(debris);
    buildJointLinks();
}

void layOutFiguresApart() {
    resetBenchWorld();
    seedArenaRandom();
    buildRing();
    // The mound's top is at 2 + 3 = 5, so the feet start right on it.
    addFigure(Vec3{-8, 5, 0}, 0, 0);
    addFigure(Vec3{8, 5, 0}, 0, 3.1415927f);
    buildJointLinks();
}

void layOutBoxHeap(int boxes) {
    resetBenchWorld();
    // Must follow resetBenchWorld, which sets the lower limit.
    looseBodyLimit = maxBodies;
    arenaRandom.seed(1434, 6431);
    fixedBox(100, 10, 100, 0, -20, 0);
    Ranmar r;
    constexpr int side = 7;  // boxes per row and per column of a layer
    constexpr float spacing = 2.2f;
    for (int i = 0; i < boxes; ++i) {
        // Fills a layer of 49 before starting the next: box 99 is in layer 2, row 0, column 1.
        int layer = i / (side * side), row = i / side % side, column = i % side;
        float h = 0.5f + 0.4f * r.next();
        float x = (static_cast<float>(column) - 3) * spacing + 0.3f * r.next();
        float z = (static_cast<float>(row) - 3) * spacing + 0.3f * r.next();
        Body* b = createBox(h, -h * (0.6f + 0.4f * r.next()), h, x, -8.8f + static_cast<float>(layer) * spacing, z, 0, 0.125f);
        rotateColumnsY(b->orientation, 6.2831855f * r.next());
        rotateColumnsX(b->orientation, 0.3f * r.next());
    }
}

void settleScene() {
    for (int i = 0; i < settleSteps; ++i) {
        ++boutFrames;
        stepWorld(boutFrames);
    }
}

int firstFigureBody() { return ringBodies; }
