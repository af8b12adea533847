/*
 * Builds a wrestler as jointed boxes from constant tables of parts, joints and build groups.
 * buildWrestler clears the figure, draws its personality, places the pelvis, then takes the groups
 * in order: it creates a group's bodies, fills its joints and lets each joint pull its outer body
 * onto one already placed. Bodies and joints belong to the shared physics world, and the wrestler
 * keeps pointers to them. The finished stance is recorded last as joint targets, so it must follow
 * the final alignment.
 */
#include "wrestler/body_plan.h"

#include <cstring>

#include "physics/body.h"
#include "physics/joint.h"
#include "physics/mat3.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "platform/debug_assert.h"
#include "wrestler/wrestler.h"

namespace {

struct PartPlan {
    Vec3 half;
    float massFactor;
    EffectSound sound;
    float gain;
};

// Half extents, density, impact sound and gain per part index.
const PartPlan partPlans[wrestlerPartCount] = {
    {{2.8f, 2.2f, 2.0f}, 1.0f, EffectSound::Figure, 0.01f},   // pelvis
    {{2.7f, 2.2f, 1.5f}, 1.0f, EffectSound::Figure, 0.01f},   // chest
    {{1.2f, 1.5f, 1.2f}, 1.0f, EffectSound::None, 0.0f},      // head
    {{1.2f, 0.7f, 2.0f}, 3.0f, EffectSound::Foot, 0.002f},    // right foot
    {{1.0f, 2.3f, 1.0f}, 1.7f, EffectSound::Figure, 0.005f},  // right shin
    {{1.2f, 3.0f, 1.2f}, 1.0f, EffectSound::Figure, 0.005f},  // right thigh
    {{1.2f, 0.7f, 2.0f}, 3.0f, EffectSound::Foot, 0.002f},    // left foot
    {{1.0f, 2.3f, 1.0f}, 1.7f, EffectSound::Figure, 0.005f},  // left shin
    {{1.2f, 3.0f, 1.2f}, 1.0f, EffectSound::Figure, 0.005f},  // left thigh
    {{1.9f, 0.8f, 1.1f}, 1.0f, EffectSound::Figure, 0.005f},  // right upper arm
    {{1.9f, 0.7f, 0.8f}, 1.5f, EffectSound::Figure, 0.005f},  // right forearm
    {{1.4f, 0.3f, 1.1f}, 2.0f, EffectSound::Figure, 0.005f},  // right hand
    {{1.9f, 0.8f, 1.1f}, 1.0f, EffectSound::Figure, 0.005f},  // left upper arm
    {{1.9f, 0.7f, 0.8f}, 1.5f, EffectSound::Figure, 0.005f},  // left forearm
    {{1.4f, 0.3f, 1.1f}, 2.0f, EffectSound::Figure, 0.005f},  // left hand
};

// body0 and body1 index the wrestler's parts, and the anchors, axes and twists are given in the
// frame of the body with the same digit. A vector whose normalise flag is false is copied at the
// length written in the table.
struct JointPlan {
    int body0, body1;
    Vec3 anchor0, anchor1, axis0, axis1, twist0, twist1;
    bool normaliseAxis1, normaliseTwist1, normaliseAxis0, normaliseTwist0;
    // For example, a limit of 0.25 is sine 0.5, or 30 degrees, and 0.49 is sine 0.7, about 44
    // degrees.
    float hingeSpring, swingLimit, twistLimit;
    int ownerTag;
    // Must be body0 or body1 of the same entry, and the other body must already be in place when
    // the joint is aligned.
    int moved;  // the part construction moves onto the other
};

// The limits are squared sines of the allowed angles.
const JointPlan jointPlans[wrestlerJointCount] = {
    {0, 1, {0, 2.4f, 0}, {0, -2.2f, 0}, {0, -1, 0}, {0, -1, 0}, {1, 0, 0}, {1, 0, 0},
     false, false, false, false, 0, 0.09f, 0.16f, 1, partChest},
    {1, 2, {0, 2.7f, 0}, {0, -1.5f, 0}, {0, -1, 0}, {0, -1, 0}, {1, 0, 0}, {1, 0, 0},
     false, false, false, false, 0, 0.49f, 0.81f, 0, partHead},
    {5, 0, {0, 2.2f, 0}, {1.5f, -2.0f, 0}, {0, -1, 0}, {0.8f, -1, 0.1f}, {1, 0, 0}, {1, 0, -0.6f},
     true, true, false, false, 0, 0.64f, 0.36f, 0, partRightThigh},
    {4, 5, {0, 2.3f, 0}, {0, -2.5f, 0}, {0, -1, 0}, {0, -0.2f, -1}, {1, 0, 0}, {1, 0, 0},
     true, false, false, false, 1, 0.9604f, 0.25f, 0, partRightShin},
    {3, 4, {0, 1, -1}, {0, -1.8f, 0}, {0, -1, 0}, {0, -1, 0}, {1, 0, 0}, {1, 0, 0},
     false, false, false, false, 0, 0.49f, 0.25f, 0, partRightFoot},
    {8, 0, {0, 2.2f, 0}, {-1.5f, -2.0f, 0}, {0, -1, 0}, {-0.8f, -1, 0.1f}, {-1, 0, 0}, {-1, 0, -0.6f},
     true, true, false, false, 0, 0.64f, 0.36f, 0, partLeftThigh},
    {7, 8, {0, 2.3f, 0}, {0, -2.5f, 0}, {0, -1, 0}, {0, -0.2f, -1}, {-1, 0, 0}, {-1, 0, 0},
     true, false, false, false, 1, 0.9604f, 0.25f, 0, partLeftShin},
    {6, 7, {0, 1, -1}, {0, -1.8f, 0}, {0, -1, 0}, {0, -1, 0}, {-1, 0, 0}, {-1, 0, 0},
     false, false, false, false, 0, 0.49f, 0.25f, 0, partLeftFoot},
    // The shoulder's axis1 is kept unnormalised, slightly longer than 1.
    {9, 1, {-1.5f, 0, 0}, {3.2f, 2.0f, 0.1f}, {1, 0, 0}, {1, 0, 0.2f}, {0.5f, 1, 0}, {0, 1, 0},
     false, false, false, true, 0, 0.9604f, 0.49f, 0, partRightUpperArm},
    {9, 10, {1.5f, 0, -0.3f}, {-1.8f, 0, 0}, {0.6f, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0},
     false, false, true, false, 1, 0.7569f, 0.25f, 0, partRightForearm},
    {10, 11, {1.5f, 0, 0.1f}, {-1.1f, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0},
     false, false, false, false, 0, 0.25f, 0.64f, 0, partRightHand},
    {12, 1, {1.5f, 0, 0}, {-3.2f, 2.0f, 0.1f}, {-1, 0, 0}, {-1, 0, 0.2f}, {-0.5f, 1, 0}, {0, 1, 0},
     false, false, false, true, 0, 0.9604f, 0.49f, 0, partLeftUpperArm},
    {12, 13, {-1.5f, 0, -0.3f}, {1.8f, 0, 0}, {-0.6f, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {0, 1, 0},
     false, false, true, false, 1, 0.7569f, 0.25f, 0, partLeftForearm},
    {13, 14, {-1.5f, 0, 0.1f}, {1.1f, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 1, 0},
     false, false, false, false, 0, 0.25f, 0.64f, 0, partLeftHand},
};

// Creation order: each group's bodies, then the joints that hang them on
// the figure, so the chain is placed outward from the pelvis.
struct BuildGroup {
    // Both ends of each range are inclusive.
    int firstPart, lastPart, firstJoint, lastJoint;
};
// The pelvis, part 0, has no group because buildPelvis makes it first. Within a leg the bodies are
// created foot first, but the joints run hip, knee, ankle, so the thigh is placed before the shin
// and the shin before the foot.
const BuildGroup buildGroups[] = {
    {1, 1, 0, 0},     // chest, waist
    {2, 2, 1, 1},     // head, neck
    {3, 5, 2, 4},     // right foot, shin, thigh; hip, knee, ankle
    {6, 8, 5, 7},     // left leg
    {9, 11, 8, 10},   // right arm
    {12, 14, 11, 13}, // left arm
};

// For every part but the pelvis, `at` is provisional: alignJointBodies overwrites the position.
Body* createPart(int index, Vec3 at, int material) {
    const PartPlan& p = partPlans[index];
    Body* b = createBox(p.half.x, -p.half.y, p.half.z, at.x, at.y, at.z, material, 0.125f);
    b->solverPasses = 40;
    return b;
}

void finishPart(Body* b, int index) {
    const PartPlan& p = partPlans[index];
    if (p.massFactor != 1.0f) scaleMass(*b, p.massFactor);
    b->impactSound = p.sound;
    b->impactGain = p.gain;
    if (index == partRightFoot || index == partLeftFoot) {
        // Halved inertia lets the feet settle flat on the ground quickly.
        b->pitchVolume = 400.0f;
        // Inertia and its inverse change by reciprocal factors so that they still match. This
        // comes after scaleMass, so the halving applies on top of the scaled mass.
        b->inertia *= 0.5f;
        b->invInertia *= 2.0f;
    }
}

Vec3 maybeNormalised(Vec3 v, bool on) { return on ? normalized(v) : v; }

// Takes the next free slot of the world's joint array. Both bodies must already be in w.parts,
// since their pointers are copied here.
Joint& fillJoint(Wrestler& w, int index) {
    const JointPlan& s = jointPlans[index];
    // Each arena build empties the joints, and a bout has two figures.
    KV_ASSERT(world.jointCount < maxJoints);
    Joint& j = world.joints[world.jointCount++];
    // A slot may be reused after the joints were emptied, so old contents are cleared before the
    // fields are set.
    std::memset(&j, 0, sizeof j);
    j.body0 = w.parts[s.body0];
    j.body1 = w.parts[s.body1];
    j.anchor0 = s.anchor0;
    j.anchor1 = s.anchor1;
    j.axis0 = maybeNormalised(s.axis0, s.normaliseAxis0);
    j.axis1 = maybeNormalised(s.axis1, s.normaliseAxis1);
    j.twist0 = maybeNormalised(s.twist0, s.normaliseTwist0);
    j.twist1 = maybeNormalised(s.twist1, s.normaliseTwist1);
    j.hingeSpring = s.hingeSpring;
    j.swingLimit = s.swingLimit;
    j.twistLimit = s.twistLimit;
    j.ownerTag = static_cast<unsigned char>(s.ownerTag);
    w.joints[index] = &j;
    return j;
}

// Each call takes five numbers from the shared session generator, in this order. Adding, dropping
// or reordering a draw changes every later result of the same sequence. A draw of 0.5 gives a
// readyTime or feintTime of 450 and an approachDelay of 90.
void drawPersonality(Wrestler& w) {
    float r1 = sessionRandom.next();
    w.readyTime = static_cast<int>((r1 + 1.0f) * 300.0f);
    float r2 = sessionRandom.next();
    w.feintTime = static_cast<int>((r2 + 1.0f) * 300.0f);
    float r3 = sessionRandom.next();
    w.approachDelay = static_cast<int>(r3 * 180.0f);
    sessionRandom.next();  // drawn and not used
    float r5 = sessionRandom.next();
    w.prefersThrust = r5 < 0.3f ? 1 : 0;
}

void buildPelvis(Wrestler& w, Vec3 p, float yaw, int material) {
    // By the leg anchors the foot centre hangs 4.2 + 4.8 + 2.8 = 11.8 below the pelvis centre and
    // the sole 0.7 lower, so an upright figure starts with its soles 1.3 above p.
    Body* pelvis = createPart(partPelvis, add(p, Vec3{0.0f, 13.8f, 0.0f}), material);
    // Turned before any other part is attached: alignJointBodies copies orientations outward, so
    // this yaw turns the whole figure.
    rotateRowsY(pelvis->orientation, yaw);
    addTo(pelvis->velocity, timesVector(pelvis->orientation, Vec3{0.0f, 0.0f, 0.1f}));
    finishPart(pelvis, partPelvis);
    w.parts[partPelvis] = pelvis;
}

}  // namespace

// Gives `moved` the other body's orientation, then shifts it until both anchors meet at one world
// point. At the waist, anchors 2.4 and -2.2 put the chest centre 4.6 above the pelvis centre. Any
// pointer other than body1 is treated as body0.
void alignJointBodies(Joint& joint, Body* moved) {
    bool movesBody1 = moved == joint.body1;
    Body* fixedOne = movesBody1 ? joint.body0 : joint.body1;
    Vec3 fixedAnchor = movesBody1 ? joint.anchor0 : joint.anchor1;
    Vec3 movedAnchor = movesBody1 ? joint.anchor1 : joint.anchor0;
    // Set before the position, which uses the new orientation to turn the moved anchor into world
    // space.
    moved->orientation = fixedOne->orientation;
    Vec3 q = add(fixedOne->position, transposeTimes(fixedOne->orientation, fixedAnchor));
    moved->position = sub(q, transposeTimes(moved->orientation, movedAnchor));
}

// Stores body0's axis and twist as seen from body1, going through world space. Straight after
// construction all parts share one orientation, so the targets equal axis0 and twist0 apart from
// rounding. Other target fields, such as strength, are left alone.
void captureJointPose(const Wrestler& w, JointTarget* targets) {
    for (int j = 0; j < wrestlerJointCount; ++j) {
        const Joint& joint = *w.joints[j];
        const Mat3& o0 = joint.body0->orientation;
        const Mat3& o1 = joint.body1->orientation;
        targets[j].swingTarget = timesVector(o1, transposeTimes(o0, joint.axis0));
        targets[j].twistTarget = timesVector(o1, transposeTimes(o0, joint.twist0));
    }
}

void buildWrestler(Wrestler& w, Vec3 position, float yaw, int material) {
    // Has to come first, as it would wipe the personality drawn next. It also drops any old body
    // and joint pointers without releasing what they point to.
    std::memset(&w, 0, sizeof w);
    drawPersonality(w);
    buildPelvis(w, position, yaw, material);
    for (const BuildGroup& g : buildGroups) {
        for (int i = g.firstPart; i <= g.lastPart; ++i) {
            w.parts[i] = createPart(i, position, material);
            finishPart(w.parts[i], i);
        }
        // Runs only after all bodies of the group exist, because the knee and ankle joints link
        // two bodies of the same group.
        for (int j = g.firstJoint; j <= g.lastJoint; ++j) {
            Joint& joint = fillJoint(w, j);
            alignJointBodies(joint, w.parts[jointPlans[j].moved]);
        }
    }
    // Distances between a part's two anchors in jointPlans: the thigh has 2.2 + 2.5 = 4.7 and the
    // shin 2.3 + 1.8 = 4.1. Change them together with those anchors.
    w.thighLength = 4.7f;
    w.shinLength = 4.1f;
    w.footTarget[0] = Vec3{0.5f, -7.9f, 0.0f};
    w.footTarget[1] = Vec3{-0.5f, -7.9f, 0.0f};
    // Same height as the y of both foot targets above.
    w.standHeight = -7.9f;
    captureJointPose(w, w.pose);
    captureJointPose(w, w.restPose);
}
