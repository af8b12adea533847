/*
 * Checks which action bits decide returns for wrestler 0 and which of them filterBits lets
 * through. The tests set the global phase and frame counters first, then pass the fixture's one
 * bout view, relying on later changes to those globals being seen by the call. decide also writes
 * to the wrestler: it moves aggression up or down, so the outcome of one call can carry into the
 * next.
 */
#include "figure_fixture.h"
#include "wrestler/behaviour.h"

class DecideTest : public FigureTest {
protected:
    // Opponent pelvis `ahead` units in front of wrestler 0 (which faces +z).
    void placeOpponentAhead(float ahead) {
        for (Wrestler* w : {&w0(), &w1()}) {
            for (Body* b : w->parts) b->velocity = Vec3{0, 0, 0};
        }
        // Only the pelvis moves; the opponent's other parts stay where the fixture built them.
        Vec3 p = w0().parts[partPelvis]->position;
        w1().parts[partPelvis]->position = add(p, Vec3{0.0f, 0.0f, ahead});
    }
};

TEST_F(DecideTest, BeforeTheBoutFistsGoDownWhenReadyAndDuringTheFeint) {
    w0().readyTime = 450;
    w0().feintTime = 320;
    GameState = BoutPhase::Ceremony;
    // Both limits are exclusive: the bit is due on frames 321 to 327 and from 451 on, and is then
    // the only one set.
    for (int frame = 300; frame < 470; ++frame) {
        boutFrames = frame;
        int bits = decide(w0(), w1(), bout);
        bool expect8 = frame > 450 || (frame > 320 && frame < 328);
        if (expect8) {
            EXPECT_EQ(bits, bitFistsDown) << frame;
        } else {
            EXPECT_EQ(bits & bitFistsDown, 0) << frame;
        }
    }
    // Frame 460 is already past readyTime, so only the change of phase can clear the bit.
    GameState = BoutPhase::Fighting;
    boutFrames = 460;
    EXPECT_EQ(decide(w0(), w1(), bout) & bitFistsDown, 0);
}

TEST_F(DecideTest, WalksTowardAnOpponentAheadOnlyAfterItsApproachDelay) {
    GameState = BoutPhase::Fighting;
    boutStartFrame = 1000;
    w0().approachDelay = 40;
    placeOpponentAhead(20.0f);
    // 1040 - 1000 equals the delay of 40 and is still too early; 41 is enough.
    boutFrames = 1040;
    EXPECT_EQ(decide(w0(), w1(), bout), 0);
    boutFrames = 1041;
    EXPECT_EQ(decide(w0(), w1(), bout), bitWalk);
    // Behind it: no walking.
    placeOpponentAhead(-20.0f);
    EXPECT_EQ(decide(w0(), w1(), bout), 0);
    // Itself as the opponent: nothing ahead.
    EXPECT_EQ(decide(w0(), w0(), bout) & bitWalk, 0);
}

TEST_F(DecideTest, CloseOpponentDrawsAPushOrAThrust) {
    struct Case {
        int aggression;
        int prefersThrust;
        int oppArm;
        float ahead;
        int bits;
    };
    const Case cases[] = {
        {0, 0, 0, 4.0f, bitPush},             // calm and close: push, stop walking
        {0, 1, 0, 4.0f, bitThrust},           // a thruster never pushes
        {11, 0, 0, 4.0f, bitThrust},          // aggressive: thrust
        {0, 0, 0, 6.0f, bitWalk},             // out of reach while calm
        {0, 0, 2, 6.0f, bitThrust},           // reach 8 when the opponent acts: thrust
    };
    GameState = BoutPhase::Fighting;
    boutStartFrame = 0;
    boutFrames = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aggression << " " << c.ahead);
        placeOpponentAhead(c.ahead);
        // Set again for each case, because the previous decide call changed it.
        w0().aggression = c.aggression;
        w0().prefersThrust = c.prefersThrust;
        w1().armAction = c.oppArm;
        int bits = decide(w0(), w1(), bout);
        EXPECT_EQ(bits, c.bits);
        bool attacked = (c.bits & (bitPush | bitThrust)) != 0;
        // An attack adds 8, as in 11 to 19; otherwise aggression drops by 1 but stops at 0.
        EXPECT_EQ(w0().aggression, attacked ? c.aggression + 8 : (c.aggression > 0 ? c.aggression - 1 : 0));
    }
}

TEST_F(DecideTest, FilteringKeepsOnlyWhatTheCeremonyAndStateAllow) {
    struct Case {
        int ceremony, state, in, out;
    };
    // Bits are filtered one by one: in the fourth row 8 | 4 goes in and only 8 comes out.
    const Case cases[] = {
        {0, 1, 4 | 16, 4 | 16}, {3, 1, 32, 32},  {5, 1, 4, 4},   {4, 0, 8 | 4, 8},
        {2, 0, 8 | 16, 8},      {6, 1, 4, 0},    {1, 0, 32, 0},  {0, 2, 8 | 4, 0},
    };
    for (const Case& c : cases) {
        w0().ceremony = static_cast<Ceremony>(c.ceremony);
        GameState = static_cast<BoutPhase>(c.state);
        EXPECT_EQ(filterBits(w0(), c.in, bout), c.out) << c.ceremony << " " << c.state;
    }
}
