#include <gtest/gtest.h>

#include <vector>

#include "physics/world.h"
#include "render/device.h"
#include "render/volume_bounds.h"

namespace {

constexpr int screenW = 640, screenH = 360;

// The coordinates mean nothing when inFront is false, because the division by clip w mirrors
// points behind the eye.
struct Pixel {
    double x, y;
    bool inFront;
};

// The same row-vector projection the device draws with, written out here.
Pixel project(Vec3 p) {
    const Matrix4& v = currentView();
    const Matrix4& q = currentProjection();
    double view[4], clip[4];
    for (int j = 0; j < 4; ++j) view[j] = p.x * v.m[j] + p.y * v.m[4 + j] + p.z * v.m[8 + j] + v.m[12 + j];
    for (int j = 0; j < 4; ++j) clip[j] = view[0] * q.m[j] + view[1] * q.m[4 + j] + view[2] * q.m[8 + j] + view[3] * q.m[12 + j];
    // Maps -1..1 to pixels with y turned over, as rows count downwards: a clip position of (0, 0)
    // becomes (320, 180).
    return Pixel{(clip[0] / clip[3] + 1) / 2 * screenW, (1 - clip[1] / clip[3]) / 2 * screenH, clip[3] > 0.1};
}

// Edges count as inside on all four sides, so a corner that lies exactly on the border passes.
bool inside(const ScreenRect& r, Pixel p) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

void look(Vec3 from, Vec3 at) {
    Vec3 forward = normalized(sub(at, from));
    Vec3 right = normalized(cross(Vec3{0, 1, 0}, forward));
    Mat3 r;
    setRow(r, 0, right);
    setRow(r, 1, cross(forward, right));
    setRow(r, 2, forward);
    aspectRatio = static_cast<float>(screenW) / screenH;
    setProjection();
    setViewFromCamera(r, from);
    findOccluders(from, screenW, screenH);
}

ScreenRect boundsOf(Vec3 a, Vec3 b, Vec3 c) {
    ShadowVertex t[3] = {{a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}};
    ScreenRect r;
    triangleBounds(t, 1, &r);
    return r;
}

class VolumeBoundsTest : public ::testing::Test {
protected:
    // A fixed slab 1200 wide with its top at y = 0, and a loose box above
    // it that must never count as an occluder.
    void SetUp() override {
        clearBodies();
        makeFixed(*createBox(600, -2, 600, 0, -2, 0, 0, 0.125f));
        createBox(20, -1, 20, 0, 10, 30, 0, 0.125f);
    }
    void TearDown() override { clearBodies(); }
};

const Vec3 eye{0, 20, -50};
const Vec3 target{0, 0, 0};

}  // namespace

TEST_F(VolumeBoundsTest, WhatTheTopFaceHidesIsLeftOut) {
    look(eye, target);
    // Wholly below the slab's top, seen through it: no pixel can change.
    EXPECT_TRUE(isEmpty(boundsOf({-5, -4, 0}, {5, -4, 0}, {0, -8, 10})));
    // Reaching up through the top: the part above stays, the deep end is cut.
    ScreenRect r = boundsOf({0, 3, 0}, {2, 3, 0}, {1, -30, 20});
    ASSERT_FALSE(isEmpty(r));
    EXPECT_TRUE(inside(r, project({0, 3, 0})));
    EXPECT_TRUE(inside(r, project({2, 3, 0})));
    EXPECT_TRUE(inside(r, project({1, -0.04f, 1.82f}))) << "the part just under the top is not certain to be hidden";
    EXPECT_FALSE(inside(r, project({1, -30, 20})));
}

TEST_F(VolumeBoundsTest, HowFarBelowTheTopCountsAsHiddenGrowsWithDistance) {
    look(eye, target);
    // A few tenths under the top near the eye lie many depth steps behind it...
    EXPECT_TRUE(isEmpty(boundsOf({-5, -0.3f, 0}, {5, -0.3f, 0}, {0, -2, 3})));
    // ...but not seen from high above and far away, where the depth
    // buffer's steps are coarser.
    look({0, 100, -50}, {0, 0, 300});
    EXPECT_FALSE(isEmpty(boundsOf({-5, -0.3f, 300}, {5, -0.3f, 300}, {0, -2, 303})));
    EXPECT_TRUE(isEmpty(boundsOf({-5, -4, 300}, {5, -4, 300}, {0, -6, 303})));
    // A small picture needs the sight lines farther inside the face's edges.
    ShadowVertex nearEdge[3] = {{-5, -0.3f, 600}, {5, -0.3f, 600}, {0, -2, 608.4f}};  // crossing 1.5 inside
    look({0, 20, 500}, {0, 0, 590});
    ScreenRect large;
    triangleBounds(nearEdge, 1, &large);
    findOccluders({0, 20, 500}, 80, 45);
    ScreenRect small;
    triangleBounds(nearEdge, 1, &small);
    EXPECT_TRUE(isEmpty(large));
    EXPECT_FALSE(isEmpty(small));
}

TEST_F(VolumeBoundsTest, NothingIsLeftOutThatCouldShow) {
    struct Case {
        const char* what;
        Vec3 from;
        Vec3 a, b, c;
    };
    const Case cases[] = {
        {"eye below the top", {0, -1, -50}, {-5, -4, 0}, {5, -4, 0}, {0, -8, 10}},
        {"seen past the slab's edge", {0, 20, -700}, {-5, -4, -640}, {5, -4, -640}, {0, -8, -635}},
        {"under a loose body only", {0, 20, -50}, {-5, 7, 44}, {5, 7, 44}, {0, 6, 48}},
        {"beyond the trusted depth", {0, 20, -50}, {-5, -4, 500}, {5, -4, 500}, {0, -8, 510}},
    };
    for (const Case& c : cases) {
        look(c.from, target);
        ScreenRect r = boundsOf(c.a, c.b, c.c);
        for (Vec3 p : {c.a, c.b, c.c}) {
            Pixel px = project(p);
            bool onScreen = px.inFront && px.x >= 0 && px.x <= screenW && px.y >= 0 && px.y <= screenH;
            if (onScreen) { EXPECT_TRUE(inside(r, px)) << c.what; }
        }
    }
}

TEST_F(VolumeBoundsTest, PartsBehindTheEyeAreCutNotProjected) {
    look(eye, target);
    // One corner behind the eye: the rectangle still holds the visible corners.
    ScreenRect r = boundsOf({-3, 10, 0}, {3, 10, 0}, {0, 10, -80});
    ASSERT_FALSE(isEmpty(r));
    EXPECT_TRUE(inside(r, project({-3, 10, 0})));
    EXPECT_TRUE(inside(r, project({3, 10, 0})));
    // The rectangle is cut to the screen even though the triangle runs past the eye.
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.width, screenW);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.y + r.height, screenH);
    // Wholly behind the eye: nothing.
    EXPECT_TRUE(isEmpty(boundsOf({-3, 10, -60}, {3, 10, -60}, {0, 12, -70})));
}

TEST_F(VolumeBoundsTest, EachTriangleGetsItsOwnRectangle) {
    look(eye, target);
    const ShadowVertex t[4][3] = {
        {{-5, -4, 0}, {5, -4, 0}, {0, -8, 10}},        // under the top
        {{0, 3, 0}, {2, 3, 0}, {1, -30, 20}},          // through the top
        {{-3, 10, -60}, {3, 10, -60}, {0, 12, -70}},   // behind the eye
        {{-5, 7, 44}, {5, 7, 44}, {0, 6, 48}},         // above it all
    };
    ScreenRect rects[4];
    triangleBounds(&t[0][0], 4, rects);
    const bool shown[4] = {false, true, false, true};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(!isEmpty(rects[i]), shown[i]) << i;
        ScreenRect alone = boundsOf({t[i][0].x, t[i][0].y, t[i][0].z}, {t[i][1].x, t[i][1].y, t[i][1].z},
                                    {t[i][2].x, t[i][2].y, t[i][2].z});
        EXPECT_EQ(rects[i].x, alone.x) << i;
        EXPECT_EQ(rects[i].y, alone.y) << i;
        EXPECT_EQ(rects[i].width, alone.width) << i;
        EXPECT_EQ(rects[i].height, alone.height) << i;
    }
}

TEST(VolumeDraws, RunsCoverEveryTriangleInOrderWithinTheirScissorAndTheLimit) {
    // Two clusters of overlapping rectangles far apart, and one huge one.
    std::vector<ScreenRect> rects;
    for (int i = 0; i < 20; ++i) rects.push_back(ScreenRect{10 + i, 10, 30, 30});
    for (int i = 0; i < 20; ++i) rects.push_back(ScreenRect{900 + i, 500, 30, 30});
    rects.push_back(ScreenRect{0, 0, 1280, 720});
    for (int i = 0; i < 5; ++i) rects.push_back(ScreenRect{10, 10 + i, 30, 30});
    for (int limit : {1, 2, 3, 16, 512}) {
        std::vector<VolumeDraw> draws(static_cast<size_t>(limit));
        int made = planVolumeDraws(rects.data(), static_cast<int>(rects.size()), limit, draws.data());
        ASSERT_GE(made, 1);
        ASSERT_LE(made, limit);
        int next = 0;
        for (int d = 0; d < made; ++d) {
            EXPECT_EQ(draws[d].first, next) << limit;
            ASSERT_GE(draws[d].count, 1);
            for (int t = draws[d].first; t < draws[d].first + draws[d].count; ++t) {
                const ScreenRect &r = rects[t], &s = draws[d].scissor;
                EXPECT_TRUE(r.x >= s.x && r.y >= s.y && r.x + r.width <= s.x + s.width &&
                            r.y + r.height <= s.y + s.height)
                    << "limit " << limit << ", triangle " << t;
            }
            next += draws[d].count;
        }
        EXPECT_EQ(next, static_cast<int>(rects.size())) << limit;
        // With room enough, each cluster is one draw and the far ones stay apart.
        if (limit >= 16) { EXPECT_EQ(made, 4) << limit; }
    }
}
