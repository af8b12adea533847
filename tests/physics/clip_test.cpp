#include "physics/clip.h"
#include "physics/clip_heap.h"
#include "physics/fracture.h"
#include "physics/ranmar.h"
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

namespace {

bool sameVertices(const Body& x, const Body& y) {
    if (vertexCount(x) != vertexCount(y)) return false;
    for (int i = 0; i < vertexCount(x); ++i) {
        const Vertex &p = x.vertices[i], &q = y.vertices[i];
        if (std::memcmp(&p.position, &q.position, sizeof p.position) != 0 || p.cut != q.cut) return false;
    }
    return true;
}

bool sameFaces(const Body& x, const Body& y) {
    if (faceCount(x) != faceCount(y)) return false;
    for (int i = 0; i < faceCount(x); ++i) {
        const Face &f = x.faces[i], &g = y.faces[i];
        if (f.cornerCount != g.cornerCount || f.weight != g.weight || f.tag != g.tag ||
            std::memcmp(&f.normal, &g.normal, sizeof f.normal) != 0 || std::memcmp(&f.offset, &g.offset, sizeof f.offset) != 0)
            return false;
        for (int k = 0; k < f.cornerCount; ++k)
            if (f.corners[k].index != g.corners[k].index) return false;
    }
    return true;
}

}  // namespace

// Collision skips a clip that would keep every vertex of a result in walk
// order; that is exact only if such a clip really gives the body back.
// Random chains of clips of boxes and cut boxes, checked at every link.
TEST_F(ClipTest, AClipKeepingEveryVertexGivesAWalkOrderResultBackUnchanged) {
    Body* box = createBox(1, -2, 3, 0, 0, 0, 0, 1);
    Body* wedge = createBox(1, -1, 1, 0, 0, 0, 0, 1);
    cutBody(*wedge, Vec3{1, 1, 0.3f}, 0.2f);
    Body copy{};
    reserveBodyLists(copy, scratchVertexRoom, scratchCornerRoom, scratchFaceRoom);
    Ranmar r;
    int inWalkOrder = 0, checked = 0;
    for (int chain = 0; chain < 300; ++chain) {
        Body* src = chain % 2 ? box : wedge;
        Body* dst = &world.scratchA;
        for (int link = 0; link < 5; ++link) {
            Vec3 n{r.next() * 2 - 1, r.next() * 2 - 1, r.next() * 2 - 1};
            bool walkOrder = clipBody(*dst, *src, n, r.next() - 0.9f);
            if (isEmpty(*dst)) break;
            if (walkOrder) {
                inWalkOrder += 1;
                // A plane far below every vertex keeps them all.
                Vec3 m{r.next() * 2 - 1, r.next() * 2 - 1, r.next() * 2 - 1};
                ASSERT_TRUE(keepsEveryVertex(*dst, m, -100.0f));
                clipBody(copy, *dst, m, -100.0f);
                checked += 1;
                ASSERT_TRUE(sameVertices(copy, *dst)) << "chain " << chain << " link " << link;
                ASSERT_TRUE(sameFaces(copy, *dst)) << "chain " << chain << " link " << link;
            }
            src = dst;
            dst = dst == &world.scratchA ? &world.scratchB : &world.scratchA;
        }
    }
    EXPECT_GT(checked, 500);
    EXPECT_FALSE(keepsEveryVertex(*box, Vec3{0, 1, 0}, 1.5f));

    // A face of one corner is dropped by a clip, but the vertex it copied
    // first is used first by a later face: not in walk order, and a clip
    // keeping everything does reorder it.
    Body& odd = world.bodies[world.bodyCount++];
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) corners[i] = box->vertices[i].position;
    const int faces[] = {0, -1, 2, 3, 7, 6, -1, 3, 1, 5, 7, -1, 0, 1, 3, 2, -1, 0, 2, 6, 4, -1, 1, 0, 4, 5, -1, 6, 7, 5, 4, -1};
    makePolyhedron(odd, corners, 8, faces, 32);
    EXPECT_FALSE(clipBody(world.scratchA, odd, Vec3{1, 0, 0}, -0.5f));
    clipBody(copy, world.scratchA, Vec3{1, 0, 0}, -100.0f);
    EXPECT_FALSE(sameVertices(copy, world.scratchA));
    releaseBodyLists(copy);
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
