#pragma once
// Normal maps for the dot-product lighting, made from a height field held
// in the blue byte of each pixel.
#include <cstdint>

constexpr int normalMapStrength = -100;

// Writes width x height normal-map words into `out`. Each word carries the
// surface normal in the face frame used by the light pass: blue along the
// texture's u axis, green along v, red along the face normal, each as
// 127 + 128 * component. Neighbours wrap around both edges.
void makeNormalMapPixels(const std::uint32_t* heights, int width, int height, int strength, std::uint32_t* out);
