#pragma once
// --dump-frame: the picture a host mode draws, written as a PNG about once
// a second, for checking what a display shows where the display itself
// cannot be captured (a headless compositor without a screenshot service).
#include <cstdint>
#include <string>

struct FrameDump {
    std::string path;  // empty: no dump
    bool wroteOne = false;
    std::uint32_t lastMs = 0;
};

constexpr std::uint32_t frameDumpEveryMs = 1000;

// Whether a drawn frame at `nowMs` is due to be written.
bool frameDumpDue(const FrameDump& dump, std::uint32_t nowMs);

// Writes the back buffer's picture when due; the file is replaced whole,
// so a reader never sees half of one. False when writing failed.
bool dumpFrameIfDue(FrameDump& dump, std::uint32_t nowMs);
