#pragma once
// The plane clipper shared by collision, cut planes and fracture.
#include "physics/body.h"

constexpr int maxClipSourceVertices = 256;
constexpr int maxClipSourceFaces = 256;
constexpr int maxClipCrossings = 1024;

// Writes into dst the part of src whose points p satisfy n·p > d (src body
// coordinates). dst needs its own lists. Empty when dst has no faces.
// Returns true when dst is in walk order: its vertices listed in the order
// its faces first use them, every face with three corners or more. A
// clip of such a body by a plane that keeps every vertex gives the body
// back exactly, so that clip can be skipped.
//
// With deferPlanes, the faces the clip changes keep their old normal and
// offset and are marked planeDue instead: a chain of clips whose middle
// results are never used as bodies forms each plane only once, at the
// end (formDuePlanes), from the very corners it would have been formed
// from. A clip without deferPlanes forms the due planes of its source.
//
// With a record, the clip also notes where each output vertex and face
// came from (ClipRecord).
struct ClipRecord;
bool clipBody(Body& dst, Body& src, Vec3 n, float d, bool deferPlanes = false, ClipRecord* record = nullptr);
// Forms the planes a deferring clip left due.
void formDuePlanes(Body& body);
// What a clip made from its source, so that the same clip of a source of
// the same shape, cutting the same edges, can be done again with nothing
// but the arithmetic. Output vertex k is a copy of source vertex from[k]
// (to[k] = -1) or the crossing of the edge from[k]→to[k] in the order the
// crossing was formed; output face k continues source face faceSource[k],
// or is the cap (-1). A clip with more to note than fits notes full.
constexpr int maxRecordedVertices = 64;
constexpr int maxRecordedFaces = 32;
struct ClipRecord {
    int8_t from[maxRecordedVertices];
    int8_t to[maxRecordedVertices];
    int vertexCount;
    int8_t faceSource[maxRecordedFaces];
    int faceCount;
    bool full;
};

// True when clipBody(dst, src, n, d) would keep every vertex of src.
bool keepsEveryVertex(const Body& src, Vec3 n, float d);

// Steps taken by every clipBody so far (vertices tested, corners walked,
// crossings searched): what a cut costs, for those who must pay for it.
extern long long clipWork;

inline bool isEmpty(const Body& b) { return b.facesEnd == b.faces; }
