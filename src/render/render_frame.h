#pragma once
// One frame: an ambient pass, then per light the shadow volumes counted
// into the stencil and the bump-lit light pass added where unshadowed,
// then the colour textures multiplied in, then the text.
#include <cstdint>

#include "physics/vec3.h"

struct FrameLighting {
    int lightCount;       // 1, 2, 4 or 12
    bool shadowsEnabled;
    std::uint32_t fadeColour;
    // Fills every shadow volume whole, unscissored: the plain form whose
    // pixels the bounded draws must reproduce exactly.
    bool wholeVolumes = false;
};

// Draws the world's bodies and the text queue into the back buffer without
// presenting it.
void drawFrame(const FrameLighting& lighting);

// Draws the text queue over the frame.
void drawTextQueue();
