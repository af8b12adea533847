/*
 * Picks a clip's container from the ending of its file name and turns its length in seconds into
 * frames.
 */
#include "screensaver/record_clip.h"

#include <cmath>

namespace {

bool endsWith(const std::string& text, const char* suffix) {
    std::string tail(suffix);
    // A bare ".mp4" is refused: something must stand before the suffix.
    if (text.size() <= tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = text[text.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

}  // namespace

bool clipContainerFor(const std::string& path, ClipContainer& container) {
    if (endsWith(path, ".mp4")) container = ClipContainer::Mp4;
    else if (endsWith(path, ".webm")) container = ClipContainer::WebM;
    else return false;
    return true;
}

// 0.51 seconds is 30.6 frames, so 31.
std::int64_t clipFrames(double seconds) { return std::llround(seconds * clipFramesPerSecond); }
