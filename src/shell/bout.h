#pragma once
// The bout rules that run inside the wrestlers' control step, and the
// set-up of the next bout.
#include "physics/vec3.h"

struct Wrestler;
struct Body;

// Both wrestlers' hands down: the bout starts.
void boutStartTest(const Wrestler& w, const Wrestler& o);
// A forbidden ground contact of w ends the bout in o's favour.
void boutLossTest(Wrestler& w, Wrestler& o);
// A cube in `material` that passes near `to` after `flightSteps` steps.
Body* throwCube(Vec3 from, Vec3 to, int flightSteps, int material);

// The set-up of the next bout: music, clock, arena, wrestlers, joint links.
void startNextBout();
// The stillness count of wrestler `index` (0 when there is none), which the
// arena-change rule reads.
int wrestlerStillFrames(int index);

// Five points and a lead of two win a game (a game also ends after 21
// bouts, without a winner's banner).
bool gameWonByLead(int s0, int s1);

// The bout-end bookkeeping the headless simulation reports.
struct BoutRecord {
    int loserPart;        // part index that lost the bout, -1 while undecided
    int knockdowns[2];    // falls per wrestler
    int getups[2];        // returns to standing per wrestler
};
extern BoutRecord boutRecord;
