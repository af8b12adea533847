#pragma once
// One articulated figure: fifteen boxes and fourteen joints of the physics
// world, the joint targets the muscles pull toward, and the controller's
// state. A bout has exactly two, and their array order decides who scores.
#include "physics/vec3.h"
#include "platform/debug_assert.h"

struct Body;
struct Joint;

constexpr int wrestlerPartCount = 15;
constexpr int wrestlerJointCount = 14;
constexpr int maxWrestlers = 2;

// Part indices. The order foot, shin, thigh per leg matters to the bout rules.
enum WrestlerPart {
    partPelvis = 0,
    partChest = 1,
    partHead = 2,
    partRightFoot = 3,
    partRightShin = 4,
    partRightThigh = 5,
    partLeftFoot = 6,
    partLeftShin = 7,
    partLeftThigh = 8,
    partRightUpperArm = 9,
    partRightForearm = 10,
    partRightHand = 11,
    partLeftUpperArm = 12,
    partLeftForearm = 13,
    partLeftHand = 14,
};

enum WrestlerJoint {
    jointWaist = 0,
    jointNeck = 1,
    jointRightHip = 2,
    jointRightKnee = 3,
    jointRightAnkle = 4,
    jointLeftHip = 5,
    jointLeftKnee = 6,
    jointLeftAnkle = 7,
    jointRightShoulder = 8,
    jointRightElbow = 9,
    jointRightWrist = 10,
    jointLeftShoulder = 11,
    jointLeftElbow = 12,
    jointLeftWrist = 13,
};

// The ritual around a bout, in the order a bout passes through it. The
// states from AfterBout on follow a decided bout; a knock-down before the
// bout's end leaves the earlier ones for Free.
enum class Ceremony {
    Free = 0,       // fighting, or nothing to perform
    Squat = 1,
    Crouch = 2,     // the fists come down; the bout starts from here
    Rise = 3,
    Wait = 4,       // a new bout's first state
    AfterBout = 5,  // standing quietly after the bout
    Bow = 6,
    Sway = 7,
    Nod = 8,        // at the loser's fall
};

// The wanted relative orientation of one joint's two bodies.
struct JointTarget {
    Vec3 swingTarget;  // where axis0 (fixed in body0) should point, in body1 coordinates
    Vec3 twistTarget;  // where twist0 should point, in body1 coordinates
    float strength;    // largest angular-velocity correction per solver pass; 0 = limp
};

struct Wrestler {
    Body* parts[wrestlerPartCount];
    Joint* joints[wrestlerJointCount];
    float thighLength;
    float shinLength;
    Vec3 footTarget[2];  // right, left; pelvis frame
    int stepFoot;        // 0 right, 1 left
    int stepTimer;
    int gait;
    float stepHeight;
    Vec3 stepVector;     // pelvis frame, over the whole step
    Vec3 centreOfMass;
    float gestureArm;
    float pitch;
    float pitchRate;
    float pitchTrim;
    float roll;
    float weight;        // share of the weight on the right sole
    float standHeight;
    Vec3 drive;          // world frame, horizontal
    float kneeBend;
    float recoveryPhase;
    float prevForwardError;
    int rollSide;
    float balanceRamp;
    float turn;
    Vec3 balanceError;
    int armAction;       // 0 idle, 1 push, 2 thrust, 3 held for the crouch
    int armTimer;
    int thrustArm;
    int armCooldown;
    Ceremony ceremony;
    int ceremonyTimer;
    float readiness;
    JointTarget pose[wrestlerJointCount];
    JointTarget restPose[wrestlerJointCount];
    Wrestler* opponent;
    int aggression;
    int readyTime;
    int feintTime;
    int stillFrames;
    int prefersThrust;
    int approachDelay;
};

// Gait values.
enum {
    gaitStanding = 0,
    gaitLimp = 3,
    gaitUnload = 8,
    gaitSwing = 9,
    gaitLying = 12,
    gaitRolling = 13,
    gaitSwimming = 14,
};

// The bout's figures; wrestlerCount is 0 until the first bout is placed.
extern Wrestler wrestlers[maxWrestlers];
extern int wrestlerCount;

// Far below any arena: a figure whose pelvis sinks under it swims.
constexpr float waterLevel = -2000.0f;

inline int wrestlerIndex(const Wrestler* w) {
    KV_ASSERT(w >= wrestlers && w < wrestlers + maxWrestlers);
    return static_cast<int>(w - wrestlers);
}
