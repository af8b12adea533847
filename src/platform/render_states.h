#pragma once
// The few fixed-function set-ups the scene and text passes use, as named
// states: each call sets everything its aspect needs, so a pass states its
// whole set-up and nothing leaks from the pass before. Implemented by the
// platform (over OpenGL as small shader programs, over Direct3D 9 as
// fixed-function stage states).
#include <cstdint>

enum class CullMode {
    None,
    CounterClockwise,  // the usual default: outer sides of the bodies are clockwise on screen
    Clockwise,
};

enum class BlendMode {
    Off,
    Additive,        // one, one
    DoubleModulate,  // destination colour, source colour: 2 x source x destination
    AlphaOver,       // source alpha, inverse source alpha
};

// Stencil with reference 8.
enum class StencilMode {
    Off,
    // The shadow-volume count, both faces in one draw with culling None:
    // counter-clockwise triangles increment (wrapping) on fail and pass,
    // clockwise ones decrement; depth-fail keeps.
    CountBoth,
    Unshadowed,  // drawn where 8 >= stencil; keep
};

// What texture stages 0 and 1 compute into the pixel colour.
enum class StageSetup {
    TextureFactor,    // the texture-factor colour
    DotProductLight,  // saturate(4 (diffuse - 0.5) . (texture - 0.5)) x texture factor
    TextureModulate,  // texture x texture factor
    GlyphText,        // diffuse colour; alpha = texture alpha x diffuse alpha
    PositionOnly,     // shadow volumes: no colour at all
};

void setDepthState(bool test, bool write);
void setColourWrites(bool on);
void setCulling(CullMode mode);
void setBlending(BlendMode mode);
void setStencil(StencilMode mode);
// Selects the program for `setup` with the current view and projection.
// `factor` is 0xAARRGGBB. `textureBound` false makes stage 0 read opaque
// white: an empty material slot lights and colours like a plain surface.
void useStages(StageSetup setup, std::uint32_t factor, bool textureBound);
// Linear magnification and minification, point mip filter, wrapping, on
// sampler stages 0 .. 5.
void setSamplerStates();
