#pragma once
// The directional lights of a frame and the colours the passes blend with.
// Colours are 0xAARRGGBB words.
#include <cstdint>

#include "physics/vec3.h"

constexpr std::uint32_t ambientColour = 0x203040;

// Unit vector toward light `index` of `count`: (0.3, 1, 0.5) turned about
// the vertical by -index * 5.2 / count radians, so the lights spread over
// most of a circle without closing it.
Vec3 lightVector(int index, int count);

// Each light's share of the brightness: fewer lights, brighter each.
std::uint32_t lightColour(int count);

// The fade-in of a bout: black at its first tick, (255, 254, 254) from
// tick 32 on.
std::uint32_t fadeColourAt(int boutFrames);

// The frame's clear colour follows the fade's blue byte: black at the first
// tick, (31, 47, 63) at full fade.
std::uint32_t clearColour(std::uint32_t fadeColour);
