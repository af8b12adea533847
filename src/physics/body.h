#pragma once
// Rigid convex polyhedra. Every solid thing in the arena is a Body with its
// own vertex, corner, face and edge lists; boxes are the only shapes created
// directly, plane clipping turns them into general convex polyhedra.
#include <cstdint>

#include "physics/mat3.h"
#include "physics/packed3.h"
#include "physics/vec3.h"

struct ImpactRecord;
struct JointLink;

// Room of a created box's lists; fracture fragments get less (shatter.cpp).
constexpr int boxVertexRoom = 2048;
constexpr int boxCornerRoom = 8192;
constexpr int boxFaceRoom = 2048;

constexpr float defaultBreakImpulse = 100000.0f;
constexpr float defaultPitchVolume = 170.0f;
constexpr int defaultSolverPasses = 3;
constexpr float fixedMass = 1e36f;

struct Vertex {
    Vec3 position;   // body coordinates
    uint8_t side;    // 1 when on the kept side of the clip in progress
    uint8_t cut;     // 1 when made by a clip; only such vertices become contacts
    int16_t remap;   // index of this vertex's copy in the clip output, -1 none
};
static_assert(sizeof(Vertex) == 16, "vertices are packed four words each");

// A vertex's position in a packed register, loaded with its flags in one go.
inline Packed3 packedPosition(const Vertex& v) { return packFour(&v.position.x); }

struct FaceCorner {
    Vertex* vertex;
    int32_t index;  // the vertex's index in the body's vertex list
};

struct Face {
    Vec3 normal;           // points into the body; length is twice the face area
    float offset;          // normal · first corner: p is inside when normal·p >= offset
    FaceCorner* corners;   // first of cornerCount consecutive corners
    float weight;          // 1 on the surface, -1 for a clip's cap face until reframed
    int32_t tag;           // 1 by default, -1 for faces exposed by fracture
    int32_t cornerCount;
    uint8_t awayFromLight; // renderer scratch, per light
    uint8_t planeDue;      // normal and offset not yet formed from the corners (clipBody)
};

// Built for the renderer; the physics never reads them.
struct Edge {
    int32_t a, b;
    Face* left;
    Face* right;
};

// The sounds the world asks for, by the effect player's sample numbers.
enum class EffectSound : int {
    None = 0,      // a body whose impacts stay silent (sample 0 is never played)
    Shatter = 1,   // a body breaking into fragments
    RingEdge = 2,  // the straw-packed edge pieces of the default ring
    Foot = 3,      // a wrestler's feet
    Figure = 4,    // a wrestler's other parts
    Nod = 5,       // a wrestler nodding at a fall
    Cube = 6,      // the score cubes
};

struct Body {
    Vertex* vertices;
    Vertex* verticesEnd;
    FaceCorner* corners;
    FaceCorner* cornersEnd;
    Face* faces;
    Face* facesEnd;
    Edge* edges;
    Edge* edgesEnd;
    Vec3 textureOffset;
    float radius;         // largest vertex distance from the body origin
    int material;
    float textureScale;
    float volume6;        // six times the volume: the unscaled mass
    Vec3 centroid;        // body coordinates
    Vec3 normalSum;       // sum of normal × weight over the faces
    float breakImpulse;   // contact-group impulse sum that shatters the body
    uint8_t removed;      // shattered or culled: takes no further part
    uint8_t asleep;
    int quietSteps;
    Mat3 orientation;     // body axes in world coordinates, as rows
    Vec3 position;
    Vec3 angularVelocity; // point velocity is v + r × angularVelocity
    Vec3 velocity;        // per step
    float massScale;
    float mass;
    float invMass;
    float inertia;        // one scalar moment for all axes
    float invInertia;
    EffectSound impactSound;  // what its impacts play
    float impactGain;     // volume per unit impulse
    float pitchVolume;    // reference volume6 for the impact pitch
    float peakImpact;     // largest recent impulse sum, decays every step
    uint8_t fixed;
    int touchStep;        // boutFrames of the last contact with anything
    int groundStep;       // ... with a large unjointed body
    int outsideStep;      // ... such a contact far from the ring centre
    int solverPasses;     // solver iterations this body's contacts take part in
    ImpactRecord* impacts;
    JointLink* jointLinks;
    // Room of the lists, so that clipping into them can never overrun.
    int vertexRoom;
    int cornerRoom;
    int faceRoom;
    // Changes whenever the lists are rebuilt (their counts and the corners'
    // vertex indices), never to a value used before: collision remembers
    // what it learnt of a pair's shapes under these.
    uint32_t shapeSerial;
};

inline int vertexCount(const Body& b) { return static_cast<int>(b.verticesEnd - b.vertices); }
inline int faceCount(const Body& b) { return static_cast<int>(b.facesEnd - b.faces); }
inline int cornerCount(const Body& b) { return static_cast<int>(b.cornersEnd - b.corners); }
inline int edgeCount(const Body& b) { return static_cast<int>(b.edgesEnd - b.edges); }

// The next free slot becomes an axis-aligned box centred on (x, y, z).
// Callers pass the y half-extent negated as hyNeg (a 1.2 cube is
// createBox(1.2, -1.2, 1.2, ...)): only then are the normals inward and the
// volume positive. Returns nullptr when every slot is in use.
Body* createBox(float hx, float hyNeg, float hz, float x, float y, float z, int material, float textureScale);
Body* createBox(float hx, float hyNeg, float hz, Vec3 position, int material, float textureScale);

// Reserves the body's lists with box room and builds it from a vertex list
// and a face list of vertex indices, each face closed by a negative entry.
void makePolyhedron(Body& body, const Vec3* vertexList, int vertexCount, const int* faceList, int faceListLength);
void computeFacePlane(Face& face);
void finishBody(Body& body);
void massProperties(Body& body);
void buildEdges(Body& body);
void recentreBody(Body& body);
void reframeBody(Body& body, int tag);
void scaleMass(Body& body, float k);
void makeFixed(Body& body);
// Releases every body's lists and empties the body array.
void clearBodies();

// Gives the body a shape serial no body has had; whatever rebuilds lists
// calls it.
void newShape(Body& body);
// List storage of one body; releasing frees all four lists.
void reserveBodyLists(Body& body, int vertexRoom, int cornerRoom, int faceRoom);
void releaseBodyLists(Body& body);

// Neither removed nor fixed and without joints: debris that may be culled.
inline bool isLoose(const Body& b) { return !b.removed && !b.fixed && b.jointLinks == nullptr; }
