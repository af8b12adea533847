/*
 * Saves the back buffer as a PNG at most once per interval, through a temporary file that is
 * renamed over the target.
 */
#include "screensaver/frame_dump.h"

#include <cstdio>
#include <vector>

#include "platform/image_file.h"
#include "platform/render_device.h"
#include "render/device.h"

bool frameDumpDue(const FrameDump& dump, std::uint32_t nowMs) {
    if (dump.path.empty()) return false;
    return !dump.wroteOne || nowMs - dump.lastMs >= frameDumpEveryMs;
}

bool dumpFrameIfDue(FrameDump& dump, std::uint32_t nowMs) {
    if (!frameDumpDue(dump, nowMs)) return true;
    // Noted before the attempt, so a failed write also waits out the interval instead of being
    // retried every frame.
    dump.wroteOne = true;
    dump.lastMs = nowMs;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(deviceWidth) * static_cast<size_t>(deviceHeight));
    std::string part = dump.path + ".part";
    if (pixels.empty() || !readFrame(pixels.data()) || !writePng(part, pixels.data(), deviceWidth, deviceHeight, false))
        return false;
    return std::rename(part.c_str(), dump.path.c_str()) == 0;
}
