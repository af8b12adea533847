/*
 * Turns the world's bodies into triangles for one light: their faces as coloured, textured
 * vertices and their silhouette edges as shadow-volume sides. Each body's corners go to world
 * space in a shared scratch vector, then the face pass emits triangles and marks averted faces,
 * and the edge pass reads those marks, so the order is fixed. Grouping by material comes last and
 * relies on the counts gathered while emitting.
 */
#include "render/light_geometry.h"

#include <cmath>
#include <vector>

#include "physics/body.h"
#include "physics/world.h"
#include "platform/debug_assert.h"

LightGeometry lightGeometry;
float shadowLength = 40;

void clearLightGeometry(LightGeometry& g) {
    g.triangleCount = 0;
    g.shadowTriangleCount = 0;
    g.dropped = 0;
    for (int k = 0; k < materialCount; ++k) g.materialTriangles[k] = 0;
}

FaceFrame faceFrame(Vec3 storedNormal) {
    FaceFrame f;
    f.n = normalized(storedNormal);
    // The reference axis must not be parallel to n, or the cross product vanishes: n = (0, 1, 0)
    // takes the x axis and gives t = (0, 0, 1).
    Vec3 r = (f.n.x * f.n.x > f.n.y * f.n.y || f.n.z * f.n.z > f.n.y * f.n.y) ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    f.t = normalized(cross(r, f.n));
    f.b = cross(f.t, f.n);
    return f;
}

std::uint32_t faceLightColour(Vec3 lightInBody, Vec3 t, Vec3 b, Vec3 n) {
    // Clamped, NaN included: converting a float outside int's range is undefined.
    auto byte = [](float d) {
        // NaN fails both comparisons and becomes 0, which maps to the middle value 128.
        if (!(d >= -1.0f)) d = d < -1.0f ? -1.0f : 0.0f;
        if (d > 1.0f) d = 1.0f;
        // -1 gives 255, 0 gives 128 and 1 gives 1.
        return static_cast<std::uint32_t>(static_cast<int>(128.0f - 127.0f * d));
    };
    return (byte(dot(lightInBody, n)) << 16) | (byte(dot(lightInBody, b)) << 8) | byte(dot(lightInBody, t));
}

namespace {

// Body corners in world coordinates, reused across bodies.
std::vector<Vec3> worldCorners;

// Materials outside the 128 slots are drawn as the last, untextured one.
int materialSlot(int material) { return material < 0 || material >= materialCount ? materialCount - 1 : material; }

void emitFace(LightGeometry& g, const Body& body, const Face& face, Vec3 lightInBody, int material) {
    KV_ASSERT(material >= 0 && material < materialCount);  // a slot from materialSlot
    FaceFrame f = faceFrame(face.normal);
    std::uint32_t colour = faceLightColour(lightInBody, f.t, f.b, f.n);
    Vec3 t = scale(f.t, body.textureScale), b = scale(f.b, body.textureScale);
    const FaceCorner* c = face.corners;
    // A fan around corner 0: five corners give (0,1,2), (0,2,3) and (0,3,4); fewer than three give
    // nothing.
    for (int h = 2; h < face.cornerCount; ++h) {
        if (g.triangleCount == maxLightTriangles) {
            ++g.dropped;
            // Going on instead of leaving the loop lets every lost triangle be counted.
            continue;
        }
        const int corner[3] = {c[0].index, c[h - 1].index, c[h].index};
        SceneVertex* out = &g.triangles[3 * g.triangleCount];
        for (int k = 0; k < 3; ++k) {
            // Texture coordinates come from the body-space position, so the texture stays fixed to
            // the body as it moves.
            Vec3 p = add(body.vertices[corner[k]].position, body.textureOffset);
            Vec3 w = worldCorners[corner[k]];
            out[k] = SceneVertex{w.x, w.y, w.z, colour, dot(t, p), dot(b, p)};
        }
        // The index is the material's count before this triangle, so the first gets 0;
        // sortByMaterial adds it to the material's start.
        g.pairs[g.triangleCount] = TrianglePair{g.materialTriangles[material]++, material};
        ++g.triangleCount;
    }
}

void emitShadowSide(LightGeometry& g, int e0, int e1, Vec3 extrusion) {
    // Both triangles of the side fit or neither is written, so no side is left half drawn.
    if (g.shadowTriangleCount + 2 > maxLightTriangles) {
        g.dropped += 2;
        return;
    }
    Vec3 p0 = worldCorners[e0], p1 = worldCorners[e1];
    Vec3 q0 = add(p0, extrusion), q1 = add(p1, extrusion);
    ShadowVertex* out = &g.shadow[3 * g.shadowTriangleCount];
    const Vec3 corners[6] = {p0, p1, q1, p0, q1, q0};
    for (int k = 0; k < 6; ++k) out[k] = ShadowVertex{corners[k].x, corners[k].y, corners[k].z};
    g.shadowTriangleCount += 2;
}

// A silhouette edge runs against the corner order of its averted face, so
// the extruded side faces outward from the volume.
void emitSilhouettes(LightGeometry& g, const Body& body, Vec3 extrusion) {
    for (const Edge* e = body.edges; e != body.edgesEnd; ++e) {
        bool leftAway = e->left->awayFromLight != 0, rightAway = e->right->awayFromLight != 0;
        // Only an edge between a lit and an averted face lies on the silhouette.
        if (leftAway == rightAway) continue;
        if (leftAway) emitShadowSide(g, e->a, e->b, extrusion);
        else emitShadowSide(g, e->b, e->a, extrusion);
    }
}

}  // namespace

void addBodyGeometry(LightGeometry& g, Body& body, Vec3 lightVector, float shadowLength) {
    int vertexCount = static_cast<int>(body.verticesEnd - body.vertices);
    worldCorners.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i)
        worldCorners[i] = add(transposeTimes(body.orientation, body.vertices[i].position), body.position);

    Vec3 lightInBody = timesVector(body.orientation, lightVector);
    int material = materialSlot(body.material);
    for (Face* face = body.faces; face != body.facesEnd; ++face) {
        // Stored normals point inward, so a positive product means the face looks away from the
        // light. Only the sign counts, so the normal's length doesn't matter.
        face->awayFromLight = dot(lightInBody, face->normal) > 0 ? 1 : 0;
        emitFace(g, body, *face, lightInBody, material);
    }
    // The light vector points toward the light, hence the minus sign; the parameter, not the
    // global of the same name, sets the length.
    emitSilhouettes(g, body, scale(lightVector, -shadowLength));
}

namespace {

bool drawable(const Body& body) {
    float sum = body.position.x + body.position.y + body.position.z;
    for (float m : body.orientation.m) sum += m;
    // Any NaN or infinity makes the sum so.
    return std::isfinite(sum);
}

}  // namespace

void buildLightGeometry(Vec3 lightVector) {
    clearLightGeometry(lightGeometry);
    for (int i = 0; i < world.bodyCount; ++i) {
        Body& body = world.bodies[i];
        // A body the physics lost to NaN is not drawn: its triangles would
        // reach the device as garbage.
        if (body.removed || !drawable(body)) continue;
        addBodyGeometry(lightGeometry, body, lightVector, shadowLength);
    }
}

void sortByMaterial(LightGeometry& g, SceneVertex* sorted) {
    int start = 0;
    for (int k = 0; k < materialCount; ++k) {
        g.materialStart[k] = start;
        start += g.materialTriangles[k];
    }
    for (int i = 0; i < g.triangleCount; ++i) {
        const TrianglePair& p = g.pairs[i];
        // With two triangles of material 0 and three of material 1, the starts are 0 and 2, so
        // material 1's second triangle goes to place 3, vertices 9 to 11. Emission order is kept
        // within a material.
        int place = g.materialStart[p.material] + p.index;
        for (int k = 0; k < 3; ++k) sorted[3 * place + k] = g.triangles[3 * i + k];
    }
}
