#pragma once
// The levels of a texture's mip-map chain, made on the processor. Asking
// Mesa's llvmpipe to generate them compiles a blit shader at the first
// texture (tens of milliseconds of start-up); the rule here gives exactly
// the bytes llvmpipe's generation gives: each byte of a texel of the next
// level is the rounded-up mean of the rounded-up means of its two source
// rows' pairs.
#include <cstdint>

// Whether the whole chain of a width x height texture can be made here:
// each level halves both sides exactly until a side reaches 1.
bool mipChainHalves(int width, int height);

// The next level of a width x height level (a side of 1 stays 1). `next`
// holds max(1, width / 2) x max(1, height / 2) words, rows from the top.
void halveMipLevel(const std::uint32_t* level, int width, int height, std::uint32_t* next);
