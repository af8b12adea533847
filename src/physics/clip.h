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
bool clipBody(Body& dst, Body& src, Vec3 n, float d, bool deferPlanes = false);
// Forms the planes a deferring clip left due.
void formDuePlanes(Body& body);
// True when clipBody(dst, src, n, d) would keep every vertex of src.
bool keepsEveryVertex(const Body& src, Vec3 n, float d);

// Steps taken by every clipBody so far (vertices tested, corners walked,
// crossings searched): what a cut costs, for those who must pay for it.
extern long long clipWork;

inline bool isEmpty(const Body& b) { return b.facesEnd == b.faces; }
