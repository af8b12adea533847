/*
 * Checks the matrix and display-mode arithmetic on plain numbers, with no window or graphics
 * context. The projection and view tests build a matrix for known inputs and compare its elements,
 * or the points it transforms, with values worked out independently. The display-mode tests run
 * tables of adapter modes through the selection and bounds functions and compare the results row
 * by row. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "physics/ranmar.h"
#include "render/device.h"

namespace {

// Gives the raw bits, so that a comparison is exact to the last place where EXPECT_NEAR would let
// a small drift through.
std::uint32_t bitsOf(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// [x y z 1] · m
void transformPoint(const Matrix4& m, const float in[4], float out[4]) {
    // The point is a row vector, so element 4 * k + c is row k, column c, and a translation sits
    // in elements 12 to 14. Swapping the indices would transpose the matrix.
    for (int c = 0; c < 4; ++c) {
        out[c] = 0;
        for (int k = 0; k < 4; ++k) out[c] += in[k] * m.m[4 * k + c];
    }
}

}  // namespace

TEST(Projection, HorizontalAngleAndMinimumVerticalAngle) {
    struct Case {
        float aspect, t, ty;
    };
    // Half of a 75 degree horizontal angle: tan 37.5° is about 0.76733. Dividing by the aspect
    // gives the vertical tangent, which may not fall below 0.55. At 2.5 it would be 0.3069, so
    // 0.55 is used and the horizontal one widens to 0.55 * 2.5 = 1.375.
    const double tan375 = std::tan(37.5 * 3.14159265358979323846 / 180.0);
    const Case cases[] = {
        {1280.0f / 1024.0f, 0.76733f, 0.61386f},                     // 1.25: the vertical angle follows
        {2560.0f / 1024.0f, 1.375f, 0.55f},                          // 2.5: 0.3069 would be too flat
        {4.0f / 3.0f, float(tan375), float(tan375 / (4.0 / 3.0))},  // just above the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        Matrix4 p = projectionForAspect(c.aspect);
        EXPECT_NEAR(1.0 / p.m[0], c.t, 1e-5);
        EXPECT_NEAR(1.0 / p.m[5], c.ty, 1e-5);
        // These bits are about 1.000025 and -0.1000025, which is 4000 / 3999.9 and that times
        // -0.1, for planes at 0.1 and 4000. They do not depend on the aspect.
        EXPECT_EQ(bitsOf(p.m[10]), 0x3F8000D2u);
        EXPECT_EQ(bitsOf(p.m[14]), 0xBDCCCE1Du);
        EXPECT_EQ(p.m[11], 1.0f);
        EXPECT_EQ(p.m[15], 0.0f);
        for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13}) EXPECT_EQ(p.m[i], 0.0f) << i;
    }
}

TEST(Projection, DepthRunsFromZeroAtTheNearPlaneToOneFarAway) {
    Matrix4 p = projectionForAspect(1.25f);
    struct Case {
        float z, depth;
    };
    // Element 11 is 1, so w equals z. At z = 1 the depth is 1.000025 - 0.1000025 = 0.9000225: most
    // of the range is used up close to the camera.
    for (Case c : {Case{0.1f, 0.0f}, Case{4000.0f, 1.0f}, Case{1.0f, 0.9000225f}}) {
        float in[4] = {0, 0, c.z, 1}, out[4];
        transformPoint(p, in, out);
        EXPECT_NEAR(out[2] / out[3], c.depth, 2e-4) << c.z;
    }
}

TEST(View, MapsWorldPointsIntoTheCameraFrame) {
    Ranmar r;
    for (int trial = 0; trial < 50; ++trial) {
        Mat3 rotation = identity();
        rotateRowsByVector(rotation, Vec3{r.next() * 4 - 2, r.next() * 4 - 2, r.next() * 4 - 2});
        Vec3 position{r.next() * 100 - 50, r.next() * 20, r.next() * 100 - 50};
        Vec3 q{r.next() * 100 - 50, r.next() * 20, r.next() * 100 - 50};
        Matrix4 v = viewFromCamera(rotation, position);
        float in[4] = {q.x, q.y, q.z, 1}, out[4];
        transformPoint(v, in, out);
        // The reference subtracts the position first and then rotates, while the matrix does both
        // at once. The two round differently, hence the tolerance of 1e-3.
        Vec3 expected = timesVector(rotation, sub(q, position));
        EXPECT_NEAR(out[0], expected.x, 1e-3);
        EXPECT_NEAR(out[1], expected.y, 1e-3);
        EXPECT_NEAR(out[2], expected.z, 1e-3);
        EXPECT_EQ(out[3], 1.0f);
    }
}

TEST(DisplayModes, FormatChoiceFilterAndDeduplication) {
    using L = PixelLayout;
    struct Case {
        const char* name;
        std::vector<AdapterMode> modes;
        std::vector<DisplayModeEntry> expected;
    };
    const Case cases[] = {
        {"same size twice keeps the first refresh rate",
         {{800, 600, 60, L::X8R8G8B8}, {800, 600, 75, L::X8R8G8B8}, {1024, 768, 60, L::X8R8G8B8}},
         {{800, 600, 32, 60}, {1024, 768, 32, 60}}},
        {"only 16-bit modes give nothing", {{640, 480, 60, L::R5G6B5}, {800, 600, 60, L::R5G6B5}}, {}},
        {"only 24-bit modes give nothing", {{640, 480, 60, L::R8G8B8}}, {}},
        {"A8R8G8B8 reports 0 bits", {{640, 480, 60, L::A8R8G8B8}}, {{640, 480, 0, 60}}},
        {"the first format with modes is the only one listed",
         {{640, 480, 60, L::R5G6B5}, {1024, 768, 60, L::A8R8G8B8}, {800, 600, 60, L::X8R8G8B8}},
         {{800, 600, 32, 60}}},
        {"only a repeat of the last entry is skipped",
         {{800, 600, 60, L::X8R8G8B8}, {1024, 768, 60, L::X8R8G8B8}, {800, 600, 75, L::X8R8G8B8}},
         {{800, 600, 32, 60}, {1024, 768, 32, 60}, {800, 600, 32, 75}}},
        {"no modes", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DisplayModeEntry> got = selectDisplayModes(c.modes.data(), static_cast<int>(c.modes.size()));
        // Stops here on a wrong count, because the loop below indexes both lists by the same i.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].width, c.expected[i].width);
            EXPECT_EQ(got[i].height, c.expected[i].height);
            EXPECT_EQ(got[i].bitsPerPixel, c.expected[i].bitsPerPixel);
            EXPECT_EQ(got[i].refreshRate, c.expected[i].refreshRate);
        }
    }
}

TEST(DisplayModes, AStoredModeMustLieWithinWhatTheAdapterReports) {
    using L = PixelLayout;
    // The limits come from separate modes: 1920 from the second and 1200 from the third, so 1920 x
    // 1200 passes though no mode has that size. The 16-bit mode counts here, unlike in the
    // selection above. The lower limit is 64 x 48 whatever is reported, and with no modes the
    // upper one is 4096 each way.
    const std::vector<AdapterMode> modes = {{640, 480, 60, L::X8R8G8B8}, {1920, 1080, 60, L::X8R8G8B8},
                                            {1280, 1200, 60, L::R5G6B5}};
    struct Case {
        int width, height;
        bool reported, within;  // reported: against the modes above, else an adapter reporting none
    };
    const Case cases[] = {
        {1, 1, true, false},       {2, 2, true, false},        {63, 480, true, false},   {640, 47, true, false},
        {64, 48, true, true},      {640, 480, true, true},     {1920, 1200, true, true}, {1921, 600, true, false},
        {1920, 1201, true, false}, {16384, 16384, true, false}, {-640, 480, true, false},
        {4096, 4096, false, true}, {4097, 600, false, false},   {800, 4097, false, false}, {1, 1, false, false},
    };
    for (const Case& c : cases) {
        DisplayModeBounds bounds = c.reported ? displayModeBounds(modes.data(), static_cast<int>(modes.size()))
                                              : displayModeBounds(nullptr, 0);
        EXPECT_EQ(displayModeWithin(bounds, c.width, c.height), c.within)
            << c.width << "x" << c.height << (c.reported ? "" : " with no modes reported");
    }
}
