#pragma once
// The texts shown over the scene: the caption and the maker's address while
// wrestlers greet and fight, the winner (and a decided game) between bouts.
// Which of them a tick shows, and whether the game is over, is the bout
// logic's decision; these only queue the drawing.
#include <cstdint>

// The maker's site, shown under the caption.
constexpr const char makerWebAddress[] = "www.drelix.example";

// Text colours of wrestler 0 (blue) and wrestler 1 (white).
constexpr std::uint32_t playerColours[2] = {0xE08080FF, 0xC0FFFFFF};

// "Kelvanto Dreams Screen Saver" in yellow and the address in white.
void drawCaptionTexts();
// The arrow of a game won by `winner` and the "Game Over" banner.
void drawGameBanner(int winner);
// The arrow toward the winner of the last bout.
void drawWinnerLine(int winner);
