#pragma once
// What collision learnt of a pair's chain of clips at its last test. In a
// heap at rest a pair is clipped by the same planes in the same order,
// cutting the same edges, step after step, or found apart by the same
// plane; only the numbers move. The
// memo keeps the chain's bookkeeping (which planes, which vertices kept,
// where each new vertex and face came from) so that the next test need
// only do the arithmetic, checking as it goes that every plane keeps
// exactly the vertices it kept before. Anything else found different, and
// the pair is clipped in full and the memo noted afresh.
#include <cstdint>

#include "physics/clip.h"

constexpr int maxMemoSteps = 8;      // planes of the other body
constexpr int maxMemoVertices = 64;  // of every body in the chain (a side bit each)
constexpr int maxMemoFaces = maxRecordedFaces;
constexpr int maxMemoCorners = 160;
static_assert(maxMemoVertices <= maxRecordedVertices, "each clip's output is recorded whole");

struct MemoStep {
    uint64_t sides;      // bit k: the plane kept vertex k of the step's source
    int8_t plane;        // face of the other body
    uint8_t clipped;     // 0: the plane kept every vertex and was passed over
    uint8_t sourceCount; // vertices of the step's source
    ClipRecord made;     // what the clip made, when clipped
};

struct PairMemo {
    uint32_t shapeA, shapeB;  // shape serials the chain was learnt on
    int stepCount;            // 0: nothing learnt
    uint8_t apart;            // the last step's plane kept no vertex: no intersection
    MemoStep steps[maxMemoSteps];
    // The intersection: its vertices' origins in A (-1 for vertices made
    // by a clip), its faces' origins in A (-1 for caps), whose planes are
    // formed from their corners, and each face's fan of triangles from its
    // first corner, as vertex indices (the spare lanes of the last four
    // name vertex 0).
    int vertexCount;
    int8_t vertexOrigin[maxMemoVertices];
    int faceCount;
    int8_t faceOrigin[maxMemoFaces];
    uint8_t faceFormed[maxMemoFaces];
    uint8_t faceCorners[maxMemoFaces];
    uint8_t firstTriangle[maxMemoFaces];
    int cornerCount;
    int triangleCount;
    uint8_t triangles[3][maxMemoCorners + 3];
};

// Memos live with the broad phase's near pairs, one slot per pair of its
// list; a new list forgets them all.
void forgetPairMemos();
// The slot's memo, or nullptr when it has none yet.
PairMemo* findPairMemo(int slot);
// A fresh memo for the slot, or nullptr when all are in use.
PairMemo* newPairMemo(int slot);
