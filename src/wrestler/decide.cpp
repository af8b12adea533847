/*
 * Chooses a wrestler's action bits for one step. decide measures the opponent along the wrestler's
 * own axes, derives walking and then attacking from that view, and substitutes the fists-down bit
 * when the ceremony calls for it. filterBits then strips what the ceremony state or a decided bout
 * does not allow. aggression carries over between steps and is updated even when the bits are
 * dropped afterwards.
 */
#include "physics/body.h"
#include "wrestler/behaviour.h"
#include "wrestler/control_frame.h"
#include "wrestler/sensing.h"
#include "wrestler/wrestler.h"

namespace {

struct DecisionView {
    Vec3 d;       // to the opponent's pelvis
    float bf;     // own forward balance error
    float dl;     // opponent offset sideways
    float df;     // opponent offset forward
    bool calm;    // little drive accumulated
    bool oppActs;
    bool oppOff;  // opponent far off balance
    float closing;  // forward gap expected in 50 steps
};

DecisionView look(const Wrestler& w, const Wrestler& o) {
    Vec3 vW = meanVelocity(w);
    Vec3 vO = meanVelocity(o);
    Vec3 sW = sideAxis(w);
    Vec3 fW = forwardAxis(sW);
    DecisionView view;
    view.d = sub(o.parts[partPelvis]->position, w.parts[partPelvis]->position);
    view.bf = dot(fW, w.balanceError);
    view.dl = dot(view.d, sW);
    view.df = dot(view.d, fW);
    view.calm = lengthSquared(w.drive) < 0.04f;
    view.oppActs = o.armAction != 0;
    view.oppOff = lengthSquared(o.balanceError) > 25.0f;
    // The present gap plus 50 steps of relative speed: a gap of 10 shrinking by 0.1 per step gives
    // 5.
    view.closing = 50.0f * dot(fW, sub(vO, vW)) + view.df;
    return view;
}

// Walk toward an opponent roughly ahead while reasonably balanced.
int walkBits(const Wrestler& w, const DecisionView& view, const BoutView& bout) {
    const Vec3& d = view.d;
    // A sideways offset under half the horizontal distance means within 30 degrees of the forward
    // line, in front or behind; df > 0 below picks the front.
    bool ahead = view.dl * view.dl < 0.25f * (d.x * d.x + d.z * d.z) || view.dl * view.dl < 16.0f;
    if (!(ahead && lengthSquared(w.balanceError) < 16.0f && view.df > 0.0f && !view.oppOff &&
          (w.aggression < 160 || view.bf > -2.0f))) {
        return 0;
    }
    float thr = view.calm ? 1.4f : 1.6f;
    // While rising from the crouch the allowed drive grows with the rise.
    if (w.ceremony == Ceremony::Rise) thr = thr * static_cast<float>(w.ceremonyTimer) / 650.0f;
    // During the rise the limit stays small: 1.4 * 65 / 650 = 0.14 for a calm wrestler at timer
    // 65.
    if (w.approachDelay < bout.frames - bout.startFrame && lengthSquared(w.drive) < thr * thr) return bitWalk;
    return 0;
}

int attackBits(Wrestler& w, const DecisionView& view, int bits) {
    float rng = 5.1f;
    if (view.calm) rng = view.oppActs ? 8.0f : 4.8f;
    if (view.closing * view.closing < rng * rng && view.bf > -0.5f && view.dl * view.dl < 64.0f) {
        // A range of 8.0 exceeds 7.5, so a calm wrestler facing an acting opponent thrusts.
        // Otherwise, from aggression 0, two attacking steps can push (at 0 and 8) before 16 forces
        // thrusts.
        bool push = w.aggression <= 10 && rng <= 7.5f && w.prefersThrust == 0;
        bits |= push ? bitPush : bitThrust;
        if (view.calm) bits &= ~bitWalk;
        w.aggression += 8;
    } else {
        w.aggression -= 1;
        if (w.aggression < 0) w.aggression = 0;
    }
    return bits;
}

}  // namespace

int decide(Wrestler& w, const Wrestler& o, const BoutView& bout) {
    DecisionView view = look(w, o);
    int bits = walkBits(w, view, bout);
    bits = attackBits(w, view, bits);
    if (bout.phase == BoutPhase::Ceremony) {
        bool ready = bout.frames > w.readyTime;
        // Strict bounds make the feint seven steps long, from feintTime + 1 to feintTime + 7.
        bool feint = w.feintTime < bout.frames && bout.frames < w.feintTime + 8;
        if (ready || feint) bits = bitFistsDown;
    }
    return bits;
}

int filterBits(const Wrestler& w, int bits, const BoutView& bout) {
    if (w.ceremony != Ceremony::Free && w.ceremony != Ceremony::Rise && w.ceremony != Ceremony::AfterBout) bits &= bitFistsDown;
    if (bout.phase == BoutPhase::Decided) bits = 0;
    return bits;
}
