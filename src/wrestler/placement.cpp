#include "wrestler/placement.h"

#include "physics/ranmar.h"
#include "wrestler/body_plan.h"
#include "wrestler/muscles.h"
#include "wrestler/wrestler.h"

Wrestler wrestlers[maxWrestlers];
int wrestlerCount = 0;

void placeBoutWrestlers() {
    // Facing each other across the centre, 30 apart give or take one, each
    // turned slightly (2π/1000) off the line.
    float ra = sessionRandom.next();
    float rb = sessionRandom.next();
    buildWrestler(wrestlers[0], Vec3{rb, 5.0f, ra - 15.0f}, 0.006283186f, 2);
    wrestlers[0].ceremony = Ceremony::Wait;
    float rc = sessionRandom.next();
    float rd = sessionRandom.next();
    buildWrestler(wrestlers[1], Vec3{-rd, 5.0f, 15.0f - rc}, 3.1478758f, 3);
    wrestlers[1].ceremony = Ceremony::Wait;
    wrestlerCount = 2;
    wrestlers[0].opponent = &wrestlers[1];
    wrestlers[1].opponent = &wrestlers[0];
    musclesNewStep();
}
