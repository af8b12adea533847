#pragma once
// Ball joints with a swing limit and either a twist limit or a hinge mode.
#include <cstdint>

#include "physics/body.h"

struct Joint {
    Body* body0;
    Body* body1;
    Vec3 anchor0;       // joint point, body0 coordinates
    Vec3 anchor1;       // joint point, body1 coordinates
    Vec3 axis0;         // swing axis, body0 coordinates
    Vec3 axis1;
    Vec3 twist0;        // twist reference axis, body0 coordinates
    Vec3 twist1;
    float hingeSpring;  // 0: swing and twist limits; otherwise hinge mode
    float swingLimit;   // allowed lengthSquared(cross(axis0, axis1)) in world terms
    float twistLimit;   // the same for the twist axes
    uint8_t ownerTag;   // the wrestlers' own mark; the physics ignores it
    Mat3 invK;          // inverse effective mass of the joint point, per step
    Vec3 swingAxis;     // world axis of the active swing limit
    Vec3 twistAxis;     // world axis of the active twist limit or hinge
    float swingImpulse; // accumulated, kept between steps
    float twistImpulse;
    int32_t limitFlags; // bit 0 swing, bit 1 twist, bit 2 hinge (this step)
};

constexpr int jointSwingActive = 1;
constexpr int jointTwistActive = 2;
constexpr int jointHingeActive = 4;

struct JointLink {
    JointLink* next;
    Joint* joint;
    Body* other;  // the body at the joint's other end
};

// Rebuilds every body's link list from the joint array and zeroes the
// joints' solver state. Run after the last body and joint of an arena exist.
void buildJointLinks();
