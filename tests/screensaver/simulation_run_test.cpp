#include <gtest/gtest.h>

#include <cfenv>
#include <cstdio>
#include <string>

#include "audio/sound_switch.h"
#include "screensaver/simulation_run.h"
#include "shell/bout_step.h"

namespace {

void otherSink(int, float, float, int) {}

}  // namespace

// The run silences the sound, counts the effects and rounds downward while
// it plays, and gives every one of them back: a show that goes on after it
// (the page's) keeps its own.
TEST(SimulationRun, LeavesTheSoundTheSinkAndTheRoundingAsItFoundThem) {
    setSoundOn(true);
    boutSounds = otherSink;
    std::fesetround(FE_UPWARD);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(runSimulation(out, 7, 200), 0);
    int rounding = std::fegetround();
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(rounding, FE_UPWARD);
    EXPECT_TRUE(soundOn());
    EXPECT_EQ(boutSounds, &otherSink);
    std::rewind(out);
    char line[512] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    EXPECT_NE(std::string(line).find("\"unfinished\":true"), std::string::npos) << line;
    std::fclose(out);
}
