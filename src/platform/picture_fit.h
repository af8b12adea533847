#pragma once
// Where a picture goes on a window of another shape: as large as fits,
// centred, its aspect ratio kept (bars fill the rest).

struct PresentRect {
    int x, y, width, height;  // in window pixels
};

PresentRect fitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);
