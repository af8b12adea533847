#pragma once
// The bout values shared by the frame loop, the wrestlers' controllers, the
// camera and the overlay. Only the game thread touches them.

#include "wrestler/bout_view.h"

constexpr int boutTickLimit = 14400;  // two minutes of ticks: the next bout is forced after this

extern BoutPhase GameState;
extern int boutFrames;      // ticks since the current bout was set up
extern int boutStartFrame;  // boutFrames when the current or last bout started; survives set-up
extern int afterBoutCount;  // advanced by every wrestler's control step, zeroed when a bout ends
extern int score[2];        // points of wrestler 0 and wrestler 1
extern int lastWinner;      // 0 or 1
extern int gameOver;        // the game is decided; the next set-up clears the scores

// boutFrames = 0 and the camera back to its start pose.
void resetBoutClock();
