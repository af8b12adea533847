#pragma once
// What --record makes of its arguments: the container a file name asks
// for, and how many frames a length in seconds is.
#include <cstdint>
#include <string>

#include "platform/clip_file.h"

// Clips are made at 60 frames a second, every second tick of the game.
constexpr int clipFramesPerSecond = 60;
// An hour of show; --seconds above it is refused.
constexpr double longestClipSeconds = 3600.0;

// .mp4 (H.264 and AAC) or .webm (VP9 and Opus), in any case; false for any
// other name.
bool clipContainerFor(const std::string& path, ClipContainer& container);
// The whole frames nearest to `seconds` of show.
std::int64_t clipFrames(double seconds);
