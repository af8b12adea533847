#include "shell/bout.h"

#include "audio/music_control.h"
#include "physics/body.h"
#include "physics/world.h"
#include "shell/game_state.h"
#include "wrestler/wrestler.h"

BoutRecord boutRecord = {-1, {0, 0}, {0, 0}};

namespace {

constexpr int handRight = partRightHand;
constexpr int handLeft = partLeftHand;

bool isFootOrShin(int part) {
    return part == partRightFoot || part == partRightShin || part == partLeftFoot || part == partLeftShin;
}

bool partLoses(const Body& b, int part) {
    int recent = boutFrames - 1;
    return (b.groundStep >= recent && !isFootOrShin(part)) || b.outsideStep >= recent;
}

void endBout(Wrestler& loser, Wrestler& other, int part) {
    afterBoutCount = 0;
    GameState = BoutPhase::Decided;
    restartMusic(SongPosition::BoutDecided);
    int winner = wrestlerIndex(&loser) < wrestlerIndex(&other) ? 1 : 0;
    score[winner] += 1;
    lastWinner = winner;
    boutRecord.loserPart = part;
    // A cube of the winner's colour lands where the loser touched.
    throwCube(Vec3{-30.0f, 16.0f, -15.0f}, loser.parts[part]->position, 50, winner + 2);
    loser.ceremony = Ceremony::AfterBout;
    other.ceremony = Ceremony::AfterBout;
}

}  // namespace

void boutStartTest(const Wrestler& w, const Wrestler& o) {
    int f = boutFrames - 20;
    // The wrestler's own right hand counts with any contact; the other three
    // hands only on the ground.
    bool ownDown = w.parts[handRight]->touchStep > f || w.parts[handLeft]->groundStep > f;
    bool otherDown = o.parts[handRight]->groundStep > f || o.parts[handLeft]->groundStep > f;
    if (ownDown && otherDown) {
        GameState = BoutPhase::Fighting;
        boutStartFrame = boutFrames;
    }
}

void boutLossTest(Wrestler& w, Wrestler& o) {
    // A fall in the first 50 steps after the start does not count.
    if (!(boutStartFrame < boutFrames - 50)) return;
    for (int i = 0; i < wrestlerPartCount; ++i) {
        if (partLoses(*w.parts[i], i) && GameState == BoutPhase::Fighting) endBout(w, o, i);
    }
}

Body* throwCube(Vec3 from, Vec3 to, int flightSteps, int material) {
    Body* cube = createBox(1.2f, -1.2f, 1.2f, from.x, from.y, from.z, material, 0.125f);
    scaleMass(*cube, 3.0f);
    float t = static_cast<float>(flightSteps);
    Vec3 d = sub(to, from);
    cube->velocity = Vec3{d.x / t, d.y / t, d.z / t};
    // Lifted by half the fall under gravity so it arrives near `to`.
    cube->velocity.y -= gravityStep * t * 0.5f;
    cube->impactSound = EffectSound::Cube;
    cube->impactGain = 0.01f;
    cube->angularVelocity = Vec3{0.1f, 0.1f, 0.1f};
    return cube;
}

bool gameWonByLead(int s0, int s1) { return (s0 > 4 || s1 > 4) && (s0 >= s1 + 2 || s0 <= s1 - 2); }

int wrestlerStillFrames(int index) {
    if (index < 0 || index >= wrestlerCount) return 0;
    return wrestlers[index].stillFrames;
}
