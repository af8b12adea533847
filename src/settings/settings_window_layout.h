#pragma once
// Where the settings window's controls sit, in client pixels, whichever
// toolkit draws them.

namespace settingsWindowLayout {

struct Rect {
    int x, y, width, height;
};
constexpr int clientWidth = 600, clientHeight = 460;
constexpr Rect headingRect{10, 0, 380, 20};
constexpr Rect resolutionRect{400, 10, 180, 280};
constexpr Rect detailRect{10, 30, 380, 120};
constexpr Rect soundRect{10, 190, 180, 60};
constexpr Rect saveRect{230, 420, 180, 20};
constexpr Rect cancelRect{450, 420, 80, 20};
// Our own controls sit in the free space the lists leave: a caption under
// each list (its keyboard mnemonic), and the arena controls under the sound
// list.
constexpr Rect detailCaptionRect{10, 152, 380, 18};
constexpr Rect soundCaptionRect{10, 252, 180, 18};
constexpr Rect resolutionCaptionRect{400, 292, 180, 18};
constexpr Rect arenaLabelRect{10, 300, 380, 20};
constexpr Rect modButtonRect{10, 330, 180, 20};
constexpr Rect defaultRingRect{210, 330, 180, 20};
// What went wrong with a save, in the window's own words.
constexpr Rect statusRect{10, 360, 580, 50};

}  // namespace settingsWindowLayout
