/*
 * Moves a camera around two bodies, one tick per stepCamera call. A tick refines a point that
 * encloses both, uses its height in choosing a desired position, and pulls the camera there with a
 * damped spring. It then builds the orientation from the angles of the tick before and updates
 * those angles towards the midpoint. All of this carries over in the Camera, so skipped or
 * repeated ticks change the motion.
 */
#include "render/camera.h"

#include <cmath>


Camera camera = [] {
    Camera c{};
    c.orientation = identity();
    resetCameraPose(c);
    return c;
}();

// The enclosing centre is left alone, so its search goes on from the last point.
void resetCameraPose(Camera& c) {
    c.position = Vec3{0, 15, -100};
    c.velocity = Vec3{0, 0, 0};
    c.previousTarget = Vec3{0, 0, 0};
    c.angleX = c.angleY = c.angleZ = 0;
    c.rateX = c.rateY = c.rateZ = 0;
    c.orbitAngle = 1.5f;
    c.orbitLift = 0.5f;
    c.zoom = 10;
    c.orientation = identity();
}

void resetCamera() { resetCameraPose(camera); }

namespace {

float lengthOf(Vec3 v) { return static_cast<float>(std::sqrt(static_cast<double>(lengthSquared(v)))); }

// A descent toward the point that minimises the larger distance to the two
// wrestlers: the step grows while it helps and shrinks, stepping back, when
// it overshoots.
Vec3 searchEnclosingCentre(Vec3 start, const Vec3 centres[2]) {
    // lastP is the best point so far. The first round always accepts, making the step 0.11; if
    // that move is worse, the next try starts again from lastP with 0.077.
    Vec3 p = start, lastP = start, lastDir{0, 0, 0};
    float best = 1e35f, step = 0.1f;
    for (int round = 0; round < 64; ++round) {
        float maxD = 0;
        Vec3 dir{0, 0, 0};
        for (int w = 0; w < 2; ++w) {
            Vec3 d = sub(centres[w], p);
            if (lengthSquared(d) > maxD) {
                maxD = lengthSquared(d);
                dir = normalized(d);
            }
        }
        if (best < maxD) {
            step *= 0.7f;
            p = lastP;
            dir = lastDir;
        } else {
            best = maxD;
            step *= 1.1f;
        }
        lastP = p;
        lastDir = dir;
        p = add(p, scale(dir, step));
    }
    return lastP;
}

Vec3 desiredPoint(Camera& c, Vec3 d, Vec3 t, float lift, float heightBase) {
    // With zoom 10 this is 1.37 times the gap plus 10, but at least 40, so gaps below about 21.9
    // bring the camera no closer.
    float dist = lengthOf(sub(d, t)) * 1.37f + c.zoom * 3 - 20;
    if (dist < c.zoom * 4) dist = c.zoom * 4;

    Vec3 off = sub(t, d);
    off.y = 0;
    // Bodies almost above one another give no horizontal direction to normalise, so a fixed one is
    // used.
    if (off.x * off.x + off.z * off.z < 0.0001f) off = Vec3{-1, 0, 1};
    normalize(off);

    float a = c.orbitAngle - c.orbitLift;
    Vec3 w = cross(Vec3{static_cast<float>(std::cos(static_cast<double>(a))), 0,
                        static_cast<float>(std::sin(static_cast<double>(a)))},
                   Vec3{0, 0.75f, 0});
    // The pull is zero once the arm is at right angles to the line between the bodies, so the
    // orbit drifts towards a side view, more slowly from afar.
    c.orbitAngle = c.orbitAngle + dot(w, off) / dist * 0.9f;
    rotateByVector(w, Vec3{0, lift, 0});
    w = scale(w, dist);

    Vec3 mid = scale(add(d, t), 0.5f);
    Vec3 desired = add(mid, w);
    // Replaces the height from the sum above: at distance 40 it is the base plus 9.5.
    desired.y = (dist - 45) * 0.3f + heightBase + 11;
    return desired;
}

void springTowards(Camera& c, Vec3 desired, BoutPhase gameState) {
    float gain = 0.0003f;
    if (gameState == BoutPhase::Decided && lengthSquared(sub(desired, c.position)) > 100) gain = 0.002f;
    // Matches the target's own speed first, so previousTarget may be overwritten only after this
    // line.
    c.velocity = add(c.velocity, scale(sub(sub(desired, c.previousTarget), c.velocity), gain * 30));
    c.velocity = add(c.velocity, scale(sub(desired, c.position), gain));
    c.velocity = scale(c.velocity, 0.98f);
    c.previousTarget = desired;
    c.position = add(c.position, scale(sub(desired, c.position), 0.01f));
    c.position = add(c.position, c.velocity);
}

// The angles only feed the next tick's orientation, so the view lags
// behind the aim.
void aimAt(Camera& c, Vec3 mid) {
    Vec3 q = timesVector(c.orientation, sub(mid, c.position));
    float n = lengthOf(q);
    // A mid point exactly at the camera gives no direction; keep the rates
    // decaying instead of dividing by zero.
    float qx = n != 0 ? q.x / n : 0.0f, qy = n != 0 ? q.y / n : 0.0f;
    // Damping bounds the turn: a steady full offset of 1 settles at a rate of 0.064 per tick.
    c.rateX = (c.rateX + 0.016f * qy) * 0.8f;
    c.rateY = (c.rateY - 0.016f * qx) * 0.8f;
    c.rateZ = c.rateZ * 0.8f;
    c.angleX += c.rateX;
    c.angleY += c.rateY;
    c.angleZ += c.rateZ;
}

}  // namespace

void stepCamera(Camera& c, const CameraInputs& in) {
    c.enclosingCentre = searchEnclosingCentre(c.enclosingCentre, in.centreOfMass);
    c.orbitLift = in.gameState == BoutPhase::Fighting ? 0.5f : 0.0f;

    Vec3 d = in.centreOfMass[0];
    Vec3 t = in.secondMassCentre;
    Vec3 desired = desiredPoint(c, d, t, c.orbitLift, c.enclosingCentre.y);
    springTowards(c, desired, in.gameState);

    // Rebuilt from the angles each tick, so rounding errors do not pile up in the matrix; aimAt
    // then measures against it.
    c.orientation = identity();
    rotateColumnsX(c.orientation, c.angleX);
    rotateColumnsY(c.orientation, c.angleY);
    rotateColumnsZ(c.orientation, c.angleZ);

    aimAt(c, scale(add(d, t), 0.5f));
}
