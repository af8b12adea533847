#include "physics/clip_chain.h"

#include "physics/clip.h"
#include "physics/clip_heap.h"
#include "physics/mass_sums.h"
#include "physics/pair_memo.h"
#include "physics/world.h"

namespace {

// Exact early exit: A's bounding sphere lies wholly outside the plane, with
// a margin far above the rounding of the clip's side test, so clipping by
// this plane would keep no vertex and the pair would come out empty anyway.
// Compared on squares in double: key < -|normal| radius (1 + margin).
constexpr double outsideMargin = 1.0 / 1024.0;
bool outsidePlane(float key, Vec3 normal, float radius) {
    if (!(key < 0.0f)) return false;
    double k = key, r = radius, reach = r * (1.0 + outsideMargin);
    double n2 = static_cast<double>(normal.x) * normal.x + static_cast<double>(normal.y) * normal.y +
                static_cast<double>(normal.z) * normal.z;
    return k * k > n2 * reach * reach;
}

// A.orientation · transpose(B.orientation), as the columns that turn a
// normal of B into A's frame: column j is the product of A's rows with
// B's row j, the same products added in the same order as the matrix
// product's; turning then adds the columns' lanes in that order too.
PackedRows turnIntoA(const Body& a, const Body& b) {
    PackedRows columnsOfA = packRows(transpose(a.orientation));
    return PackedRows{transposeTimes(columnsOfA, pack(row(b.orientation, 0))),
                      transposeTimes(columnsOfA, pack(row(b.orientation, 1))),
                      transposeTimes(columnsOfA, pack(row(b.orientation, 2)))};
}

// B's planes, keyed by how deep A's origin lies behind each; B's own
// normals, turned into A's frame when popped, so that planes a rejection
// never reaches cost no turning. False when a plane leaves all of A
// outside: the pair does not touch.
bool takePlanes(PlaneQueue& planes, const Body& a, const Body& b) {
    beginPlanes(planes);
    Vec3 c = timesVector(b.orientation, sub(a.position, b.position));
    for (const Face* f = b.faces; f != b.facesEnd; ++f) {
        float key = dot(c, f->normal) - f->offset;
        // Only a plane the heap would take may decide; a full heap drops it.
        if (planes.count < maxClipHeap && outsidePlane(key, f->normal, a.radius)) return false;
        pushPlane(planes, key, f->normal);
    }
    return true;
}

uint64_t everySide(int count) { return count == 64 ? ~0ull : (1ull << count) - 1; }

// The side marks a clip left on its source's vertices.
uint64_t sidesOf(const Body& source) {
    uint64_t sides = 0;
    for (int i = 0; i < vertexCount(source); ++i)
        if (source.vertices[i].side) sides |= 1ull << i;
    return sides;
}

// Follows a vertex or face of the chain's result back through the clips
// to A: its index there, or -1 when a clip made it.
int vertexOriginInA(const PairMemo& m, int index) {
    for (int s = m.stepCount - 1; s >= 0 && index >= 0; --s) {
        const MemoStep& step = m.steps[s];
        if (step.clipped) index = step.made.to[index] >= 0 ? -1 : step.made.from[index];
    }
    return index;
}
int faceOriginInA(const PairMemo& m, int index) {
    for (int s = m.stepCount - 1; s >= 0 && index >= 0; --s)
        if (m.steps[s].clipped) index = m.steps[s].made.faceSource[index];
    return index;
}

// The result's shape, taken before its due planes are formed. False when
// it does not fit a memo.
bool noteIntersection(PairMemo& m, const Body& inter) {
    if (vertexCount(inter) > maxMemoVertices || faceCount(inter) > maxMemoFaces || cornerCount(inter) > maxMemoCorners)
        return false;
    m.vertexCount = vertexCount(inter);
    for (int j = 0; j < m.vertexCount; ++j) m.vertexOrigin[j] = static_cast<int8_t>(vertexOriginInA(m, j));
    m.faceCount = faceCount(inter);
    m.cornerCount = 0;
    m.triangleCount = 0;
    for (int k = 0; k < m.faceCount; ++k) {
        const Face& f = inter.faces[k];
        m.faceOrigin[k] = static_cast<int8_t>(faceOriginInA(m, k));
        m.faceFormed[k] = f.planeDue;
        // A face no clip changed carries A's plane; caps are always formed.
        if (!f.planeDue && m.faceOrigin[k] < 0) return false;
        if (m.cornerCount + f.cornerCount > maxMemoCorners) return false;
        m.faceCorners[k] = static_cast<uint8_t>(f.cornerCount);
        m.cornerCount += f.cornerCount;
        m.firstTriangle[k] = static_cast<uint8_t>(m.triangleCount);
        for (int i = 2; i < f.cornerCount; ++i, ++m.triangleCount) {
            m.triangles[0][m.triangleCount] = static_cast<uint8_t>(f.corners[0].index);
            m.triangles[1][m.triangleCount] = static_cast<uint8_t>(f.corners[i - 1].index);
            m.triangles[2][m.triangleCount] = static_cast<uint8_t>(f.corners[i].index);
        }
    }
    for (int i = m.triangleCount; i % 4 != 0; ++i) m.triangles[0][i] = m.triangles[1][i] = m.triangles[2][i] = 0;
    return true;
}

// Clips A plane by plane, alternating between the two scratch bodies, and
// forms the planes the clips left due once the last result is known.
// With `learn`, notes the chain there; learn->stepCount is 0 when it could
// not be noted whole. A chain that ends on a plane keeping no vertex is
// noted as apart.
Body* clipChain(Body& a, PlaneQueue& planes, const PackedRows& r, PairMemo* learn) {
    bool learning = learn != nullptr;
    if (learn) {
        learn->stepCount = 0;
        learn->apart = 0;
    }
    Body* current = &a;
    Body* destination = &world.scratchA;
    // A itself is never left unclipped: the intersection's mass properties
    // are written into the current body.
    bool inWalkOrder = false;
    float key;
    Vec3 normal;
    int index;
    while (popPlane(planes, &key, &normal, &index)) {
        Vec3 n = unpack(transposeTimes(r, pack(normal)));
        MemoStep* step = nullptr;
        if (learning) {
            learning = index >= 0 && learn->stepCount < maxMemoSteps && vertexCount(*current) <= maxMemoVertices;
            if (learning) {
                step = &learn->steps[learn->stepCount++];
                step->plane = static_cast<int8_t>(index);
                step->sourceCount = static_cast<uint8_t>(vertexCount(*current));
            }
        }
        if (inWalkOrder && keepsEveryVertex(*current, n, -key)) {
            if (step) {
                step->clipped = 0;
                step->sides = everySide(step->sourceCount);
            }
            continue;
        }
        inWalkOrder = clipBody(*destination, *current, n, -key, true, step ? &step->made : nullptr);
        if (isEmpty(*destination)) {
            if (step && !step->made.full && sidesOf(*current) == 0) {
                step->clipped = 1;
                step->sides = 0;
                learn->apart = 1;
            } else if (learn) {
                learn->stepCount = 0;
            }
            return nullptr;
        }
        if (step) {
            step->clipped = 1;
            step->sides = sidesOf(*current);
            learning = !step->made.full;
        }
        current = destination;
        destination = current == &world.scratchA ? &world.scratchB : &world.scratchA;
    }
    if (learning && !noteIntersection(*learn, *current)) learning = false;
    if (learn && !learning) learn->stepCount = 0;
    formDuePlanes(*current);
    return current;
}

// The vertices of one body of the chain, coordinate by coordinate, so
// that four side tests go side by side; each lane is the float dot product
// of the clip's side test, added in its order.
struct ChainVertices {
    alignas(16) float x[maxMemoVertices];
    alignas(16) float y[maxMemoVertices];
    alignas(16) float z[maxMemoVertices];
    int count;

    Vec3 at(int i) const { return Vec3{x[i], y[i], z[i]}; }
    void set(int i, Vec3 p) {
        x[i] = p.x;
        y[i] = p.y;
        z[i] = p.z;
    }
    // Zeros after the last vertex, up to the next four: the side tests read them.
    void finish(int n) {
        count = n;
        for (int i = n; i % 4 != 0; ++i) set(i, Vec3{0, 0, 0});
    }
};

#ifdef KELVANTO_PACKED_SSE
uint64_t keptSides(const ChainVertices& v, Vec3 n, float d) {
    __m128 nx = _mm_set1_ps(n.x), ny = _mm_set1_ps(n.y), nz = _mm_set1_ps(n.z), dd = _mm_set1_ps(d);
    uint64_t sides = 0;
    for (int i = 0; i < v.count; i += 4) {
        __m128 xy = _mm_add_ps(_mm_mul_ps(nx, _mm_load_ps(v.x + i)), _mm_mul_ps(ny, _mm_load_ps(v.y + i)));
        __m128 along = _mm_add_ps(xy, _mm_mul_ps(nz, _mm_load_ps(v.z + i)));
        sides |= static_cast<uint64_t>(_mm_movemask_ps(_mm_cmpgt_ps(along, dd))) << i;
    }
    return sides & everySide(v.count);
}
#else
uint64_t keptSides(const ChainVertices& v, Vec3 n, float d) {
    uint64_t sides = 0;
    for (int i = 0; i < v.count; ++i)
        if (dot(n, v.at(i)) > d) sides |= 1ull << i;
    return sides;
}
#endif

// The learnt intersection around the vertices the replay worked out: its
// vertices, and its mass properties summed face by face over the learnt
// corners, exactly as massProperties sums them over the full chain's
// lists. Its faces are not written: nothing after collision reads them.
void finishIntersection(const PairMemo& m, const Body& a, const ChainVertices& positions, Body& out) {
    newShape(out);
    Vertex* vertices = out.vertices;
    for (int j = 0; j < m.vertexCount; ++j) {
        int origin = m.vertexOrigin[j];
        vertices[j] = Vertex{positions.at(j), 1, origin >= 0 ? a.vertices[origin].cut : uint8_t{1}, -1};
    }
    out.verticesEnd = vertices + m.vertexCount;
    out.cornersEnd = out.corners;
    out.facesEnd = out.faces;
    // The triangles' terms (their prisms', and their part of a formed
    // face's normal), four triangles at a time; then the sums, one by one
    // in the order massProperties and facePlane take.
    constexpr int maxTriangles = maxMemoCorners;
    int triangleCount = m.triangleCount;
    static PrismTerms<maxTriangles> terms;
    for (int i = 0; i < triangleCount; i += 4) {
        auto lanes = [&](int which) {
            const uint8_t* v = m.triangles[which] + i;
            return LanePoints{lanesOf(positions.x[v[0]], positions.x[v[1]], positions.x[v[2]], positions.x[v[3]]),
                              lanesOf(positions.y[v[0]], positions.y[v[1]], positions.y[v[2]], positions.y[v[3]]),
                              lanesOf(positions.z[v[0]], positions.z[v[1]], positions.z[v[2]], positions.z[v[3]])};
        };
        workPrisms(terms, i, lanes(0), lanes(1), lanes(2));
    }
    // The sum of normal times weight over the faces in order, the planes
    // the clips changed formed from their fans.
    Packed3 normalSum = packedZero();
    for (int k = 0; k < m.faceCount; ++k) {
        int n = m.faceCorners[k], origin = m.faceOrigin[k];
        Vec3 normal = !m.faceFormed[k] ? a.faces[origin].normal : n >= 3 ? sumFanNormal(terms, m.firstTriangle[k], n - 2) : Vec3{0, 0, 0};
        normalSum = add(normalSum, scale(pack(normal), origin >= 0 ? a.faces[origin].weight : -1.0f));
    }
    Vec3 moment;
    sumPrisms(terms, triangleCount, &out.volume6, &moment);
    float k = 1.0f / out.volume6;
    out.centroid = Vec3{moment.x * k, moment.y * k, moment.z * k};
    out.normalSum = unpack(normalSum);
}

enum class Replay { Failed, Intersection, Apart };

// Keys rising strictly along the learnt order, and a chain found apart
// ending below every plane it never reached: the heap would pop the
// planes in just that order, each the one smallest left.
bool sameOrder(const PairMemo& m, const PlaneQueue& planes) {
    if (planes.heaped) return false;
    uint32_t used = 0;
    for (int k = 0; k < m.stepCount; ++k) {
        int plane = m.steps[k].plane;
        if (plane >= planes.count) return false;
        if (k > 0 && !(planes.keys[m.steps[k - 1].plane] < planes.keys[plane])) return false;
        used |= 1u << plane;
    }
    if (!m.apart) return planes.count == m.stepCount;
    float last = planes.keys[m.steps[m.stepCount - 1].plane];
    for (int i = 0; i < planes.count; ++i)
        if (!(used >> i & 1) && !(last < planes.keys[i])) return false;
    return true;
}

// The learnt chain again, with nothing but its arithmetic: the side tests
// and the crossings, each exactly as the clip forms it. Failed as soon as
// a plane comes in another order or keeps other vertices than it did.
Replay replayChain(const PairMemo& m, const Body& a, const PlaneQueue& planes, const PackedRows& r, Body& out) {
    if (!sameOrder(m, planes)) return Replay::Failed;
    if (vertexCount(a) != m.steps[0].sourceCount) return Replay::Failed;
    // A's vertices as the chain reads them, kept while A's lists stay the
    // same: the pairs come grouped by A, and a shape serial is never reused.
    static ChainVertices source;
    static const Body* sourceBody;
    static uint32_t sourceShape;
    if (sourceBody != &a || sourceShape != a.shapeSerial) {
        for (int i = 0; i < vertexCount(a); ++i) source.set(i, a.vertices[i].position);
        source.finish(vertexCount(a));
        sourceBody = &a;
        sourceShape = a.shapeSerial;
    }
    static ChainVertices buffers[2];
    const ChainVertices* current = &source;
    ChainVertices* next = &buffers[0];
    for (int k = 0; k < m.stepCount; ++k) {
        const MemoStep& step = m.steps[k];
        Vec3 n = unpack(transposeTimes(r, pack(planes.normals[step.plane])));
        float d = -planes.keys[step.plane];
        if (keptSides(*current, n, d) != step.sides) return Replay::Failed;
        if (m.apart && k == m.stepCount - 1) return Replay::Apart;
        if (!step.clipped) continue;
        const ClipRecord& made = step.made;
        for (int j = 0; j < made.vertexCount; ++j) {
            Vec3 p = current->at(made.from[j]);
            if (made.to[j] < 0) {
                next->set(j, p);
                continue;
            }
            Vec3 q = current->at(made.to[j]);
            float np = dot(n, p), nq = dot(n, q);
            float t = (np - d) / (np - nq);
            next->set(j, sub(p, scale(sub(p, q), t)));
        }
        next->finish(made.vertexCount);
        const ChainVertices* spent = current;
        current = next;
        next = spent == &buffers[0] ? &buffers[0] : &buffers[1];
    }
    if (current->count != m.vertexCount) return Replay::Failed;
    finishIntersection(m, a, *current, out);
    return Replay::Intersection;
}

}  // namespace

Body* intersectBodies(Body& a, Body& b, int slot) {
    static PlaneQueue planes;
    if (!takePlanes(planes, a, b)) return nullptr;
    PackedRows r = turnIntoA(a, b);
    PairMemo* memo = findPairMemo(slot);
    if (memo && memo->stepCount > 0 && memo->shapeA == a.shapeSerial && memo->shapeB == b.shapeSerial) {
        Replay replay = replayChain(*memo, a, planes, r, world.scratchA);
        if (replay == Replay::Intersection) return &world.scratchA;
        if (replay == Replay::Apart) return nullptr;
    }
    static PairMemo learnt;
    Body* inter = clipChain(a, planes, r, slot >= 0 ? &learnt : nullptr);
    if (inter) massProperties(*inter);
    if (slot < 0) return inter;
    if (learnt.stepCount > 0) {
        if (!memo) memo = newPairMemo(slot);
        if (memo) {
            *memo = learnt;
            memo->shapeA = a.shapeSerial;
            memo->shapeB = b.shapeSerial;
        }
    } else if (memo) {
        memo->stepCount = 0;
    }
    return inter;
}
