/*
 * Queues the texts for the current phase: the results while a bout is decided, the caption and
 * address otherwise. Queuing the results also recomputes gameOver from the scores, so this drawing
 * step changes game state.
 */
#include "shell/overlay.h"

#include "render/text_queue.h"
#include "shell/bout.h"
#include "shell/game_state.h"

namespace {

// Text colours of wrestler 0 (blue) and wrestler 1 (white).
const unsigned playerColours[2] = {0xE08080FFu, 0xC0FFFFFFu};
constexpr unsigned captionYellow = 0xC0FFFF00u;
constexpr unsigned captionWhite = 0xC0FFFFFFu;

const char* const winnerTexts[2] = {"Winner\n  ->  ", "Winner\n  <-  "};
const char* const gameTexts[2] = {" Game \n  ->  ", " Game \n  <-  "};
const char* const gameOverText = "           \n Game Over \n           ";
const char* const captionText = "Kelvanto Dreams Screen Saver";
const char* const makerAddress = "www.drelix.example";

void queueResultTexts(DrawTextFn draw) {
    int s0 = score[0];
    int s1 = score[1];
    // Cleared first so that the flag follows the present scores alone. At 5 to 4 it stays 0, at 5
    // to 3 the lead sets it, and at 11 to 10 the total of 21 sets it without a banner.
    gameOver = 0;
    if (gameWonByLead(s0, s1)) {
        gameOver = 1;
        int g = s1 > s0 ? 1 : 0;
        draw(-0.1f, 0.42f, gameTexts[g], playerColours[g]);
        draw(-0.1f, 0.1f, gameOverText, captionYellow);
    }
    // Any game ends after 21 bouts, with no banner of its own.
    if (s0 + s1 > 20) gameOver = 1;
    draw(-0.2f, 0.5f, winnerTexts[lastWinner], playerColours[lastWinner]);
}

}  // namespace

void queueOverlayTextsWith(DrawTextFn draw) {
    if (GameState == BoutPhase::Decided) {
        queueResultTexts(draw);
        return;
    }
    draw(-0.3f, 0.5f, captionText, captionYellow);
    draw(-0.27f, -0.5f, makerAddress, captionWhite);
}

void queueOverlayTexts() { queueOverlayTextsWith(drawText); }
