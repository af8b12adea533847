#pragma once
// A world with a floor and two freshly built wrestlers facing each other,
// for tests of the controller's pieces.
#include <cstring>

#include <gtest/gtest.h>

#include "physics/body.h"
#include "physics/joint.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "shell/bout.h"
#include "shell/bout_step.h"
#include "shell/game_state.h"
#include "wrestler/body_plan.h"
#include "wrestler/control_frame.h"
#include "wrestler/control_step.h"
#include "wrestler/muscles.h"
#include "wrestler/wrestler.h"

class FigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearBodies();
        std::memset(world.joints, 0, sizeof world.joints);
        world.jointCount = 0;
        Body* floor = createBox(180.0f, -3.0f, 180.0f, 0.0f, -4.0f, 0.0f, 1, 0.03125f);
        makeFixed(*floor);
        sessionRandom.seed(100, 200);
        buildWrestler(wrestlers[0], Vec3{0.0f, 5.0f, -15.0f}, 0.0f, 2);
        buildWrestler(wrestlers[1], Vec3{0.0f, 5.0f, 15.0f}, 3.14159274f, 3);
        wrestlerCount = 2;
        wrestlers[0].opponent = &wrestlers[1];
        wrestlers[1].opponent = &wrestlers[0];
        buildJointLinks();
        musclesNewStep();
        GameState = BoutPhase::Ceremony;
        boutFrames = 0;
        boutStartFrame = 0;
        afterBoutCount = 0;
        score[0] = score[1] = 0;
        lastWinner = 0;
        gameOver = 0;
    }

    void TearDown() override {
        wrestlerCount = 0;
        clearBodies();
    }

    // The bout values of the game flow, as every control step sees them.
    BoutView bout = boutView();

    // A control frame as the step has it after sensing, with the posture
    // inputs at their start values.
    ControlFrame frameFor(Wrestler& w) {
        ControlFrame k{};
        k.bout = &bout;
        k.self = &w;
        k.opp = w.opponent ? w.opponent : &w;
        senseFigure(k);
        resetPostureInputs(k);
        return k;
    }

    Wrestler& w0() { return wrestlers[0]; }
    Wrestler& w1() { return wrestlers[1]; }
};
