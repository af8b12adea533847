/*
 * Compares the two shapes by cross-multiplying, keeps the window's full extent on one axis and
 * shrinks the other, rounded to nearest.
 */
#include "platform/picture_fit.h"

#include <cstdint>

PresentRect fitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0)
        return PresentRect{0, 0, windowWidth, windowHeight};
    // Compared in integers, so a picture of the window's exact shape fills
    // it to the last pixel.
    std::int64_t wide = static_cast<std::int64_t>(pictureWidth) * windowHeight;
    std::int64_t tall = static_cast<std::int64_t>(pictureHeight) * windowWidth;
    int width = windowWidth, height = windowHeight;
    // For 640x480 in 1920x1080, wide is 691200 and tall 921600, so the width becomes 1440 and x is
    // 240.
    if (wide > tall)
        height = static_cast<int>((static_cast<std::int64_t>(pictureHeight) * windowWidth * 2 + pictureWidth) /
                                  (2 * static_cast<std::int64_t>(pictureWidth)));
    else if (wide < tall)
        width = static_cast<int>((static_cast<std::int64_t>(pictureWidth) * windowHeight * 2 + pictureHeight) /
                                 (2 * static_cast<std::int64_t>(pictureHeight)));
    // A very thin picture could round to 0; it keeps one pixel.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    return PresentRect{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}
