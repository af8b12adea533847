/*
 * Times the light geometry alone and then whole drawn frames, both on a bout advanced by 600 steps
 * or frames with shattered cubes added. The geometry benchmark sets up its bout directly and opens
 * no window, while the frame benchmark goes through the game's own start-up once and keeps that
 * context. Both simulate with rounding toward minus infinity and return to nearest before the
 * timed loop.
 */
#include <benchmark/benchmark.h>

#include <cfenv>
#include <cstdlib>
#include <vector>

#include "physics/fracture.h"
#include "physics/ranmar.h"
#include "physics/world.h"
#include "platform/window.h"
#include "render/camera.h"
#include "render/device.h"
#include "render/light_geometry.h"
#include "render/lights.h"
#include "render/render_frame.h"
#include "settings/detail_levels.h"
#include "settings/run_settings.h"
#include "shell/bout.h"
#include "shell/bout_frame.h"
#include "shell/bout_step.h"
#include "shell/game_state.h"
#include "shell/run_frame.h"
#include "shell/startup.h"

// The renderer's per-frame cost: the geometry of twelve lights on the
// processor, and whole frames on the software rasteriser.

namespace {

// Eight cubes beside the ring, each shattered into five pieces.
void addFragments() {
    for (int i = 0; i < 8; ++i) {
        Body* cube = createBox(1.2f, -1.2f, 1.2f, -20.0f + 5.0f * i, 8, 25, 1, 0.125f);
        if (cube != nullptr) shatterBody(*cube, add(cube->position, Vec3{0.3f, 0.2f, 0.1f}));
    }
}

// Removed bodies keep their slot in world.bodies, so bodyCount alone would count them too.
int liveBodies() {
    int n = 0;
    for (int i = 0; i < world.bodyCount; ++i) n += !world.bodies[i].removed;
    return n;
}

// A bout some way in: the ring, both wrestlers, and the fragments.
void enterScene() {
    // Seeding comes before the bout starts, so that its random draws begin from the same state on
    // each run.
    seedSessionRandomFromClock(12345);
    resetBoutClock();
    startNextBout();
    for (int i = 0; i < 600; ++i) {
        boutFrames += 1;
        updateCamera(GameState);
        stepBout();
    }
    addFragments();
}

void BM_LightGeometryTwelveLights(benchmark::State& state) {
    std::fesetround(FE_DOWNWARD);
    reserveScratchBodies();
    enterScene();
    std::fesetround(FE_TONEAREST);
    for (auto _ : state)
        for (int i = 0; i < 12; ++i) {
            // One iteration covers all twelve lights, so the reported time is for the set. The
            // triangle counters are read after the loop and show what the last build left.
            buildLightGeometry(lightVector(i, 12));
            benchmark::DoNotOptimize(lightGeometry.triangleCount);
        }
    state.counters["bodies"] = liveBodies();
    state.counters["triangles"] = lightGeometry.triangleCount;
    state.counters["shadowTriangles"] = lightGeometry.shadowTriangleCount;
}
BENCHMARK(BM_LightGeometryTwelveLights)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

bool frameContextOpen = false;

// The benchmark function is called again for each detail level and while the iteration count is
// being found, so the flag keeps set-up to one success. A failed attempt leaves it false, and the
// next call tries again.
bool openFrameContext() {
    if (frameContextOpen) return true;
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowRequest request;
    request.kind = WindowKind::Offscreen;
    request.width = 1280;
    request.height = 720;
    if (!openWindow(request, nullptr)) return false;
    RunOverrides overrides;
    overrides.width = 1280;
    overrides.height = 720;
    overrides.sound = 0;
    loadSettingsForRun(overrides);
    StartupOptions startup = appliedStartupOptions();
    startup.seedGiven = true;
    startup.seedClock = 12345;
    if (runStartup(startup) != StartupResult::Ok) return false;
    std::fesetround(FE_DOWNWARD);
    for (int i = 0; i < 600; ++i) runFrame(false);
    addFragments();
    std::fesetround(FE_TONEAREST);
    frameContextOpen = true;
    return true;
}

// Read-back waits for the rasteriser, so each iteration is a finished frame.
void BM_WholeFrame1280x720(benchmark::State& state) {
    if (!openFrameContext()) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    const DetailLevel& level = detailLevels[state.range(0)];
    FrameLighting lighting{level.lightCount, level.shadows, fadeColourAt(100)};
    // Sized only after the context is open, and outside the loop so that allocation is not timed.
    std::vector<std::uint32_t> pixels(static_cast<size_t>(deviceWidth) * deviceHeight);
    for (auto _ : state) {
        drawFrame(lighting);
        readFrame(pixels.data());
    }
    state.counters["triangles"] = lightGeometry.triangleCount;
}
// Real time also counts waiting and work on other threads, which the main thread's processor time
// would miss.
BENCHMARK(BM_WholeFrame1280x720)->DenseRange(0, highestDetailLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
