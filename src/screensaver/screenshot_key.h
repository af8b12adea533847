#pragma once
// The screenshot key of the desktop window. The pump's thread asks for a
// picture when the key goes down; the game thread copies the next frame it
// draws (the show alone, before any corner text); the pump's thread writes
// that copy as a new PNG in the user's pictures folder, says where on
// stderr, and the frames of the next few seconds say it in a corner.
#include <cstdint>
#include <ctime>
#include <string>

// Pump's thread: the key went down. A press while a picture is on its way
// is one picture.
void requestScreenshot();
// Game thread, after the frame is drawn and before anything goes over it.
void captureScreenshot();
// Pump's thread: writes the picture copied since the last call, if any.
void saveCapturedScreenshot();
// Game thread, with the other corner texts: where the last picture went,
// for a few seconds after it was written, in the top line's right part,
// leaving its first `columnsTaken` characters to what is at the left (the
// frame-rate figure). The show's own texts float lower down.
void drawScreenshotNotice(std::uint32_t nowMs, int columnsTaken);

// "kelvanto-2027-01-02-10-15-30.png" for the local time `when`; a second
// picture within the same second is "...-30-2.png", and so on.
std::string screenshotFileName(const std::tm& when, int attempt);

struct ScreenshotSaved {
    bool ok = false;
    std::string path;    // where it went
    std::string reason;  // why not
};

// Writes the picture into `directory` (made if missing) under the first
// name for `when` that nothing has taken yet; never replaces a file and
// never follows a link planted at a name.
ScreenshotSaved saveScreenshot(const std::string& directory, const std::tm& when, const std::uint32_t* pixels,
                               int width, int height);

// The notice for `path` in at most `columns` characters: the whole path
// (the home directory shown as ~) where it fits, else the file name, else
// nothing.
std::string screenshotNotice(const std::string& path, const std::string& home, int columns);
