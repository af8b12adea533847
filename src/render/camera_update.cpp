#include "render/camera.h"
#include "wrestler/sensing.h"
#include "wrestler/wrestler.h"

// The second wrestler's mass centre is measured afresh; the first one's
// stored centre of mass stands in for it.
void updateCamera(BoutPhase gameState) {
    CameraInputs in;
    in.centreOfMass[0] = wrestlers[0].centreOfMass;
    in.centreOfMass[1] = wrestlers[1].centreOfMass;
    in.secondMassCentre = massCentre(wrestlers[1]);
    in.gameState = gameState;
    stepCamera(camera, in);
}
