/*
 * Defines the shared bout values and resets the clock together with the camera.
 */
#include "shell/game_state.h"
#include "render/camera.h"


BoutPhase GameState = BoutPhase::Ceremony;
int boutFrames = 0;
int boutStartFrame = 0;
int afterBoutCount = 0;
int score[2] = {0, 0};
int lastWinner = 0;
int gameOver = 0;

void resetBoutClock() {
    boutFrames = 0;
    resetCamera();
}
