/*
 * Queues fixed strings at fixed view-plane positions through drawText; nothing reaches the screen
 * until drawTextQueue runs.
 */
#include "render/overlay_texts.h"

#include "render/text_queue.h"

namespace {
constexpr std::uint32_t captionYellow = 0xC0FFFF00;
constexpr std::uint32_t addressWhite = 0xC0FFFFFF;
constexpr std::uint32_t bannerYellow = 0xC0FFFF00;
}  // namespace

void drawCaptionTexts() {
    drawText(-0.3f, 0.5f, "Kelvanto Dreams Screen Saver", captionYellow);
    drawText(-0.27f, -0.5f, makerWebAddress, addressWhite);
}

void drawGameBanner(int winner) {
    // Any winner other than 0 counts as wrestler 1, which keeps the index within the two entries
    // of playerColours.
    int g = winner == 0 ? 0 : 1;
    drawText(-0.1f, 0.42f, g == 0 ? " Game \n  ->  " : " Game \n  <-  ", playerColours[g]);
    drawText(-0.1f, 0.1f, "           \n Game Over \n           ", bannerYellow);
}

void drawWinnerLine(int winner) {
    int w = winner == 0 ? 0 : 1;
    drawText(-0.2f, 0.5f, w == 0 ? "Winner\n  ->  " : "Winner\n  <-  ", playerColours[w]);
}
