#include "render/volume_bounds.h"

#include <algorithm>
#include <cmath>

#include "physics/world.h"
#include "platform/debug_assert.h"

namespace {

constexpr int maxOccluders = 8;
constexpr int maxOccluderCorners = 16;
constexpr int maxPolygon = 4 + 2 * maxOccluders;
constexpr double minOccluderArea = 100.0;
// How far below a top face a point must lie to count as hidden by it, tried
// tightest first: a point just under the face is hidden only where it is
// near the eye, since the depth buffer resolves less with distance.
constexpr double hiddenDepths[] = {0.05, 0.2, 0.8, 3.2};
// A hidden point lies this many steps of the 24-bit depth buffer behind the
// face, far above the rounding of the interpolated depth...
constexpr double hiddenDepthSteps = 16;
constexpr double depthStep = 1.0 / 16777216;
// ...and its sight line crosses the face this many pixels inside its
// projected edges, far above the snapping of the face's corners to the
// rasteriser's subpixel grid.
constexpr double insidePixels = 0.25;
// Nothing farther is trusted to be hidden; nor are sight lines crossing the
// face this near the eye, where the near plane (0.1) may cut the face away.
constexpr double farthestDepth = 400.0;
constexpr double nearestCrossing = 1.0;
// What lies nearer is cut away first: the near plane removes it anyway.
constexpr double nearestDepth = 0.05;
constexpr double padPixels = 2.0;
constexpr double levelTolerance = 1e-3;

struct Point {
    double x, y, z;
};

struct Occluder {
    double height;
    double x[maxOccluderCorners], z[maxOccluderCorners];
    int count;
    double area;  // signed, in x-z
    // Edge i runs from corner i to the next: its direction and length,
    // worked out once instead of for every point tested.
    double ex[maxOccluderCorners], ez[maxOccluderCorners], length[maxOccluderCorners];
};

Occluder occluders[maxOccluders];
int occluderCount;
Point eyePoint;
double viewProjection[16];
int screenWidth, screenHeight;
// Of the projection: the depth buffer holds a - depthScale / w, and
// focalPixels is the smaller of the two focal lengths.
double depthScale, focalPixels;

Point toPoint(Vec3 v) { return Point{v.x, v.y, v.z}; }

double signedArea(const Occluder& o) {
    double s = 0;
    for (int i = 0; i < o.count; ++i) {
        int j = (i + 1) % o.count;
        s += o.x[i] * o.z[j] - o.x[j] * o.z[i];
    }
    return s / 2;
}

// A top face: its inward normal points straight down and its corners are level.
bool levelTopFace(const Body& b, const Face& f, Occluder* out) {
    if (f.cornerCount < 3 || f.cornerCount > maxOccluderCorners) return false;
    Vec3 n = normalized(transposeTimes(b.orientation, f.normal));
    if (!(n.y < -0.9999f)) return false;
    double low = 1e30, high = -1e30;
    for (int k = 0; k < f.cornerCount; ++k) {
        Point p = toPoint(add(transposeTimes(b.orientation, f.corners[k].vertex->position), b.position));
        out->x[k] = p.x;
        out->z[k] = p.z;
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    if (high - low > levelTolerance) return false;
    out->count = f.cornerCount;
    out->height = low;
    out->area = signedArea(*out);
    for (int i = 0; i < out->count; ++i) {
        int j = (i + 1) % out->count;
        out->ex[i] = out->x[j] - out->x[i];
        out->ez[i] = out->z[j] - out->z[i];
        out->length[i] = std::sqrt(out->ex[i] * out->ex[i] + out->ez[i] * out->ez[i]);
    }
    return std::fabs(out->area) >= minOccluderArea && eyePoint.y > high + hiddenDepths[0];
}

// The crossings cx, cz (n of them) lie inside the face, each edge's
// distance at least `pixels` on screen. A step u across an edge at crossing c
// moves the pixel by at least focalPixels * |u| * sqrt(above^2 + a^2) /
// |c - eye|^2, where a is c - eye along the edge: foreshortened most across
// an edge the sight line runs over, least along one it runs beside. The
// smallest |a| of the crossings' hull lies at a corner or is 0, and
// |c - eye|^2 is largest at a corner (`reach`).
bool wellInside(const Occluder& o, const double* cx, const double* cz, int n, double above, double reach,
                double pixels) {
    double sign = o.area > 0 ? 1.0 : -1.0;
    for (int i = 0; i < o.count; ++i) {
        double tx = o.ex[i] / o.length[i], tz = o.ez[i] / o.length[i];
        double low = 1e30, high = -1e30;
        for (int k = 0; k < n; ++k) {
            double a = tx * (cx[k] - eyePoint.x) + tz * (cz[k] - eyePoint.z);
            low = std::min(low, a);
            high = std::max(high, a);
        }
        double along = low <= 0 && high >= 0 ? 0 : std::min(std::fabs(low), std::fabs(high));
        double margin = pixels * reach / (focalPixels * std::sqrt(above * above + along * along));
        for (int k = 0; k < n; ++k)
            if (!(sign * (o.ex[i] * (cz[k] - o.z[i]) - o.ez[i] * (cx[k] - o.x[i])) >= margin * o.length[i]))
                return false;
    }
    return true;
}

void clipSpace(const Point& p, double* c) {
    for (int j = 0; j < 4; ++j)
        c[j] = p.x * viewProjection[j] + p.y * viewProjection[4 + j] + p.z * viewProjection[8 + j] + viewProjection[12 + j];
}

// The w of clipSpace alone, by the same sums.
double clipW(const Point& p) {
    return p.x * viewProjection[3] + p.y * viewProjection[7] + p.z * viewProjection[11] + viewProjection[15];
}

// Every point of the convex polygon, lying at least `depth` below the face,
// is hidden by it: its corners are, and the sight lines from the eye through
// a convex polygon below the face cross the face in the convex hull of the
// corners' crossings.
//
// A point p with crossing c lies |p - eye| * depth / (eye.y - p.y) beyond c
// along its sight line, so (with w_c <= w_p) the depth buffer tells them
// apart by at least depthScale * depth / ((eye.y - p.y) * w_p); both factors
// are largest at corners. And the crossings must lie far enough inside the
// face's edges for its pixels to cover them (wellInside).
bool hiddenBy(const Occluder& o, const Point* poly, int n, double depth) {
    double above = eyePoint.y - o.height;
    double farthest = 0, drop = 0, reach = 0;
    double cx[maxPolygon], cz[maxPolygon];
    for (int i = 0; i < n; ++i) {
        const Point& p = poly[i];
        double w = clipW(p);
        if (!(w <= farthestDepth)) return false;
        farthest = std::max(farthest, w);
        drop = std::max(drop, eyePoint.y - p.y);
        double t = above / (eyePoint.y - p.y);
        Point c{eyePoint.x + (p.x - eyePoint.x) * t, o.height, eyePoint.z + (p.z - eyePoint.z) * t};
        if (!(clipW(c) >= nearestCrossing)) return false;
        double dx = c.x - eyePoint.x, dz = c.z - eyePoint.z;
        reach = std::max(reach, dx * dx + above * above + dz * dz);
        cx[i] = c.x;
        cz[i] = c.z;
    }
    if (!(depthScale * depth >= hiddenDepthSteps * depthStep * drop * farthest)) return false;
    return wellInside(o, cx, cz, n, above, reach, insidePixels);
}

// The part of the polygon on one side of the level y = level.
int clipAtLevel(const Point* in, int n, double level, bool keepBelow, Point* out) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Point& a = in[i];
        const Point& b = in[(i + 1) % n];
        bool aIn = keepBelow ? a.y < level : a.y >= level;
        bool bIn = keepBelow ? b.y < level : b.y >= level;
        if (aIn) out[m++] = a;
        if (aIn != bIn) {
            double t = (level - a.y) / (b.y - a.y);
            out[m++] = Point{a.x + (b.x - a.x) * t, level, a.z + (b.z - a.z) * t};
        }
    }
    return m;
}

struct Bounds {
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    bool whole = false;
};

// What is left of one triangle once the parts hidden by each occluder,
// lowest first, are cut away, projected into the bounds. False when nothing
// is left.
bool addTriangle(Bounds& bounds, const ShadowVertex* v) {
    // In front of the eye only, first: what lies behind it is never drawn,
    // and the sight lines of what is left all cross an occluder ahead.
    Point poly[maxPolygon], lower[maxPolygon], upper[maxPolygon];
    double w[3];
    for (int k = 0; k < 3; ++k) {
        lower[k] = Point{v[k].x, v[k].y, v[k].z};
        w[k] = clipW(lower[k]);
    }
    int n = 0;
    for (int k = 0; k < 3; ++k) {
        const Point& a = lower[k];
        const Point& b = lower[(k + 1) % 3];
        double wa = w[k], wb = w[(k + 1) % 3];
        bool aIn = wa >= nearestDepth, bIn = wb >= nearestDepth;
        if (aIn) poly[n++] = a;
        if (aIn != bIn) {
            // The depth of a point is affine in its position.
            double t = (nearestDepth - wa) / (wb - wa);
            poly[n++] = Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        }
    }
    KV_ASSERT(occluderCount <= maxOccluders);
    for (int i = 0; i < occluderCount && n > 0; ++i) {
        for (double depth : hiddenDepths) {
            double level = occluders[i].height - depth;
            int below = clipAtLevel(poly, n, level, true, lower);
            if (below == 0) break;
            if (!hiddenBy(occluders[i], lower, below, depth)) continue;
            n = clipAtLevel(poly, n, level, false, upper);
            std::copy(upper, upper + n, poly);
            break;
        }
    }
    for (int k = 0; k < n; ++k) {
        double c[4];
        clipSpace(poly[k], c);
        // The cut point itself may come out a hair nearer.
        if (!(c[3] > 0.5 * nearestDepth)) {
            bounds.whole = true;
            return true;
        }
        double x = (c[0] / c[3] + 1) / 2 * screenWidth, y = (1 - c[1] / c[3]) / 2 * screenHeight;
        bounds.x0 = std::min(bounds.x0, x);
        bounds.x1 = std::max(bounds.x1, x);
        bounds.y0 = std::min(bounds.y0, y);
        bounds.y1 = std::max(bounds.y1, y);
    }
    return n > 0;
}

int clampTo(double v, int high) { return v < 0 ? 0 : v > high ? high : static_cast<int>(v); }

}  // namespace

ScreenRect unite(const ScreenRect& a, const ScreenRect& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

void findOccluders(Vec3 eye, int width, int height) {
    eyePoint = toPoint(eye);
    screenWidth = width;
    screenHeight = height;
    const Matrix4& view = currentView();
    const Matrix4& projection = currentProjection();
    double sx = projection.m[0], sy = projection.m[5];
    depthScale = std::fabs(static_cast<double>(projection.m[14]));
    focalPixels = std::min(width * sx, height * sy) / 2;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += static_cast<double>(view.m[4 * r + k]) * projection.m[4 * k + c];
            viewProjection[4 * r + c] = s;
        }
    occluderCount = 0;
    // A projection that is not the usual perspective one hides nothing.
    if (!(focalPixels > 0 && depthScale > 0)) return;
    for (int i = 0; i < world.bodyCount; ++i) {
        const Body& b = world.bodies[i];
        if (b.removed || !b.fixed) continue;
        for (const Face* f = b.faces; f != b.facesEnd; ++f) {
            Occluder o;
            if (!levelTopFace(b, *f, &o)) continue;
            if (occluderCount < maxOccluders) {
                occluders[occluderCount++] = o;
                continue;
            }
            // Full: the largest faces hide the most.
            Occluder* smallest = std::min_element(occluders, occluders + occluderCount, [](const Occluder& x, const Occluder& y) {
                return std::fabs(x.area) < std::fabs(y.area);
            });
            if (std::fabs(smallest->area) < std::fabs(o.area)) *smallest = o;
        }
    }
    KV_ASSERT(occluderCount <= maxOccluders);
    // Lowest first: each higher face then only has to hide the band above the one below.
    // GCC 12 warns that std::sort's paths for long ranges would index past the
    // array; the count never exceeds maxOccluders, so those paths never run.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    std::sort(occluders, occluders + occluderCount, [](const Occluder& x, const Occluder& y) { return x.height < y.height; });
#pragma GCC diagnostic pop
}

void triangleBounds(const ShadowVertex* triangles, int triangleCount, ScreenRect* rects) {
    for (int i = 0; i < triangleCount; ++i) {
        Bounds bounds;
        if (!addTriangle(bounds, triangles + 3 * i)) {
            rects[i] = ScreenRect{0, 0, 0, 0};
            continue;
        }
        if (bounds.whole) {
            rects[i] = ScreenRect{0, 0, screenWidth, screenHeight};
            continue;
        }
        int x0 = clampTo(std::floor(bounds.x0 - padPixels), screenWidth);
        int x1 = clampTo(std::ceil(bounds.x1 + padPixels), screenWidth);
        int y0 = clampTo(std::floor(bounds.y0 - padPixels), screenHeight);
        int y1 = clampTo(std::ceil(bounds.y1 + padPixels), screenHeight);
        rects[i] = ScreenRect{x0, y0, x1 - x0, y1 - y0};
    }
}

namespace {

// A run may cover this many pixels more than its rectangles, to save the
// cost of a draw (rectangles of neighbouring triangles mostly overlap), and
// grows to at most runPixels: beyond, a long side's hidden parts would fill
// inside its neighbours' rectangles at more cost than a draw of its own.
constexpr long long runSlack = 64 * 64;
constexpr long long runPixels = 128 * 128;

int planRuns(const ScreenRect* rects, int count, long long slack, long long limit, int maxDraws, VolumeDraw* draws) {
    int made = 0;
    for (int t = 0; t < count; ++t) {
        const ScreenRect& r = rects[t];
        if (made > 0) {
            VolumeDraw& last = draws[made - 1];
            ScreenRect merged = unite(last.scissor, r);
            long long grown = area(merged);
            if (grown <= area(last.scissor) + area(r) + slack && grown <= limit) {
                last.scissor = merged;
                ++last.count;
                continue;
            }
        }
        if (made == maxDraws) return -1;
        draws[made++] = VolumeDraw{t, 1, r};
    }
    return made;
}

}  // namespace

int planVolumeDraws(const ScreenRect* rects, int count, int maxDraws, VolumeDraw* draws) {
    if (maxDraws < 1) maxDraws = 1;
    // Doubling, the allowances pass any screen's area within a few dozen
    // rounds, and then everything is one run.
    for (long long grow = 1;; grow *= 2) {
        int made = planRuns(rects, count, runSlack * grow, runPixels * grow, maxDraws, draws);
        if (made >= 0) return made;
    }
}
