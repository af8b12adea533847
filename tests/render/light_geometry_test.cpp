/*
 * Places boxes in the physics world, turns them into coloured triangles and shadow walls for one
 * light direction, and checks the result. Fixture tests add bodies with createBox, call
 * buildLightGeometry, which also depends on the global shadowLength, and read the global
 * lightGeometry. sortByMaterial then regroups those triangles into a separate array. The limits
 * test instead fills a LightGeometry of its own through addBodyGeometry, clearing it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "physics/world.h"
#include "render/light_geometry.h"

namespace {

Vec3 at(const SceneVertex& v) { return Vec3{v.x, v.y, v.z}; }
Vec3 at(const ShadowVertex& v) { return Vec3{v.x, v.y, v.z}; }
int channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); }

class LightGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearBodies();
        // One test below sets this global to 150 and TearDown leaves it alone, so each test starts
        // by restoring the 40 that the silhouette test counts on.
        shadowLength = 40;
    }
    void TearDown() override { clearBodies(); }
};

const Vec3 up{0, 1, 0};

}  // namespace

TEST(FaceFrame, TopFaceUsesTheXReferenceAxis) {
    // The input is the inward normal of a top face, seven units long, and n comes back with length
    // 1. The expected t is x cross n, and b is t cross n.
    FaceFrame f = faceFrame(Vec3{0, -7, 0});
    EXPECT_EQ(f.n.y, -1);
    EXPECT_FLOAT_EQ(f.t.x, 0); EXPECT_FLOAT_EQ(f.t.y, 0); EXPECT_FLOAT_EQ(f.t.z, -1);
    EXPECT_FLOAT_EQ(f.b.x, -1); EXPECT_FLOAT_EQ(f.b.y, 0); EXPECT_FLOAT_EQ(f.b.z, 0);
}

TEST(FaceFrame, FramesAreOrthonormalForEveryDirection) {
    const Vec3 normals[] = {{1, 0, 0}, {0, 0, -3}, {1, 1, 0}, {0.2f, -1, 0.1f}, {-2, 0.5f, 2}};
    for (Vec3 n : normals) {
        FaceFrame f = faceFrame(n);
        EXPECT_NEAR(lengthSquared(f.t), 1, 1e-5f);
        EXPECT_NEAR(lengthSquared(f.b), 1, 1e-5f);
        EXPECT_NEAR(dot(f.t, f.n), 0, 1e-5f);
        EXPECT_NEAR(dot(f.b, f.n), 0, 1e-5f);
        EXPECT_NEAR(dot(f.t, f.b), 0, 1e-5f);
    }
}

// Light straight down onto an upright box: the top lit fully, sides edge-on
// (which counts as lit), the bottom averted.
TEST_F(LightGeometryTest, BoxFacesTrianglesAndTextureCoordinates) {
    // The half height is passed as -2, yet the box spans y 18 to 22 around its centre at 20. The
    // material is 5 and the texture scale 0.5.
    Body* box = createBox(1, -2, 3, 10, 20, 30, 5, 0.5f);
    box->textureOffset = Vec3{0.25f, 0, 0.75f};
    buildLightGeometry(up);
    const LightGeometry& g = lightGeometry;
    ASSERT_EQ(g.triangleCount, 12);
    EXPECT_EQ(g.materialTriangles[5], 12);

    int topTriangles = 0;
    for (int i = 0; i < g.triangleCount; ++i) {
        const SceneVertex* v = &g.triangles[3 * i];
        Vec3 outward = cross(sub(at(v[1]), at(v[0])), sub(at(v[2]), at(v[0])));
        Vec3 fromCentre = sub(at(v[0]), box->position);
        EXPECT_GT(dot(outward, fromCentre), 0) << "triangle " << i << " is wound with its outer side clockwise";
        for (int k = 0; k < 3; ++k) EXPECT_EQ(v[k].diffuse, v[0].diffuse);
        EXPECT_EQ(v[0].diffuse >> 24, 0u);
        // With the light along up, the product is 1 on the top, 0 on the sides and -1 below, so
        // red is 255, 128 and 1. The added 1e-4 keeps a value rounded to just under a whole number
        // from being truncated one lower.
        Vec3 n = normalized(outward);
        // red: the light against the inward normal, 1 .. 255.
        EXPECT_EQ(channel(v[0].diffuse, 16), static_cast<int>(128.0f + 127.0f * dot(n, up) + 1e-4f)) << i;
        if (n.y > 0.99f) {
            ++topTriangles;
            // Green and blue stay at the middle value 128 because up has no part along this face's
            // t or b.
            EXPECT_EQ(v[0].diffuse, 0x00FF8080u);
            for (int k = 0; k < 3; ++k) {
                // t = (0, 0, -1), b = (-1, 0, 0), scaled by the texture scale, on the body point plus offset.
                float bx = v[k].x - 10 + 0.25f, bz = v[k].z - 30 + 0.75f;
                EXPECT_FLOAT_EQ(v[k].u, -0.5f * bz);
                EXPECT_FLOAT_EQ(v[k].v, -0.5f * bx);
                EXPECT_FLOAT_EQ(v[k].y, 22);
            }
        }
        if (n.y < -0.99f) { EXPECT_EQ(channel(v[0].diffuse, 16), 1); }
    }
    EXPECT_EQ(topTriangles, 2);
}

TEST_F(LightGeometryTest, FansStartAtTheFirstCornerInCornerOrder) {
    Body* box = createBox(1, -1, 1, 0, 0, 0, 0, 1);
    buildLightGeometry(up);
    const Face& f = box->faces[0];
    const SceneVertex* tri = &lightGeometry.triangles[0];
    const int expected[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k) {
            Vec3 p = box->vertices[f.corners[expected[t][k]].index].position;
            EXPECT_FLOAT_EQ(tri[3 * t + k].x, p.x);
            EXPECT_FLOAT_EQ(tri[3 * t + k].y, p.y);
            EXPECT_FLOAT_EQ(tri[3 * t + k].z, p.z);
        }
}

TEST_F(LightGeometryTest, SilhouetteSidesAreExtrudedAwayFromTheLightAndFaceIntoTheVolume) {
    Body* box = createBox(1, -2, 3, 10, 20, 30, 0, 1);
    buildLightGeometry(up);
    const LightGeometry& g = lightGeometry;
    int away = 0;
    for (const Face* f = box->faces; f != box->facesEnd; ++f) away += f->awayFromLight;
    EXPECT_EQ(away, 1) << "only the bottom is averted; edge-on sides count as lit";
    ASSERT_EQ(g.shadowTriangleCount, 8) << "the four bottom edges";
    for (int i = 0; i < g.shadowTriangleCount; ++i) {
        const ShadowVertex* v = &g.shadow[3 * i];
        Vec3 inward = cross(sub(at(v[1]), at(v[0])), sub(at(v[2]), at(v[0])));
        // The target has the corner's own height, so this vector runs horizontally to the box's
        // vertical axis. A positive product means the wall's front looks into the volume.
        Vec3 toAxis = sub(Vec3{10, at(v[0]).y, 30}, at(v[0]));
        EXPECT_GT(dot(inward, toAxis), 0) << "shadow triangle " << i;
        int low = 0;
        for (int k = 0; k < 3; ++k) {
            // Unmoved corners are on the bottom at y = 18; moving them 40 away from a light
            // overhead gives -22.
            if (std::fabs(v[k].y - (18 - 40)) < 1e-4f) ++low;
            else EXPECT_FLOAT_EQ(v[k].y, 18);
        }
        EXPECT_EQ(low, i % 2 == 0 ? 1 : 2) << "(E0, E1, E1 + x) then (E0, E1 + x, E0 + x)";
    }
}

TEST_F(LightGeometryTest, TiltedLightAndRotatedBodyUseTheLightInBodyCoordinates) {
    Body* box = createBox(1, -1, 1, 0, 5, 0, 0, 1);
    rotateRowsZ(box->orientation, 0.5f);
    rotateRowsX(box->orientation, 0.3f);
    Vec3 light = normalized(Vec3{0.3f, 1, 0.5f});
    shadowLength = 150;
    buildLightGeometry(light);
    const LightGeometry& g = lightGeometry;
    for (int i = 0; i < g.triangleCount; ++i) {
        const SceneVertex* v = &g.triangles[3 * i];
        Vec3 n = normalized(cross(sub(at(v[1]), at(v[0])), sub(at(v[2]), at(v[0]))));
        // Truncation to a whole channel value can lose almost 1, and rounding in the rotated
        // normal a little more.
        EXPECT_NEAR(channel(v[0].diffuse, 16), 128.0f + 127.0f * dot(n, light), 1.01f) << i;
    }
    // Three faces averted from a general direction: a six-edge silhouette.
    EXPECT_EQ(g.shadowTriangleCount, 12);
    for (int i = 0; i < 3 * g.shadowTriangleCount; ++i) {
        Vec3 p = at(g.shadow[i]);
        float lift = dot(sub(p, box->position), light);
        // A corner is at most sqrt(3), about 1.73, from the centre, so unmoved ones lie above -2
        // along the light and moved ones within 2 of -150.
        EXPECT_TRUE(lift > -2 || std::fabs(lift + 150) < 2) << "corner or corner moved 150 away from the light";
    }
}

TEST_F(LightGeometryTest, RemovedBodiesAreSkippedAndMaterialsAreSortedStably) {
    const int materials[] = {3, 1, 3, 0, 7};
    for (int i = 0; i < 5; ++i) createBox(1, -1, 1, static_cast<float>(10 * i), 0, 0, materials[i], 1);
    world.bodies[4].removed = 1;
    buildLightGeometry(up);
    LightGeometry& g = lightGeometry;
    ASSERT_EQ(g.triangleCount, 48);
    EXPECT_EQ(g.materialTriangles[7], 0);
    std::vector<SceneVertex> sorted(3 * g.triangleCount);
    sortByMaterial(g, sorted.data());
    // Starts are running totals of triangles: 12 for material 0, 12 more for 1, none for 2 and 24
    // for 3. So 3 starts at 24 and 4 at 48.
    EXPECT_EQ(g.materialStart[0], 0);
    EXPECT_EQ(g.materialStart[1], 12);
    EXPECT_EQ(g.materialStart[3], 24);
    EXPECT_EQ(g.materialStart[4], 48);
    // Body x positions in sorted order: material 0 (body 3), 1 (body 1), then 3 (bodies 0 and 2).
    const float expectedX[] = {30, 10, 0, 20};
    for (int block = 0; block < 4; ++block)
        for (int t = 0; t < 12; ++t)
            EXPECT_NEAR(sorted[3 * (12 * block + t)].x, expectedX[block], 1.01f) << block << ":" << t;
}

TEST_F(LightGeometryTest, BodiesWithNaNOrInfinityAreNotDrawn) {
    createBox(1, -1, 1, 0, 0, 0, 1, 1);
    createBox(1, -1, 1, 5, 0, 0, 1, 1)->position.y = NAN;
    createBox(1, -1, 1, 9, 0, 0, 1, 1)->orientation.m[4] = INFINITY;
    buildLightGeometry(up);
    // Only the first box is left: one bad value in position or orientation drops the whole body,
    // not just some of its faces.
    EXPECT_EQ(lightGeometry.triangleCount, 12);
    for (int i = 0; i < 3 * lightGeometry.triangleCount; ++i) EXPECT_TRUE(std::isfinite(lightGeometry.triangles[i].x));
}

TEST(FaceLightColour, OutOfRangeAndNaNProductsAreClamped) {
    const Vec3 t{1, 0, 0}, b{0, 1, 0}, n{0, 0, 1};
    // t feeds blue, b green and n red, each as 128 - 127 times the clamped product. So 5 becomes 1
    // and red is 1, -9 becomes -1 and blue is 255, and NaN counts as 0, leaving 128.
    EXPECT_EQ(faceLightColour(Vec3{0, 0, 5}, t, b, n) >> 16, 1u);  // clamped to +1
    EXPECT_EQ(faceLightColour(Vec3{-9, 0, 0}, t, b, n) & 255, 255u);  // clamped to -1
    EXPECT_EQ(faceLightColour(Vec3{0, NAN, 0}, t, b, n) >> 8 & 255, 128u);
}

TEST(LightGeometryLimits, FullArraysDropTrianglesAndOddMaterialsUseTheLastSlot) {
    clearBodies();
    Body* box = createBox(1, -1, 1, 0, 0, 0, 500, 1);
    auto g = std::make_unique<LightGeometry>();
    clearLightGeometry(*g);
    Vec3 light = normalized(Vec3{0.3f, 1, 0.5f});
    for (int i = 0; i < 3000; ++i) addBodyGeometry(*g, *box, light, 40);
    EXPECT_EQ(g->triangleCount, maxLightTriangles);
    EXPECT_EQ(g->materialTriangles[materialCount - 1], maxLightTriangles);
    EXPECT_EQ(g->shadowTriangleCount, maxLightTriangles);
    // Each call offers 12 lit triangles and 12 shadow ones, two for each of six silhouette edges.
    // dropped counts what either list refused: the 72000 offered less two full lists.
    EXPECT_EQ(g->dropped, 3000 * 24 - 2 * maxLightTriangles);
    std::vector<SceneVertex> sorted(3 * maxLightTriangles);
    sortByMaterial(*g, sorted.data());
    EXPECT_EQ(g->materialStart[materialCount - 1], 0);
    box->material = -3;
    clearLightGeometry(*g);
    addBodyGeometry(*g, *box, light, 40);
    EXPECT_EQ(g->pairs[0].material, materialCount - 1);
    clearBodies();
}
