// The Windows build carries no video encoders: --record says so and stops.
#include "platform/clip_file.h"

namespace {

// Answers the clip steps with a refusal: the functions that take an error pointer pass it to one
// helper, which stores this text and returns false.
const char* unavailable = "--record is not available on Windows (clips are made by the Linux build)";

bool refuse(const char** error) {
    // A null error still gets the false.
    if (error) *error = unavailable;
    return false;
}

}  // namespace

bool clipRecordingAvailable(const char** error) { return refuse(error); }
bool openClipFile(const ClipRequest&, const char** error) { return refuse(error); }
bool writeClipFrame(const std::uint32_t*, const char** error) { return refuse(error); }
bool writeClipSound(const std::int16_t*, int, const char** error) { return refuse(error); }
bool finishClipFile(const char** error) { return refuse(error); }
// openClipFile never succeeds, so nothing is open here.
void abandonClipFile() {}
