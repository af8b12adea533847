#pragma once
// Screen rectangles for the shadow-volume draws. A volume side can change
// the stencil only where it passes the depth test; the parts of it that lie
// far enough below a large level top face of a fixed body, seen through
// that face from above, never do. The rest of the side, projected and
// padded, bounds the pixels its draw can touch, so a scissor to that
// rectangle leaves the stencil exactly as an unscissored draw would.
#include "render/device.h"

// Device pixels, row 0 at the top; empty when width or height is 0.
struct ScreenRect {
    int x, y, width, height;
};

inline bool isEmpty(const ScreenRect& r) { return r.width <= 0 || r.height <= 0; }
ScreenRect unite(const ScreenRect& a, const ScreenRect& b);
inline long area(const ScreenRect& r) { return isEmpty(r) ? 0 : static_cast<long>(r.width) * r.height; }

// Collects the level top faces of the fixed bodies the eye looks down on,
// for the current view and projection on a width x height back buffer;
// once per frame, before triangleBounds.
void findOccluders(Vec3 eye, int width, int height);

// Per shadow triangle, the rectangle outside which it cannot pass the depth
// test; empty when no part of it can (wholly hidden, or wholly behind the
// eye), so it can be left out of the draw.
void triangleBounds(const ShadowVertex* triangles, int triangleCount, ScreenRect* rects);

// One scissored draw of the triangles first .. first + count - 1.
struct VolumeDraw {
    int first, count;
    ScreenRect scissor;
};

// Splits `count` triangles with their rectangles into runs of consecutive
// ones, each drawn scissored to the union of its rectangles, in at most
// maxDraws (>= 1) draws; returns how many. Neighbours whose rectangles lie
// close together share a run; the closeness allowed grows until the runs
// fit, so where draws are dear few are made.
int planVolumeDraws(const ScreenRect* rects, int count, int maxDraws, VolumeDraw* draws);
