// A mod heap of four hundred loose boxes (tests/arena/mods/box_heap.kvd):
// the world's arrays hold every contact and push it makes, so no box
// sinks into the ground. Culling is raised so that the whole heap stays.
#include <cfenv>
#include <fstream>
#include <sstream>

#include "script_fixture.h"

using BoxHeapTest = ScriptTest;

namespace {

std::string heapScript() {
    std::ifstream in(std::string(KELVANTO_SOURCE_DIR) + "/tests/arena/mods/box_heap.kvd");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr float groundTop = -10.0f;

}  // namespace

TEST_F(BoxHeapTest, FourHundredBoxesKeepEveryContactAndStayOnTheGround) {
    std::string text = heapScript();
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(buildScriptWorld(text.c_str()));
    ASSERT_EQ(world.bodyCount, 401);
    int saved = std::fegetround();
    std::fesetround(FE_DOWNWARD);
    looseBodyLimit = maxBodies;
    int mostContacts = 0;
    for (int step = 1; step <= 600; ++step) {
        stepWorld(step);
        if (world.contactCount > mostContacts) mostContacts = world.contactCount;
    }
    looseBodyLimit = debrisLimit;
    std::fesetround(saved);
    EXPECT_EQ(world.droppedContacts, 0);
    EXPECT_EQ(world.droppedPushes, 0);
    // The heap is dense: far more contacts than the ring ever makes.
    EXPECT_GT(mostContacts, 2048);
    for (int i = 1; i < world.bodyCount; ++i) {
        const Body& b = world.bodies[i];
        ASSERT_FALSE(b.removed) << "box " << i;
        EXPECT_GT(b.position.y, groundTop) << "box " << i;
    }
}
