#pragma once
// The automatic camera: a spring-damped point beside the two wrestlers,
// turned gradually toward the point between them. Rendering and the text
// overlay read `position` and `orientation`.
#include "physics/mat3.h"
#include "physics/vec3.h"
#include "wrestler/bout_view.h"

struct Camera {
    Vec3 position;
    Vec3 velocity;        // per tick, from the spring
    Vec3 previousTarget;  // the desired point of the previous tick
    float angleX, angleY, angleZ;
    float rateX, rateY, rateZ;
    float orbitAngle;     // angle of the horizontal offset around the wrestlers
    float orbitLift;      // angular lead of the orbit while a bout runs
    float zoom;           // distance factor
    Vec3 enclosingCentre; // survives from bout to bout
    Mat3 orientation;     // rows: right, up and viewing axes in world coordinates
};

extern Camera camera;

// What one camera step reads from the bout.
struct CameraInputs {
    Vec3 centreOfMass[2];    // each wrestler's centre of mass
    Vec3 secondMassCentre;   // the second wrestler's freshly measured mass centre
    BoutPhase gameState;
};

// The bout-start pose; enclosingCentre is kept.
void resetCameraPose(Camera& c);
// The same for the one camera.
void resetCamera();
// One tick of the camera, from the wrestlers of the bout and its game state.
void updateCamera(BoutPhase gameState);
void stepCamera(Camera& c, const CameraInputs& in);
