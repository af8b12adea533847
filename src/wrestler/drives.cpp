#include "wrestler/behaviour.h"
#include "wrestler/control_frame.h"
#include "wrestler/maths.h"
#include "wrestler/sensing.h"
#include "wrestler/wrestler.h"

namespace {

constexpr float ringRadius = 27.0f;

// After the bout, and before it while the opponent lies limp, a wrestler
// that is off balance drifts toward the other.
void opponentDrive(Wrestler& w, const ControlFrame& k) {
    const Wrestler& o = *k.opp;
    const BoutView& bout = *k.bout;
    bool afterBout = bout.afterBoutCount < 200 && bout.phase == BoutPhase::Decided;
    bool oppDown = o.gait == gaitLimp && bout.phase == BoutPhase::Ceremony;
    if (!(afterBout || oppDown)) return;
    Vec3 d = sub(massCentre(o), k.c);
    d.y = 0.0f;
    if (d.x * d.x + d.z * d.z < 1600.0f && lengthSquared(w.balanceError) > 0.16f) {
        w.drive = add(w.drive, scale(normalized(d), 3.5f * 0.04f));
    }
}

bool inEdgeBand(float a) {
    float m = std::fabs(a);
    return ringRadius - 5.0f < m && m < ringRadius + 18.0f;
}

// Near the ring's edge (a square band around it) the drive points outward.
void edgeDrive(Wrestler& w, const ControlFrame& k) {
    float u = (inEdgeBand(k.c.x) || inEdgeBand(k.c.z)) ? 1.5f : 0.0f;
    if (k.bout->phase == BoutPhase::Decided && k.bout->afterBoutCount > 300 && lengthSquared(w.balanceError) > 0.64f &&
        w.gait != gaitLying && w.gait != gaitRolling) {
        u = 0.6f;
    }
    if (!k.bout->ringEdgeDrive) return;
    w.drive = add(w.drive, scale(normalized(Vec3{k.c.x, 0.0f, k.c.z}), u * 0.04f));
}

}  // namespace

void applyDrives(Wrestler& w, const ControlFrame& k) {
    opponentDrive(w, k);
    edgeDrive(w, k);
}

void applyWalkDrive(Wrestler& w, const ControlFrame& k) { w.drive = add(w.drive, scale(k.f, 0.032f)); }
