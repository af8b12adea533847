#include <cstdint>

#include "physics/world.h"
#include "render/device.h"
#include "shell/subsystems.h"

// Until the scene renderer exists a frame is the bout's clear colour over
// an empty world.
void renderFrame() {
    // The blue byte of the fade over four, spread to (v/2, 3v/4, v).
    std::uint32_t v = (fadeColour >> 2) & 63;
    clearFrame((v * 0x80C1) & 0x3F3F3F, 1.0f, 0);
    presentFrame();
}
