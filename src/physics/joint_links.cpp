/*
 * Links every joint into the lists of both its bodies, taking two consecutive pool entries per
 * joint. All heads are cleared first, so a rebuild starts from empty lists.
 */
#include "physics/world.h"

void buildJointLinks() {
    for (int i = 0; i < world.bodyCount; ++i) world.bodies[i].jointLinks = nullptr;
    JointLink* link = world.jointLinkPool;
    for (int i = 0; i < world.jointCount; ++i) {
        Joint& j = world.joints[i];
        j.limitFlags = 0;
        j.swingImpulse = 0.0f;
        j.twistImpulse = 0.0f;
        j.invK = Mat3{};
        j.swingAxis = Vec3{0, 0, 0};
        j.twistAxis = Vec3{0, 0, 0};
        *link = JointLink{j.body0->jointLinks, &j, j.body1};
        // Added at the head, so a body's list runs from its last joint to its first.
        j.body0->jointLinks = link++;
        *link = JointLink{j.body1->jointLinks, &j, j.body0};
        j.body1->jointLinks = link++;
    }
}
