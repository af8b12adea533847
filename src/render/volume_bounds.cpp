#include "render/volume_bounds.h"

#include <algorithm>
#include <cmath>

#include "physics/world.h"

namespace {

constexpr int maxOccluders = 8;
constexpr int maxOccluderCorners = 16;
constexpr int maxPolygon = 4 + 2 * maxOccluders;
constexpr double minOccluderArea = 100.0;
// Margins far above the rounding of projection and depth: a point this far
// below the face, whose sight line crosses the face this far inside its
// edges, lies behind it in the depth buffer by many depth steps as long as
// it is nearer than farthestDepth.
constexpr double hiddenDepth = 2.0;
constexpr double insideMargin = 2.0;
constexpr double farthestDepth = 400.0;
// What lies nearer is cut away before projecting: the near plane (0.1)
// removes it anyway.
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
    return std::fabs(out->area) >= minOccluderArea && eyePoint.y > high + hiddenDepth;
}

// Inside the face and at least insideMargin from every edge.
bool wellInside(const Occluder& o, double x, double z) {
    double sign = o.area > 0 ? 1.0 : -1.0;
    for (int i = 0; i < o.count; ++i)
        if (sign * (o.ex[i] * (z - o.z[i]) - o.ez[i] * (x - o.x[i])) < insideMargin * o.length[i]) return false;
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

// Every point of the convex polygon is hidden by the face: its corners are,
// and the sight lines from the eye through a convex polygon below the face
// cross the face in the convex hull of the corners' crossings.
bool hiddenBy(const Occluder& o, const Point* poly, int n) {
    for (int i = 0; i < n; ++i) {
        const Point& p = poly[i];
        if (!(clipW(p) <= farthestDepth)) return false;
        double t = (eyePoint.y - o.height) / (eyePoint.y - p.y);
        if (!wellInside(o, eyePoint.x + (p.x - eyePoint.x) * t, eyePoint.z + (p.z - eyePoint.z) * t)) return false;
    }
    return true;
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
bool addTriangle(Bounds& bounds, const ShadowVertex* v, int width, int height) {
    Point poly[maxPolygon], lower[maxPolygon], upper[maxPolygon];
    int n = 3;
    for (int k = 0; k < 3; ++k) poly[k] = Point{v[k].x, v[k].y, v[k].z};
    for (int i = 0; i < occluderCount && n > 0; ++i) {
        double level = occluders[i].height - hiddenDepth;
        int below = clipAtLevel(poly, n, level, true, lower);
        if (below == 0 || !hiddenBy(occluders[i], lower, below)) continue;
        n = clipAtLevel(poly, n, level, false, upper);
        std::copy(upper, upper + n, poly);
    }
    // In front of the eye only; the depth of a point is affine in its position.
    Point front[maxPolygon];
    double w[maxPolygon];
    for (int k = 0; k < n; ++k) w[k] = clipW(poly[k]);
    int m = 0;
    for (int k = 0; k < n; ++k) {
        const Point& a = poly[k];
        const Point& b = poly[(k + 1) % n];
        double wa = w[k], wb = w[(k + 1) % n];
        bool aIn = wa >= nearestDepth, bIn = wb >= nearestDepth;
        if (aIn) front[m++] = a;
        if (aIn != bIn) {
            double t = (nearestDepth - wa) / (wb - wa);
            front[m++] = Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        }
    }
    for (int k = 0; k < m; ++k) {
        double c[4];
        clipSpace(front[k], c);
        // The cut point itself may come out a hair nearer.
        if (!(c[3] > 0.5 * nearestDepth)) {
            bounds.whole = true;
            return true;
        }
        double x = (c[0] / c[3] + 1) / 2 * width, y = (1 - c[1] / c[3]) / 2 * height;
        bounds.x0 = std::min(bounds.x0, x);
        bounds.x1 = std::max(bounds.x1, x);
        bounds.y0 = std::min(bounds.y0, y);
        bounds.y1 = std::max(bounds.y1, y);
    }
    return m > 0;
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

void findOccluders(Vec3 eye) {
    eyePoint = toPoint(eye);
    const Matrix4& view = currentView();
    const Matrix4& projection = currentProjection();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += static_cast<double>(view.m[4 * r + k]) * projection.m[4 * k + c];
            viewProjection[4 * r + c] = s;
        }
    occluderCount = 0;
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
    // Lowest first: each higher face then only has to hide the band above the one below.
    std::sort(occluders, occluders + occluderCount, [](const Occluder& x, const Occluder& y) { return x.height < y.height; });
}

ScreenRect volumeBounds(const ShadowVertex* triangles, int triangleCount, int width, int height, bool* mayShow) {
    Bounds bounds;
    int i = 0;
    for (; i < triangleCount && !bounds.whole; ++i) {
        bool left = addTriangle(bounds, triangles + 3 * i, width, height);
        if (mayShow) mayShow[i] = left;
    }
    // The whole screen: the rest are not looked at, so they are kept.
    if (mayShow) std::fill(mayShow + i, mayShow + triangleCount, true);
    if (bounds.whole) return ScreenRect{0, 0, width, height};
    if (bounds.x0 > bounds.x1) return ScreenRect{0, 0, 0, 0};
    int x0 = clampTo(std::floor(bounds.x0 - padPixels), width), x1 = clampTo(std::ceil(bounds.x1 + padPixels), width);
    int y0 = clampTo(std::floor(bounds.y0 - padPixels), height), y1 = clampTo(std::ceil(bounds.y1 + padPixels), height);
    return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}
