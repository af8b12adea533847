/*
 * Feeds hand-made contact groups to processImpacts and checks the sounds it asks for, the records
 * it leaves on the bodies and the shattering of a breakable cube. A test fills world.contacts
 * through makeGroup, passes listen as the sound callback, then reads the sounds list and the
 * bodies. No world step runs, so the impulses are exactly the ones written here.
 */
#include <vector>

#include "physics/impacts.h"
#include "physics_fixture.h"

namespace {

struct Sound {
    int sample;
    float pitch, volume;
};
// Filled by listen, which has no object to write to. It outlives a test, so SetUp empties it.
std::vector<Sound> sounds;

void listen(int sample, float pitch, float volume, int) { sounds.push_back({sample, pitch, volume}); }

class ImpactTest : public PhysicsTest {
protected:
    void SetUp() override {
        // The override replaces the fixture's own set-up, so that has to be called by hand.
        PhysicsTest::SetUp();
        sounds.clear();
    }

    // One contact group of `count` contacts between a and b, each pushing
    // with total/count along y.
    static void makeGroup(Body* a, Body* b, float total, int count, bool persisted) {
        for (int i = 0; i < count; ++i) {
            // Appends after the contacts already there; a test that wants a fresh group sets
            // contactCount back to 0 first.
            Contact& c = world.contacts[world.contactCount++];
            // Slots are reused from case to case, so old fields are wiped before the new ones go
            // in.
            c = Contact{};
            c.bodyA = a;
            c.bodyB = b;
            c.point = add(a->position, Vec3{0.1f * i, -0.5f, 0});
            c.normal = Vec3{0, -1, 0};
            c.impulse = Vec3{0, total / count, 0};
            c.persisted = persisted;
        }
    }
};

}  // namespace

TEST_F(ImpactTest, SoundsOnlyForNewHardTouches) {
    struct Case {
        float total;
        bool persisted;
        bool sounds;
    };
    const Case cases[] = {
        {0.3f, false, false},  // at the threshold: silent
        {0.31f, false, true},
        {50.0f, true, false},  // a persisted group is always silent
        {0.2f, false, false},  // below the threshold
    };
    for (const Case& c : cases) {
        clearBodies();
        sounds.clear();
        world.contactCount = 0;
        Body* floor = createBox(10, -1, 10, 0, -1, 0, 0, 1);
        makeFixed(*floor);
        floor->impactSound = EffectSound::Nod;  // far too heavy ever to sound
        Body* cube = createBox(0.25f, -0.25f, 0.25f, 0, 0.25f, 0, 0, 1);  // mass 0.75: 0.04·mass = 0.03
        cube->impactSound = EffectSound::Foot;
        cube->impactGain = 2;
        makeGroup(cube, floor, c.total, 4, c.persisted);
        processImpacts(listen);
        // At most one sound per group: the floor, which has a sound of its own, must add none.
        ASSERT_EQ(sounds.size(), c.sounds ? 1u : 0u) << c.total << " " << c.persisted;
        if (c.sounds) {
            EXPECT_EQ(sounds[0].sample, 3);
            EXPECT_NEAR(sounds[0].volume, c.total * 2, 1e-5f);
            // The fourth root makes light bodies sound higher: 170 / 0.75 is about 226.7, which
            // gives a pitch of about 3.88.
            EXPECT_NEAR(sounds[0].pitch, std::pow(0.75 / 170.0, -0.25), 1e-4);
            EXPECT_NEAR(cube->peakImpact, c.total, 1e-6f);
        }
        // The record carries the impulses to the next step.
        ASSERT_EQ(world.impactCount, 1);
        EXPECT_EQ(cube->impacts->other, floor);
        EXPECT_EQ(cube->impacts->count, 4);
        EXPECT_EQ(floor->impacts, nullptr);
    }
}

TEST_F(ImpactTest, RecentLoudImpactMutesTheNext) {
    Body* floor = createBox(10, -1, 10, 0, -1, 0, 0, 1);
    makeFixed(*floor);
    Body* cube = createBox(0.25f, -0.25f, 0.25f, 0, 0.25f, 0, 0, 1);
    cube->impactSound = EffectSound::Foot;
    cube->peakImpact = 1;
    makeGroup(cube, floor, 2.9f, 2, false);  // not three times the recent peak
    processImpacts(listen);
    EXPECT_TRUE(sounds.empty());
    // A muted impact still raises the peak, from 1 to 2.9.
    EXPECT_NEAR(cube->peakImpact, 2.9f, 1e-6f);
    world.contactCount = 0;
    // Put back to 1, or 3.1 would have to beat three times 2.9 instead of 3.
    cube->peakImpact = 1;
    makeGroup(cube, floor, 3.1f, 2, false);
    processImpacts(listen);
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(ImpactTest, GroupsSplitAtSixteen) {
    Body* floor = createBox(10, -1, 10, 0, -1, 0, 0, 1);
    makeFixed(*floor);
    Body* cube = createBox(0.25f, -0.25f, 0.25f, 0, 0.25f, 0, 0, 1);
    // One pair of bodies throughout, so nothing but the length can split the group.
    makeGroup(cube, floor, 20.0f, 20, true);
    processImpacts(listen);
    ASSERT_EQ(world.impactCount, 2);
    // Newest record first: the four contacts after the first sixteen.
    EXPECT_EQ(cube->impacts->count, 4);
    EXPECT_EQ(cube->impacts->next->count, 16);
}

TEST_F(ImpactTest, ShattersAboveBreakImpulseOnly) {
    struct Case {
        float total;
        bool shatters;
    };
    // Both totals divide by four without rounding: 4 × 10 is exactly 40, which equals the limit
    // and does not break the cube.
    const Case cases[] = {{40.0f, false}, {41.0f, true}};
    for (const Case& c : cases) {
        clearBodies();
        sounds.clear();
        world.contactCount = 0;
        Body* floor = createBox(10, -1, 10, 0, -1, 0, 0, 1);
        makeFixed(*floor);
        Body* cube = createBox(0.5f, -0.5f, 0.5f, 0, 0.5f, 0, 0, 1);
        cube->breakImpulse = 40;
        makeGroup(cube, floor, c.total, 4, false);
        Vec3 before = cube->velocity;
        processImpacts(listen);
        EXPECT_EQ(cube->removed != 0, c.shatters) << c.total;
        // The floor and the cube make two; further bodies are the pieces.
        EXPECT_EQ(world.bodyCount > 2, c.shatters);
        // For 41 each contact carries 10.25, so 3 × 0.25 × 10.25 = 7.6875 is handed back, divided
        // by the mass.
        if (c.shatters) {
            // A quarter of all but the last contact's impulse is handed back.
            EXPECT_NEAR(cube->velocity.y - before.y, 3 * 0.25f * c.total / 4 / cube->mass, 1e-5f);
            bool shatterSound = false;
            // Searched, because neither the number nor the order of the sounds is fixed here.
            for (const Sound& s : sounds) shatterSound |= s.sample == 1 && s.volume == 0.25f;
            EXPECT_TRUE(shatterSound);
        } else {
            EXPECT_EQ(cube->velocity.y, before.y);
        }
    }
}
