/*
 * Cuts boxes with planes and checks that what remains is a closed convex body whose planes, volume
 * and centroid agree. clipBody reads a source, keeps the side where n·p is greater than the given
 * distance, and writes the result to a separate body; the tests then call massProperties before
 * they read volume or centroid. The world's two scratch bodies take the results, and one result
 * can be the source of the next cut. The heap that serves the clipper is tested by itself at the
 * end.
 */
#include "physics/clip.h"
#include "physics/clip_heap.h"
#include "physics_fixture.h"

using ClipTest = PhysicsTest;

namespace {

struct FaceSummary {
    int corners;
    float weight;
};

float minY(const Body& b) {
    // A body without vertices would return this start value, so callers make sure there are some.
    float m = 1e30f;
    for (const Vertex* v = b.vertices; v != b.verticesEnd; ++v) m = std::fmin(m, v->position.y);
    return m;
}
float maxY(const Body& b) {
    float m = -1e30f;
    for (const Vertex* v = b.vertices; v != b.verticesEnd; ++v) m = std::fmax(m, v->position.y);
    return m;
}

// Every corner of every face lies on its plane and every vertex is inside
// every plane: the planes describe the geometry.
void expectConsistentPlanes(const Body& b) {
    // Normals point inward, so inside means n·p - offset is at least 0, here with a small
    // tolerance. A body without faces passes unnoticed, so callers check for that first.
    for (const Face* f = b.faces; f != b.facesEnd; ++f) {
        for (int k = 0; k < f->cornerCount; ++k)
            EXPECT_NEAR(dot(f->normal, f->corners[k].vertex->position), f->offset, 1e-4f);
        for (const Vertex* v = b.vertices; v != b.verticesEnd; ++v)
            EXPECT_GE(dot(f->normal, v->position) - f->offset, -1e-4f);
    }
}

}  // namespace

TEST_F(ClipTest, KeepAllNothingOrLowerHalf) {
    Body* box = createBox(1, -1, 1, 0, 0, 0, 0, 1);
    Body& dst = world.scratchB;

    clipBody(dst, *box, Vec3{0, 1, 0}, -5);
    ASSERT_EQ(faceCount(dst), 6);
    ASSERT_EQ(vertexCount(dst), 8);
    // With nothing cut away, the faces must come through in the same order with identical numbers,
    // hence the exact comparison by index.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dst.faces[i].normal.x, box->faces[i].normal.x);
        EXPECT_EQ(dst.faces[i].normal.y, box->faces[i].normal.y);
        EXPECT_EQ(dst.faces[i].offset, box->faces[i].offset);
        EXPECT_EQ(dst.faces[i].weight, 1.0f);
    }
    massProperties(dst);
    EXPECT_FLOAT_EQ(dst.volume6, 48.0f);

    clipBody(dst, *box, Vec3{0, 1, 0}, 5);
    EXPECT_TRUE(isEmpty(dst));

    // Keep n·p > 0 with n pointing down: the lower half.
    clipBody(dst, *box, Vec3{0, -1, 0}, 0);
    ASSERT_EQ(vertexCount(dst), 8);
    ASSERT_EQ(faceCount(dst), 6);
    int cutCount = 0;
    for (const Vertex* v = dst.vertices; v != dst.verticesEnd; ++v) {
        if (v->cut) {
            cutCount += 1;
            EXPECT_FLOAT_EQ(v->position.y, 0.0f);
        } else {
            EXPECT_FLOAT_EQ(v->position.y, -1.0f);
        }
    }
    // The plane y = 0 crosses the four upright edges, giving four new vertices marked as cut; the
    // other four are the old bottom corners.
    EXPECT_EQ(cutCount, 4);
    int caps = 0;
    for (const Face* f = dst.faces; f != dst.facesEnd; ++f) {
        EXPECT_EQ(f->cornerCount, 4);
        if (f->weight < 0) {
            caps += 1;
            // The cap's normal points into the kept half, like every face's.
            EXPECT_LT(f->normal.y, 0.0f);
            // A normal is as long as twice its face's area: the cap is 2 by 2, so 8. Its negative
            // weight tells it from the original faces.
            EXPECT_FLOAT_EQ(f->normal.y, -8.0f);
        }
    }
    EXPECT_EQ(caps, 1);
    EXPECT_FLOAT_EQ(minY(dst), -1.0f);
    EXPECT_FLOAT_EQ(maxY(dst), 0.0f);
    expectConsistentPlanes(dst);
    massProperties(dst);
    EXPECT_FLOAT_EQ(dst.volume6, 24.0f);
    EXPECT_NEAR(dst.centroid.y, -0.5f, 1e-5f);
}

TEST_F(ClipTest, OversizedSourceGivesEmptyResult) {
    Body* box = createBox(1, -1, 1, 0, 0, 0, 0, 1);
    // Only the count is faked. The plane at -5 would keep the whole box, so an empty result can
    // only come from the size check.
    box->verticesEnd = box->vertices + 257;  // pretend: room is there
    clipBody(world.scratchA, *box, Vec3{0, 1, 0}, -5);
    EXPECT_TRUE(isEmpty(world.scratchA));
    EXPECT_EQ(vertexCount(world.scratchA), 0);
    box->verticesEnd = box->vertices + 8;
}

// Repeated oblique clips keep the polyhedron closed and its planes right.
TEST_F(ClipTest, ObliqueClipsStayConsistent) {
    Body* box = createBox(1, -2, 3, 0, 0, 0, 0, 1);
    const Vec3 planes[] = {{1, 1, 0}, {0.3f, -1, 0.7f}, {-1, 0.2f, 0.5f}, {0.1f, 0.1f, -1}};
    Body* src = box;
    Body* dst = &world.scratchA;
    float volume = 288.0f;
    for (Vec3 n : planes) {
        // The origin gives n·p = 0, which is above -0.2, so it survives each cut and the body
        // cannot become empty.
        clipBody(*dst, *src, n, -0.2f);
        ASSERT_FALSE(isEmpty(*dst));
        expectConsistentPlanes(*dst);
        massProperties(*dst);
        EXPECT_LT(dst->volume6, volume);
        EXPECT_GT(dst->volume6, 0.0f);
        // Closed surface: the weighted normals of the original faces and the
        // caps balance, so the plain sum of normals vanishes.
        Vec3 plain{0, 0, 0};
        // This works because the normals are scaled by area; unit normals would not cancel in
        // general.
        for (Face* f = dst->faces; f != dst->facesEnd; ++f) addTo(plain, f->normal);
        EXPECT_NEAR(lengthSquared(plain), 0.0f, 1e-6f);
        volume = dst->volume6;
        src = dst;
        // Source and destination swap roles, so a clip never writes over the body it is reading.
        dst = dst == &world.scratchA ? &world.scratchB : &world.scratchA;
    }
}

TEST(ClipHeap, PopsInKeyOrder) {
    ClipHeap heap{};
    // The repeated 2 and -1 check that equal keys all come out, which is why the order test below
    // allows ties.
    const float keys[] = {3, -1, 7, 0.5f, -4, 2, 2, 9, -1};
    for (float k : keys) heapPush(heap, k, Vec3{k, 0, 0});
    float previous = -1e30f;
    for (int i = 0; i < 9; ++i) {
        float key;
        Vec3 n = heapPop(heap, &key);
        EXPECT_GE(key, previous);
        EXPECT_EQ(n.x, key);
        previous = key;
    }
    // Popping an empty heap gives the zero vector, and the key pointer may be left out.
    Vec3 empty = heapPop(heap);
    EXPECT_EQ(lengthSquared(empty), 0.0f);
}
