#include "render/camera.h"
#include "shell/game_state.h"
#include "wrestler/sensing.h"
#include "wrestler/wrestler.h"

// The second wrestler's mass centre is measured afresh; the first one's
// stored centre of mass stands in for it.
void updateCamera() {
    CameraInputs in;
    in.centreOfMass[0] = wrestlers[0].centreOfMass;
    in.centreOfMass[1] = wrestlers[1].centreOfMass;
    in.secondMassCentre = massCentre(wrestlers[1]);
    in.gameState = GameState;
    stepCamera(camera, in);
}
