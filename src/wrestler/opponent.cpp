#include "physics/body.h"
#include "wrestler/behaviour.h"
#include "wrestler/control_frame.h"
#include "wrestler/maths.h"
#include "wrestler/wrestler.h"

// Once the bout is well under way a wrestler faces whoever is nearest,
// counting sideways and backward offsets as farther.
void chooseOpponent(Wrestler& w, const ControlFrame& k) {
    if (!(k.bout->frames - k.bout->startFrame > 360)) return;
    float best = 1e36f;
    Wrestler* chosen = nullptr;
    for (int i = 0; i < wrestlerCount; ++i) {
        Wrestler& x = wrestlers[i];
        if (&x == &w) continue;
        Vec3 d = sub(x.parts[partPelvis]->position, w.parts[partPelvis]->position);
        float behind = -dot(d, k.f);
        float aside = 4.0f * std::fabs(dot(d, k.s));
        float cost = fsqrt(lengthSquared(d)) + (behind > aside ? behind : aside);
        if (cost < best) {
            best = cost;
            chosen = &x;
        }
    }
    if (chosen) w.opponent = chosen;
}
