#pragma once
// Screen rectangles for the shadow-volume draws. A volume side can change
// the stencil only where it passes the depth test; the parts of it that lie
// well below a large level top face of a fixed body, seen through that face
// from above, never do. The rest of the side, projected and padded, bounds
// the pixels its draw can touch, so a scissor to that rectangle leaves the
// stencil exactly as an unscissored draw would.
#include "render/device.h"

// Device pixels, row 0 at the top; empty when width or height is 0.
struct ScreenRect {
    int x, y, width, height;
};

inline bool isEmpty(const ScreenRect& r) { return r.width <= 0 || r.height <= 0; }
ScreenRect unite(const ScreenRect& a, const ScreenRect& b);
inline long area(const ScreenRect& r) { return isEmpty(r) ? 0 : static_cast<long>(r.width) * r.height; }

// Collects the level top faces of the fixed bodies the eye looks down on;
// once per frame, before volumeBounds.
void findOccluders(Vec3 eye);

// The rectangle outside which none of the `triangleCount` shadow triangles
// can pass the depth test, for the current view and projection on a
// width x height back buffer. With `mayShow`, also says per triangle
// whether any of it can pass the depth test: a triangle wholly hidden, or
// wholly behind the eye, can be left out of the draw.
ScreenRect volumeBounds(const ShadowVertex* triangles, int triangleCount, int width, int height,
                        bool* mayShow = nullptr);
