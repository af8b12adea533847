// Frames of a small fixed scene rendered on the offscreen context: a ground
// slab with two pillars, the camera in front, light 0 from above-front.
#include <gtest/gtest.h>

#include <cfenv>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "audio/sound_switch.h"
#include "common/offscreen_window.h"
#include "physics/world.h"
#include "platform/image_file.h"
#include "platform/render_device.h"
#include "platform/window.h"
#include "render/camera.h"
#include "render/device.h"
#include "render/glyph_atlas.h"
#include "render/light_geometry.h"
#include "render/lights.h"
#include "render/material_textures.h"
#include "render/render_frame.h"
#include "render/text_queue.h"
#include "shell/game_state.h"
#include "shell/overlay.h"

namespace {

// The size of the device and of each full frame. The pixel lookup and the projection helper below
// both rely on it.
constexpr int frameWidth = 320, frameHeight = 180;

struct Rgb {
    int r, g, b;
    // Brightness as used by the tests, from 0 to 765. The margins in the comparisons are on this
    // scale.
    int sum() const { return r + g + b; }
};

using Frame = std::vector<std::uint32_t>;

// Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte is ignored. The row
// stride is frameWidth and nothing checks the range, so x and y must lie inside a full-size frame.
Rgb pixel(const Frame& f, int x, int y) {
    std::uint32_t p = f[static_cast<size_t>(y) * frameWidth + x];
    return Rgb{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

// Mean brightness of a 5 x 5 patch, so texture detail does not decide.
int patchBrightness(const Frame& f, int cx, int cy) {
    // The centre must be at least 2 pixels from each edge, since the patch reaches that far in
    // both directions.
    int total = 0;
    for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 2; x <= cx + 2; ++x) total += pixel(f, x, y).sum();
    return total / 25;
}

// A pixel position with row 0 at the top, as in the frames read back.
struct ScreenPoint {
    int x, y;
};

// Finds the pixel where a world point lands, using whichever view and projection are current. The
// tests call it after render, so the matrices belong to the frame being examined. The point must
// be in front of the camera, because the result is divided by the clip w.
ScreenPoint project(Vec3 p) {
    const float* v = currentView().m;
    const float* pr = currentProjection().m;
    float in[4] = {p.x, p.y, p.z, 1}, eye[4], clip[4];
    for (int c = 0; c < 4; ++c) eye[c] = in[0] * v[c] + in[1] * v[4 + c] + in[2] * v[8 + c] + in[3] * v[12 + c];
    for (int c = 0; c < 4; ++c)
        clip[c] = eye[0] * pr[c] + eye[1] * pr[4 + c] + eye[2] * pr[8 + c] + eye[3] * pr[12 + c];
    float nx = clip[0] / clip[3], ny = clip[1] / clip[3];
    // Clip y points up and rows count down, hence 1 - ny: ny = 1 gives row 0, ny = 0 gives row 90.
    // For x, nx = 0 gives column 160.
    return ScreenPoint{static_cast<int>((nx + 1) * 0.5f * frameWidth), static_cast<int>((1 - ny) * 0.5f * frameHeight)};
}

// Builds the camera's right, up and forward axes as the rows of its orientation. Looking along +z
// gives right = +x and up = +y. The second cross product needs no normalizing, as its inputs are
// perpendicular unit vectors. The direction must not be vertical, or the first cross product is
// zero and right has no direction.
void aimCamera(Vec3 from, Vec3 at) {
    Vec3 forward = normalized(sub(at, from));
    Vec3 right = normalized(cross(Vec3{0, 1, 0}, forward));
    Vec3 upAxis = cross(forward, right);
    camera.position = from;
    setRow(camera.orientation, 0, right);
    setRow(camera.orientation, 1, upAxis);
    setRow(camera.orientation, 2, forward);
}

class FrameImageTest : public ::testing::Test {
protected:
    // Stays false when the window or the device cannot be made, and then SetUp skips the tests
    // instead of failing them.
    static bool ready;

    static void SetUpTestSuite() {
        if (!openOffscreenWindow(frameWidth, frameHeight)) return;
        setSoundOn(false);
        if (!createDevice(frameWidth, frameHeight)) return;
        // Comes after createDevice, which sets the aspect ratio the projection is made from.
        setProjection();
        createVertexBuffers();
        int mode = std::fegetround();
        // The textures are generated under the start-up's rounding mode, since another mode could
        // change their pixels. The previous mode is put back before any test runs.
        std::fesetround(FE_DOWNWARD);
        buildMaterialTextures();
        buildGlyphAtlas();
        std::fesetround(mode);
        ready = true;
    }

    // The context stays open until the process ends: closing it unloads the
    // driver, whose lifetime allocations the leak checker then cannot name.
    static void TearDownTestSuite() { clearBodies(); }

    void SetUp() override {
        // Comes first, so that nothing below runs without a context.
        SKIP_WITHOUT_GL_CONTEXT(ready);
        clearBodies();
        shadowLength = 40;
        // The first three sizes act as half extents and the next three as the centre: the ground
        // is centred at y = -2 and reaches up to 0, and the pillar at y = 8 spans 0 to 16. The
        // bodies, the text queue and the camera are shared by the whole process, so each test gets
        // them afresh here.
        createBox(60, -2, 60, 0, -2, 0, 0, 0.125f);   // ground, top at y = 0
        createBox(2, -8, 2, 0, 8, 0, 2, 0.125f);      // pillar 16 high
        createBox(2, -5, 2, 14, 5, 10, 3, 0.125f);    // a shorter one to the right
        clearTextQueue(100);
        aimCamera(Vec3{0, 30, -60}, Vec3{0, 4, 0});
    }

    // Draws the current scene and returns its pixels. A failed read is reported but does not stop
    // the test, which then continues with whatever the buffer holds.
    Frame render(int lights, bool shadows, std::uint32_t fade) {
        drawFrame(FrameLighting{lights, shadows, fade});
        Frame f(static_cast<size_t>(frameWidth) * frameHeight);
        EXPECT_TRUE(readFrame(f.data()));
        // With this variable set, each rendered frame is also written out for viewing. The counter
        // is static, so the numbers run on across the tests of one process.
        if (const char* dir = std::getenv("KELVANTO_FRAME_DIR")) {
            static int n = 0;
            writePng(std::string(dir) + "/frame-" + std::to_string(n++) + ".png", f.data(), frameWidth, frameHeight,
                     false);
        }
        return f;
    }
};

bool FrameImageTest::ready = false;

// The fade used where the scene should show at full strength. A fade of 0 leaves the scene black.
const std::uint32_t fullFade = 0xFFFEFE;

// The pillar's shadow under light 0 runs from its foot toward (-4.8, 0, -8).
const Vec3 inPillarShadow{-2.6f, 0, -4.6f};
// Well to the side of the pillar's shadow, so switching shadows on should leave it unchanged.
const Vec3 openGround{-20, 0, -12};

}  // namespace

TEST_F(FrameImageTest, ShadowsFallOnlyWhenTheyAreOn) {
    Frame lit = render(1, false, fullFade);
    Frame shadowed = render(1, true, fullFade);
    ScreenPoint s = project(inPillarShadow), o = project(openGround);
    // The patch reaches 2 pixels from its centre, so this margin keeps its reads inside the frame.
    // It also catches a camera change that moves the point out of view.
    ASSERT_TRUE(s.x > 3 && s.x < frameWidth - 3 && s.y > 3 && s.y < frameHeight - 3);
    EXPECT_LT(patchBrightness(shadowed, s.x, s.y) + 60, patchBrightness(lit, s.x, s.y)) << "shadow is dark";
    EXPECT_NEAR(patchBrightness(shadowed, o.x, o.y), patchBrightness(lit, o.x, o.y), 3) << "open ground unchanged";
    EXPECT_GT(patchBrightness(lit, o.x, o.y), patchBrightness(shadowed, s.x, s.y) + 60)
        << "the ground's upper side is the one drawn and lit";
}

TEST_F(FrameImageTest, TwelveLightsCastManySofterShadows) {
    Frame open = render(12, false, fullFade);
    Frame shadowed = render(12, true, fullFade);
    ScreenPoint s = project(inPillarShadow);
    int dark = patchBrightness(shadowed, s.x, s.y), bright = patchBrightness(open, s.x, s.y);
    // The margin is only 10, against 60 with one light, because the other lights still brighten
    // the spot.
    EXPECT_LT(dark + 10, bright) << "light 0 is blocked";
    // Most lights still reach a point that only one light's shadow covers.
    Frame one = render(1, true, fullFade), oneOpen = render(1, false, fullFade);
    // Compares the fraction of light lost, not the difference, as the two scenes need not be
    // equally bright. A drop from 300 to 240 is a share of 0.2.
    float share12 = float(bright - dark) / bright;
    float share1 = float(patchBrightness(oneOpen, s.x, s.y) - patchBrightness(one, s.x, s.y)) /
                   patchBrightness(oneOpen, s.x, s.y);
    EXPECT_LT(share12, share1);
    // Shadows of different lights fall in different places: more of the
    // ground is darkened by twelve than by one.
    int darkened12 = 0, darkened1 = 0;
    // Samples every second pixel of the lower half, 45 rows of 160. Each comparison adds 0 or 1,
    // and the 6 keeps small rounding differences from counting as shadow.
    for (int y = frameHeight / 2; y < frameHeight; y += 2)
        for (int x = 0; x < frameWidth; x += 2) {
            darkened12 += pixel(shadowed, x, y).sum() + 6 < pixel(open, x, y).sum();
            darkened1 += pixel(one, x, y).sum() + 6 < pixel(oneOpen, x, y).sum();
        }
    EXPECT_GT(darkened12, darkened1 + 50);
}

TEST_F(FrameImageTest, FirstTickIsBlackAndTheFadeBringsTheSceneIn) {
    // The fade at index 0 belongs to the first tick. Text shows even over a black scene, so this
    // also relies on SetUp having emptied the text queue.
    Frame black = render(4, true, fadeColourAt(1 - 1));
    for (std::uint32_t p : black) ASSERT_EQ(p & 0xFFFFFFu, 0u);
    Frame later = render(4, true, fadeColourAt(40));
    long total = 0;
    for (std::uint32_t p : later) total += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
    // The mean per pixel on the 0 to 765 scale: enough to show that the scene is visible, without
    // fixing its exact brightness.
    EXPECT_GT(total / static_cast<long>(later.size()), 60);
}

TEST_F(FrameImageTest, GroundAndPillarsShowTheirTextures) {
    aimCamera(Vec3{0, 12, -16}, Vec3{0, 7, 0});
    Frame textured = render(1, false, fullFade);
    // The handles are shared by the whole suite and built only once, so they are saved here and
    // put back right after the flat frame. A handle of 0 makes a surface draw without its texture.
    TextureHandle saved[materialSlotCount];
    for (int i = 0; i < materialSlotCount; ++i) saved[i] = materialTextures[i];
    for (TextureHandle& t : materialTextures) t = 0;
    Frame flat = render(1, false, fullFade);
    for (int i = 0; i < materialSlotCount; ++i) materialTextures[i] = saved[i];
    // Standard deviation of brightness over 21 x 21 pixels, as the root of the mean square less
    // the squared mean. Half the pixels at 300 and half at 320 give 10. The centre must be at
    // least 10 pixels from each edge.
    auto spread = [](const Frame& f, ScreenPoint c) {
        double sum = 0, sq = 0;
        int n = 0;
        for (int y = c.y - 10; y <= c.y + 10; ++y)
            for (int x = c.x - 10; x <= c.x + 10; ++x) {
                double v = pixel(f, x, y).sum();
                sum += v;
                sq += v * v;
                ++n;
            }
        return std::sqrt(sq / n - (sum / n) * (sum / n));
    };
    // A spot on the ground and one on the front face of the tall pillar, which lies at z = -2.
    for (Vec3 p : {Vec3{-10, 0, 10}, Vec3{0, 9, -2}}) {
        ScreenPoint c = project(p);
        EXPECT_GT(spread(textured, c), 6.0) << p.x << "," << p.y << "," << p.z;
        // Not compared with zero, since lighting alone can still vary a little across an
        // untextured surface.
        EXPECT_LT(spread(flat, c), spread(textured, c) / 3) << p.x << "," << p.y << "," << p.z;
    }
    // The colour textures differ: the ring's and the pillars' hues are not the same.
    ScreenPoint g = project(Vec3{-10, 0, 10}), a = project(Vec3{0, 9, -2});
    Rgb ground = pixel(textured, g.x, g.y), pillar = pixel(textured, a.x, a.y);
    // Exactly one of the two pixels must have more red than blue, which fails if both surfaces
    // show the same hue.
    EXPECT_NE(ground.r > ground.b, pillar.r > pillar.b);
}

TEST_F(FrameImageTest, CaptionIsYellowAtTheTopAndTheAddressWhiteBelow) {
    // The state and the emptied queue must be in place before the overlay texts are queued, and
    // these before the frame is drawn.
    GameState = BoutPhase::Ceremony;
    clearTextQueue(0);
    queueOverlayTexts();
    // With a fade of 0 the scene is black, so any yellow or white pixel comes from text.
    Frame f = render(1, false, 0);
    ScreenPoint captionTopLeft = project(placeTextPoint(-0.3f, 0.5f, 1));
    // The box allows for 28 characters across and one line down.
    ScreenPoint captionBottomRight = project(placeTextPoint(-0.3f + 28 * textAdvance, 0.5f - textLineHeight, 1));
    ScreenPoint addressTopLeft = project(placeTextPoint(-0.27f, -0.5f, 1));
    int yellowInside = 0, yellowOutside = 0, whiteBelow = 0;
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x) {
            Rgb p = pixel(f, x, y);
            // Small glyphs blend with the black behind them: judge the hue.
            bool yellow = p.r > 50 && p.g > 50 && 2 * p.b < std::min(p.r, p.g);
            // Two pixels of slack on each side absorb the truncation in project and the soft edges
            // of the glyphs.
            bool inside = x >= captionTopLeft.x - 2 && x <= captionBottomRight.x + 2 && y >= captionTopLeft.y - 2 &&
                          y <= captionBottomRight.y + 2;
            if (yellow) ++(inside ? yellowInside : yellowOutside);
            // Near-equal channels count as white, however dim, above 50. A pixel cannot be both:
            // yellow needs blue below half of red, which puts them more than 25 apart.
            bool white = p.r > 50 && std::abs(p.r - p.b) < 12 && std::abs(p.g - p.b) < 12;
            if (white && y >= addressTopLeft.y - 2) ++whiteBelow;
        }
    // The caption must start in the top 45 rows and the address in the bottom 45.
    EXPECT_LT(captionTopLeft.y, frameHeight / 4);
    EXPECT_GT(addressTopLeft.y, frameHeight * 3 / 4);
    EXPECT_GT(yellowInside, 60);
    EXPECT_EQ(yellowOutside, 0);
    EXPECT_GT(whiteBelow, 30);
}

namespace {

// Half-size copy (2 x 2 averages), small enough to keep as a reference.
Frame halfSize(const Frame& f) {
    // The result has its own stride of frameWidth / 2, so pixel and patchBrightness must not be
    // used on it.
    Frame out(static_cast<size_t>(frameWidth / 2) * (frameHeight / 2));
    for (int y = 0; y < frameHeight / 2; ++y)
        for (int x = 0; x < frameWidth / 2; ++x) {
            std::uint32_t word = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                std::uint32_t sum = 0;
                // k runs over the 2 x 2 block: k / 2 picks the row and k % 2 the column. Adding 2
                // before the division rounds to nearest, so 1, 2, 2 and 2 sum to 7 and give 2.
                for (int k = 0; k < 4; ++k)
                    sum += (f[static_cast<size_t>(2 * y + k / 2) * frameWidth + 2 * x + k % 2] >> shift) & 255;
                word |= ((sum + 2) / 4) << shift;
            }
            out[static_cast<size_t>(y) * (frameWidth / 2) + x] = word;
        }
    return out;
}

// Regenerate with KELVANTO_UPDATE_REFERENCES=1 after a deliberate change.
void expectMatchesReference(const Frame& frame, const std::string& name) {
    Frame small = halfSize(frame);
    const int w = frameWidth / 2, h = frameHeight / 2;
    std::string path = std::string(KELVANTO_SOURCE_DIR) + "/tests/render/reference/" + name + ".png";
    // In update mode the image is written and nothing is compared, so such a run says nothing
    // about correctness.
    if (std::getenv("KELVANTO_UPDATE_REFERENCES")) {
        ASSERT_TRUE(writePng(path, small.data(), w, h, false));
        return;
    }
    int rw = 0, rh = 0, channels = 0;
    // Asks for 3 channels whatever the file holds, because the loop below steps through the data 3
    // bytes per pixel in the order red, green, blue.
    unsigned char* ref = stbi_load(path.c_str(), &rw, &rh, &channels, 3);
    ASSERT_NE(ref, nullptr) << path;
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    long totalDifference = 0;
    int farOff = 0;
    for (int i = 0; i < w * h; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            // Channel 0 is shifted by 16, 1 by 8 and 2 by 0, which matches the red, green, blue
            // order of the loaded image.
            int mine = static_cast<int>((small[i] >> (16 - 8 * c)) & 255);
            int d = std::abs(mine - ref[3 * i + c]);
            totalDifference += d;
            worst = std::max(worst, d);
        }
        // Counts a pixel once, by its worst channel. The mean catches a slight change everywhere,
        // this count a strong change in a small area.
        farOff += worst > 24;
    }
    stbi_image_free(ref);
    // Averaged over 3 * 160 * 90 = 43200 channel values. The other limit, w * h / 1000, allows 14
    // pixels.
    double mean = double(totalDifference) / (3.0 * w * h);
    // Twelve soft shadows missing altogether change about 0.7 % of the
    // pixels by more than 24 and the mean by 0.27.
    bool matches = mean < 0.1 && farOff <= w * h / 1000;
    // Keeps the half-size frame on a mismatch, so it can be laid beside the reference.
    if (!matches) writePng(std::string(::testing::TempDir()) + "/" + name + "-actual.png", small.data(), w, h, false);
    EXPECT_LT(mean, 0.1) << name;
    EXPECT_LE(farOff, w * h / 1000) << name;
}

}  // namespace

// The first image covers plain lighting without shadows, the second adds the shadows of twelve
// lights. A failure in the second alone therefore points to the shadows or the extra lights.
TEST_F(FrameImageTest, FixedSceneMatchesTheReferenceImages) {
    expectMatchesReference(render(1, false, fullFade), "boxes-one-light");
    expectMatchesReference(render(12, true, fullFade), "boxes-twelve-lights-shadowed");
}
