#pragma once
// A video file of the show: frames and 16-bit stereo sound encoded as they
// come, H.264 with AAC in MP4 or VP9 with Opus in WebM. One clip is open at
// a time. The encoders are set up so that the same frames and sound give
// the same file (fixed threading, no clock in the metadata).
#include <cstdint>

enum class ClipContainer { Mp4, WebM };

struct ClipRequest {
    const char* path = nullptr;
    ClipContainer container = ClipContainer::Mp4;
    int width = 1280, height = 720;  // both even
    int framesPerSecond = 60;
    int soundRate = 44100;           // of the stereo samples handed in
    // The encoders by their library names; null for the container's usual
    // pair (libx264 and aac, libvpx-vp9 and libopus).
    const char* videoEncoder = nullptr;
    const char* soundEncoder = nullptr;
};

// False, with one line in `error` when it is not null, on a target that
// cannot record at all.
bool clipRecordingAvailable(const char** error);

// Creates the file and sets up both encoders. False (with the reason in
// `error`, and no file left behind) when the path cannot be written or an
// encoder is missing.
bool openClipFile(const ClipRequest& request, const char** error);
// The next frame: width x height words 0xAARRGGBB, row 0 at the top.
bool writeClipFrame(const std::uint32_t* pixels, const char** error);
// More sound: `frames` interleaved stereo pairs at the request's rate.
bool writeClipSound(const std::int16_t* samples, int frames, const char** error);
// Drains the encoders and completes the file. False when anything could
// not be written; the incomplete file is removed then.
bool finishClipFile(const char** error);
// Closes the clip and removes its file (after a failure elsewhere).
void abandonClipFile();
