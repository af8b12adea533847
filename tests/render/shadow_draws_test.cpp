#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <string>
#include <vector>

#include "arena/arena_mod.h"
#include "common/offscreen_window.h"
#include "render/device.h"
#include "render/render_frame.h"
#include "settings/run_settings.h"
#include "shell/bout.h"
#include "shell/bout_frame.h"
#include "shell/run_frame.h"
#include "shell/startup.h"

// The shadow volumes are drawn in scissored runs that leave out what the
// depth test would reject. Whatever is left out, the picture must be the
// one that filling every volume whole gives, to the last bit, for real
// bouts on the default ring and on a mod's arena, at several sizes.

namespace {

using Frame = std::vector<std::uint32_t>;

class ShadowDrawsTest : public ::testing::Test {
protected:
    static bool ready;

    static void SetUpTestSuite() {
        if (!openOffscreenWindow(1280, 720)) return;
        RunOverrides overrides;
        overrides.width = 1280;
        overrides.height = 720;
        overrides.sound = 0;
        loadSettingsForRun(overrides);
        StartupOptions startup = appliedStartupOptions();
        startup.seedGiven = true;
        startup.seedClock = 4242;
        // Start-up leaves the game's rounding mode set; the other suites of
        // this program expect the usual one.
        int mode = std::fegetround();
        ready = runStartup(startup) == StartupResult::Ok;
        std::fesetround(mode);
    }

    void SetUp() override {
        SKIP_WITHOUT_GL_CONTEXT(ready);
    }

    static void runTicks(int ticks) {
        int mode = std::fegetround();
        std::fesetround(FE_DOWNWARD);
        for (int i = 0; i < ticks; ++i) runFrame(false);
        std::fesetround(mode);
    }

    static Frame draw(int lights, bool whole) {
        FrameLighting lighting = currentFrameLighting();
        lighting.lightCount = lights;
        lighting.shadowsEnabled = true;
        lighting.wholeVolumes = whole;
        drawFrame(lighting);
        Frame f(static_cast<size_t>(deviceWidth) * deviceHeight);
        EXPECT_TRUE(readFrame(f.data()));
        return f;
    }

    // Pixels that differ between the bounded and the whole-volume frame,
    // for 4 and 12 lights, at each size, over `checks` moments of the show.
    static void expectSameFrames(const char* arena, int checks, int ticksBetween) {
        const int sizes[][2] = {{1280, 720}, {640, 480}, {320, 240}};
        for (int check = 0; check < checks; ++check) {
            runTicks(ticksBetween);
            for (const auto& size : sizes) {
                ASSERT_TRUE(resizeDevice(size[0], size[1]));
                for (int lights : {4, 12}) {
                    Frame bounded = draw(lights, false), whole = draw(lights, true);
                    long differing = 0;
                    for (size_t i = 0; i < bounded.size(); ++i) differing += bounded[i] != whole[i];
                    EXPECT_EQ(differing, 0) << arena << ", check " << check << ", " << size[0] << "x" << size[1]
                                            << ", " << lights << " lights";
                }
            }
        }
        ASSERT_TRUE(resizeDevice(1280, 720));
    }
};

bool ShadowDrawsTest::ready = false;

}  // namespace

TEST_F(ShadowDrawsTest, BoundedVolumesDrawTheWholeVolumesPictureOnTheDefaultRing) {
    // The bow, the crouch, the bout and what follows it.
    expectSameFrames("default ring", 8, 450);
}

TEST_F(ShadowDrawsTest, BoundedVolumesDrawTheWholeVolumesPictureOnAModArena) {
    for (const char* name : {"pillars.kvd", "stairs.kvd"}) {
        ASSERT_TRUE(loadArenaMod((std::string(KELVANTO_SOURCE_DIR) + "/assets/mods/" + name).c_str())) << name;
        int mode = std::fegetround();
        std::fesetround(FE_DOWNWARD);
        startNextBout();
        std::fesetround(mode);
        expectSameFrames(name, 3, 600);
    }
}
