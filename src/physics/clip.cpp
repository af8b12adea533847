#include "physics/clip.h"

#include <cstdint>

namespace {

constexpr int noLink = -1;

// An edge crossing the plane, shared by the two faces on either side of it:
// the first face to walk the edge creates the vertex, the second finds it.
// Entry-to-exit links through the faces chain the crossings into the cap.
struct Crossing {
    int key;
    int vertex;  // output vertex index; -1 once the cap walk has used it
    int link;
};

struct ClipState {
    Body* dst;
    Vertex* vertexOut;
    FaceCorner* cornerOut;
    Face* faceOut;
    Crossing crossings[maxClipCrossings];
    int crossingCount;
    bool overflow;   // some list's room ran out: the result is discarded
    bool walkOrder;  // see clipBody
    bool deferPlanes;
    ClipRecord* record;
};

void noteVertex(ClipState& s, int from, int to) {
    ClipRecord* r = s.record;
    if (!r) return;
    if (r->vertexCount == maxRecordedVertices || from > INT8_MAX || to > INT8_MAX) {
        r->full = true;
        return;
    }
    r->from[r->vertexCount] = static_cast<int8_t>(from);
    r->to[r->vertexCount] = static_cast<int8_t>(to);
    r->vertexCount += 1;
}

void noteFace(ClipState& s, int source) {
    ClipRecord* r = s.record;
    if (!r) return;
    if (r->faceCount == maxRecordedFaces || source > INT8_MAX) {
        r->full = true;
        return;
    }
    r->faceSource[r->faceCount++] = static_cast<int8_t>(source);
}

// A face whose corners a clip changed needs its plane formed again, as
// does one whose plane is still due. A face kept whole keeps its corners
// in order, so a plane formed later is the one that would be formed now.
void settlePlane(const ClipState& s, Face& f, bool formAgain) {
    if (!formAgain) return;
    if (s.deferPlanes) {
        f.planeDue = 1;
    } else {
        f.planeDue = 0;
        computeFacePlane(f);
    }
}

// Room is checked at every write only when the source is large enough to
// overrun dst's lists (Checked); otherwise a clip cannot outgrow them.
template <bool Checked>
void emitCorner(ClipState& s, int index) {
    if (Checked && s.cornerOut == s.dst->corners + s.dst->cornerRoom) {
        s.overflow = true;
        return;
    }
    *s.cornerOut++ = FaceCorner{s.dst->vertices + index, index};
}

template <bool Checked>
int emitVertex(ClipState& s, const Vertex& v) {
    if (Checked && s.vertexOut == s.dst->vertices + s.dst->vertexRoom) {
        s.overflow = true;
        return 0;
    }
    *s.vertexOut = v;
    return static_cast<int>(s.vertexOut++ - s.dst->vertices);
}

int findCrossing(const ClipState& s, int key) {
    for (int i = 0; i < s.crossingCount; ++i)
        if (s.crossings[i].key == key) return i;
    return -1;
}

// The crossing of edge prev→cur, created at the plane when first met.
template <bool Checked>
int crossingOf(ClipState& s, const FaceCorner& prev, const FaceCorner& cur, Vec3 n, float d) {
    int found = findCrossing(s, cur.index * 65536 + prev.index);
    if (found >= 0) return found;
    if (Checked && s.crossingCount == maxClipCrossings) {
        s.overflow = true;
        return -1;
    }
    Vec3 a = prev.vertex->position, b = cur.vertex->position;
    float na = dot(n, a), nb = dot(n, b);
    float t = (na - d) / (na - nb);
    Vertex v{sub(a, scale(sub(a, b), t)), 1, 1, -1};
    int index = emitVertex<Checked>(s, v);
    noteVertex(s, prev.index, cur.index);
    s.crossings[s.crossingCount] = Crossing{prev.index * 65536 + cur.index, index, noLink};
    return s.crossingCount++;
}

template <bool Checked>
void clipFace(ClipState& s, const Face& f, int index, Vec3 n, float d) {
    if (f.cornerCount <= 0) return;
    int entry = -1, exit = -1, emitted = 0;
    FaceCorner* first = s.cornerOut;
    const Vertex* firstVertex = s.vertexOut;
    const FaceCorner* prev = &f.corners[f.cornerCount - 1];
    for (int k = 0; k < f.cornerCount && !s.overflow; ++k) {
        const FaceCorner* cur = &f.corners[k];
        if (prev->vertex->side != cur->vertex->side) {
            int c = crossingOf<Checked>(s, *prev, *cur, n, d);
            if (c < 0) return;
            (cur->vertex->side ? entry : exit) = c;
            emitCorner<Checked>(s, s.crossings[c].vertex);
            emitted += 1;
        }
        if (cur->vertex->side) {
            if (cur->vertex->remap == -1) {
                cur->vertex->remap = static_cast<int16_t>(emitVertex<Checked>(s, *cur->vertex));
                noteVertex(s, cur->index, -1);
            }
            emitCorner<Checked>(s, cur->vertex->remap);
            emitted += 1;
        }
        prev = cur;
    }
    if (s.overflow) return;
    if (emitted < 3) {
        // Its new vertices are first used by some later face.
        if (s.vertexOut != firstVertex) s.walkOrder = false;
        return;
    }
    if (Checked && s.faceOut == s.dst->faces + s.dst->faceRoom) {
        s.overflow = true;
        return;
    }
    Face& out = *s.faceOut++;
    noteFace(s, index);
    out.normal = f.normal;
    out.offset = f.offset;
    out.corners = first;
    out.weight = f.weight;
    out.tag = f.tag;
    out.cornerCount = emitted;
    out.awayFromLight = 0;
    out.planeDue = 0;
    if (entry >= 0) s.crossings[entry].link = exit;
    settlePlane(s, out, entry >= 0 || f.planeDue);
}

// Chains the crossings into the cap face over the cut. A chain that breaks
// (or loops back on itself anywhere but its start) means a degenerate
// input; the caller then treats the result as empty.
template <bool Checked>
bool buildCap(ClipState& s) {
    FaceCorner* first = s.cornerOut;
    for (int i = 0; i < s.crossingCount; ++i) {
        if (s.crossings[i].vertex == -1) continue;
        int e = i;
        for (int steps = 0;; ++steps) {
            Crossing& c = s.crossings[e];
            if (c.vertex == -1 || steps > s.crossingCount) return false;
            emitCorner<Checked>(s, c.vertex);
            c.vertex = -1;
            if (c.link == noLink) return false;
            e = c.link;
            if (e == i) break;
        }
    }
    if (s.overflow || s.faceOut == s.dst->faces + s.dst->faceRoom) return false;
    Face& cap = *s.faceOut++;
    noteFace(s, -1);
    cap.corners = first;
    cap.cornerCount = static_cast<int32_t>(s.cornerOut - first);
    if (cap.cornerCount < 3) s.walkOrder = false;
    cap.weight = -1.0f;
    cap.tag = 0;  // set by whoever reframes the result
    cap.awayFromLight = 0;
    cap.planeDue = 0;
    settlePlane(s, cap, true);
    return true;
}

}  // namespace

long long clipWork = 0;

namespace {

bool refused(const Body& src) { return vertexCount(src) > maxClipSourceVertices || faceCount(src) > maxClipSourceFaces; }

bool keptSide(Vec3 n, const Vertex& v, float d) { return dot(n, v.position) > d; }

}  // namespace

bool keepsEveryVertex(const Body& src, Vec3 n, float d) {
    if (src.vertices == src.verticesEnd || refused(src)) return false;
    for (const Vertex* v = src.vertices; v != src.verticesEnd; ++v)
        if (!keptSide(n, *v, d)) return false;
    return true;
}

void formDuePlanes(Body& body) {
    for (Face* f = body.faces; f != body.facesEnd; ++f) {
        if (!f->planeDue) continue;
        computeFacePlane(*f);
        f->planeDue = 0;
    }
}

bool clipBody(Body& dst, Body& src, Vec3 n, float d, bool deferPlanes, ClipRecord* record) {
    newShape(dst);
    if (record) {
        record->vertexCount = 0;
        record->faceCount = 0;
        record->full = false;
    }
    clipWork += (src.verticesEnd - src.vertices) + (src.cornersEnd - src.corners);
    if (refused(src)) {
        dst.verticesEnd = dst.vertices;
        dst.cornersEnd = dst.corners;
        dst.facesEnd = dst.faces;
        return false;
    }
    bool anyKept = false;
    for (Vertex* v = src.vertices; v != src.verticesEnd; ++v) {
        v->remap = -1;
        v->side = keptSide(n, *v, d) ? 1 : 0;
        anyKept |= v->side != 0;
    }
    if (!anyKept) {
        dst.facesEnd = dst.faces;
        return false;
    }
    if (dst.corners == nullptr) return false;
    static ClipState s;  // the crossing list is too large for the stack of every caller
    s.dst = &dst;
    s.vertexOut = dst.vertices;
    s.cornerOut = dst.corners;
    s.faceOut = dst.faces;
    s.crossingCount = 0;
    s.overflow = false;
    s.walkOrder = true;
    s.deferPlanes = deferPlanes;
    s.record = record;
    // Each corner adds at most a crossing and a kept vertex, the cap at most
    // a corner per crossing, and crossings are at most one per corner.
    int corners = cornerCount(src);
    bool fits = corners <= maxClipCrossings && 3 * corners <= dst.cornerRoom &&
                vertexCount(src) + corners <= dst.vertexRoom && faceCount(src) + 1 <= dst.faceRoom;
    if (fits) {
        for (const Face* f = src.faces; f != src.facesEnd; ++f) clipFace<false>(s, *f, static_cast<int>(f - src.faces), n, d);
    } else {
        for (const Face* f = src.faces; f != src.facesEnd && !s.overflow; ++f)
            clipFace<true>(s, *f, static_cast<int>(f - src.faces), n, d);
    }
    // Each crossing is looked up twice, each search scanning at most all.
    clipWork += 2LL * s.crossingCount * s.crossingCount;
    if (!s.overflow && s.crossingCount > 0 && !(fits ? buildCap<false>(s) : buildCap<true>(s))) {
        dst.facesEnd = dst.faces;
        return false;
    }
    if (s.overflow) {
        dst.verticesEnd = dst.vertices;
        dst.cornersEnd = dst.corners;
        dst.facesEnd = dst.faces;
        return false;
    }
    dst.verticesEnd = s.vertexOut;
    dst.cornersEnd = s.cornerOut;
    dst.facesEnd = s.faceOut;
    return s.walkOrder;
}
