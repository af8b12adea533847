#include "arena/arena_build.h"
#include "physics/contact.h"
#include "physics/mat3.h"
#include "physics/world.h"

namespace {

// A slab 360 x 6 x 360 whose top is at y = -1.
void addFloor() {
    Body* floor = createBox(180.0f, -3.0f, 180.0f, 0.0f, -4.0f, 0.0f, 1, 0.03125f);
    makeFixed(*floor);
}

// The platform, 62 x 6 x 62 on top; its bottom is stretched in z so that
// the front and back slope while the sides stay vertical.
void addMound(int material) {
    Body* mound = createBox(31.0f, -3.0f, 31.0f, 0.0f, 2.0f, 0.0f, material, 0.0625f);
    for (Vertex* v = mound->vertices; v != mound->verticesEnd; ++v)
        if (v->position.y < 0.0f) v->position.z *= 1.1548387f;
    reframeBody(*mound, 1);
    finishBody(*mound);
    makeFixed(*mound);
}

// Four straight rows of six breakable pieces, 27 from the centre; the rows
// cross near the corners.
void addEdgeRows(int material) {
    for (int side = 0; side < 4; ++side) {
        Vec3 turn{0.0f, static_cast<float>(side) * 1.5707964f, 0.0f};
        for (int j = 0; j < 6; ++j) {
            Body* piece = createBox(8.0f, -4.0f, 0.5f, (static_cast<float>(j) - 2.5f) * 18.0f, 3.0f, 27.0f, material, 0.0625f);
            rotateRowsByVector(piece->orientation, turn);
            rotateByVector(piece->position, turn);
            makeFixed(*piece);
            piece->breakImpulse = 40.0f;
            piece->massScale = 3.0f;
            piece->impactSound = EffectSound::RingEdge;
            piece->impactGain = 0.6f;
        }
    }
}

// 31 straw pieces in a circle on the mound top, each tilted by 45 degrees
// about its own x axis.
void addStrawRing(int material) {
    for (int k = 0; k < 31; ++k) {
        Vec3 turn{0.0f, static_cast<float>(k) * 0.2026834f, 0.0f};
        Body* straw = createBox(2.6f, -0.2f, 0.45f, 0.0f, 5.0f, ringRadius, material, 0.125f);
        rotateRowsByVector(straw->orientation, turn);
        rotateByVector(straw->position, turn);
        rotateRowsX(straw->orientation, -0.7853982f);
        makeFixed(*straw);
    }
}

}  // namespace

void buildDefaultRing(int material) {
    clearArenaWorld();
    addFloor();
    addMound(material);
    addEdgeRows(material);
    addStrawRing(material);
    shadowLength = ringShadowLength;
}
