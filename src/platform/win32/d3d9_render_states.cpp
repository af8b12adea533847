// The render states of platform/render_states.h on Direct3D 9's fixed
// function: texture stages, texture factor, sampler states, one- and
// two-sided stencil.
#include "platform/win32/d3d9_device_state.h"

#include "platform/render_states.h"

namespace {

// Makes no check for a null device, so each setter below tests d3d.device before its first call.
void state(D3DRENDERSTATETYPE which, DWORD value) { d3d.device->SetRenderState(which, value); }

void stage(DWORD index, D3DTEXTURESTAGESTATETYPE which, DWORD value) {
    d3d.device->SetTextureStageState(index, which, value);
}

void colourStage(DWORD index, DWORD op, DWORD arg1, DWORD arg2) {
    stage(index, D3DTSS_COLOROP, op);
    stage(index, D3DTSS_COLORARG1, arg1);
    stage(index, D3DTSS_COLORARG2, arg2);
}

void alphaStage(DWORD index, DWORD op, DWORD arg1, DWORD arg2) {
    stage(index, D3DTSS_ALPHAOP, op);
    stage(index, D3DTSS_ALPHAARG1, arg1);
    stage(index, D3DTSS_ALPHAARG2, arg2);
}

}  // namespace

// Culling, blending, colour writes and stage operations are not set here; after a reset they hold
// Direct3D's defaults until their own setters run.
void applyFixedStates() {
    if (!d3d.device) return;
    // Vertices carry their colour; nothing is lit by the pipeline.
    state(D3DRS_LIGHTING, FALSE);
    state(D3DRS_SPECULARENABLE, FALSE);
    state(D3DRS_FOGENABLE, FALSE);
    state(D3DRS_CLIPPING, TRUE);
    state(D3DRS_ZENABLE, D3DZB_TRUE);
    state(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    state(D3DRS_TWOSIDEDSTENCILMODE, FALSE);
    state(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    // The braces zero the matrix, so only the diagonal needs filling; with an identity world
    // matrix, vertices are taken as already in world space.
    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    d3d.device->SetTransform(D3DTS_WORLD, &identity);
    // By default stage i reads coordinate set i. Index 0 makes all eight stages share the vertex's
    // first set.
    for (DWORD i = 0; i < 8; ++i) stage(i, D3DTSS_TEXCOORDINDEX, 0);
    setSamplerStates();
}

// Less-or-equal lets a later pass over the same geometry through at equal depth. Direct3D writes
// no depth while the test is off, so write has an effect only together with test.
void setDepthState(bool test, bool write) {
    if (!d3d.device) return;
    state(D3DRS_ZENABLE, test ? D3DZB_TRUE : D3DZB_FALSE);
    state(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    state(D3DRS_ZWRITEENABLE, write ? TRUE : FALSE);
}

// A zero mask stops colour alone; depth and stencil are still written by the same draw.
void setColourWrites(bool on) {
    if (!d3d.device) return;
    state(D3DRS_COLORWRITEENABLE, on ? (D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                                        D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA)
                                     : 0);
}

void setCulling(CullMode mode) {
    if (!d3d.device) return;
    // The Direct3D constant names the winding that is discarded, not the one that is kept.
    state(D3DRS_CULLMODE, mode == CullMode::None ? D3DCULL_NONE : mode == CullMode::CounterClockwise ? D3DCULL_CCW
                                                                                                       : D3DCULL_CW);
}

// Off leaves the old factors in place, which is harmless because every other mode sets both
// factors before blending is turned on.
void setBlending(BlendMode mode) {
    if (!d3d.device) return;
    switch (mode) {
    case BlendMode::Off: state(D3DRS_ALPHABLENDENABLE, FALSE); return;
    case BlendMode::Additive:
        state(D3DRS_SRCBLEND, D3DBLEND_ONE);
        state(D3DRS_DESTBLEND, D3DBLEND_ONE);
        break;
    // Source times destination is added to itself, giving twice the product: 0.75 over 0.5 gives
    // 0.375 + 0.375 = 0.75, and a source of 0.5 leaves the destination unchanged.
    case BlendMode::DoubleModulate:
        state(D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR);
        state(D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR);
        break;
    case BlendMode::AlphaOver:
        state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        break;
    }
    state(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    state(D3DRS_ALPHABLENDENABLE, TRUE);
}

void setStencil(StencilMode mode) {
    if (!d3d.device) return;
    if (mode == StencilMode::Off) {
        state(D3DRS_STENCILENABLE, FALSE);
        return;
    }
    state(D3DRS_STENCILENABLE, TRUE);
    // Clears what an earlier CountBoth left on; only that case turns it on again.
    state(D3DRS_TWOSIDEDSTENCILMODE, FALSE);
    state(D3DRS_STENCILREF, 8);
    state(D3DRS_STENCILMASK, 0xFF);
    state(D3DRS_STENCILWRITEMASK, 0xFF);
    DWORD func = D3DCMP_ALWAYS, fail = D3DSTENCILOP_KEEP, depthFail = D3DSTENCILOP_KEEP, pass = D3DSTENCILOP_KEEP;
    switch (mode) {
    case StencilMode::CountBoth:
        // Two-sided stencil: clockwise triangles take the ordinary ops and
        // count down, counter-clockwise ones count up, in one draw.
        state(D3DRS_TWOSIDEDSTENCILMODE, TRUE);
        // Culling must be None for both windings to arrive here. The counts change only where the
        // depth test passes, since a depth failure keeps the value. INCR and DECR wrap between 255
        // and 0, so the order of triangles does not alter the final count.
        state(D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS);
        state(D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_INCR);
        state(D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP);
        state(D3DRS_CCW_STENCILPASS, D3DSTENCILOP_INCR);
        fail = pass = D3DSTENCILOP_DECR;
        break;
    // Direct3D compares the reference with the stored value, so a pixel passes while 8 >= stencil:
    // 8 is drawn, 9 is not.
    case StencilMode::Unshadowed: func = D3DCMP_GREATEREQUAL; break;
    case StencilMode::Off: break;
    }
    state(D3DRS_STENCILFUNC, func);
    state(D3DRS_STENCILFAIL, fail);
    state(D3DRS_STENCILZFAIL, depthFail);
    state(D3DRS_STENCILPASS, pass);
}

// With textureBound true, stage 0 keeps the texture the caller has already set. The factor is a
// packed ARGB colour that the stages read as D3DTA_TFACTOR.
void useStages(StageSetup setup, std::uint32_t factor, bool textureBound) {
    if (!d3d.device) return;
    // An empty material slot reads opaque white, like a plain surface.
    if (!textureBound) d3d.device->SetTexture(0, d3d.white);
    state(D3DRS_TEXTUREFACTOR, factor);
    // First stage the setup does not use. Disabling it below ends the cascade there, so a stage 1
    // left over from DotProductLight cannot affect a one-stage setup.
    DWORD next = 1;
    switch (setup) {
    case StageSetup::TextureFactor:
        // SELECTARG1 ignores the second argument; D3DTA_CURRENT only fills the place.
        colourStage(0, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT);
        alphaStage(0, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT);
        break;
    case StageSetup::DotProductLight:
        // Stage 0: the signed dot product of the vertex's light direction
        // and the normal map, replicated; stage 1 scales it by the factor.
        colourStage(0, D3DTOP_DOTPRODUCT3, D3DTA_DIFFUSE, D3DTA_TEXTURE);
        alphaStage(0, D3DTOP_DOTPRODUCT3, D3DTA_DIFFUSE, D3DTA_TEXTURE);
        colourStage(1, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TFACTOR);
        alphaStage(1, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TFACTOR);
        next = 2;
        break;
    case StageSetup::TextureModulate:
        colourStage(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR);
        alphaStage(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR);
        break;
    case StageSetup::GlyphText:
        // Colour comes from the vertex alone; the texture contributes only its alpha, which scales
        // the vertex alpha.
        colourStage(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT);
        alphaStage(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        break;
    case StageSetup::PositionOnly:
        // Shadow volumes write stencil only; their colour is black.
        state(D3DRS_TEXTUREFACTOR, 0);
        // Selects the zero just set, which replaces the factor passed in, so alpha is zero as
        // well.
        colourStage(0, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT);
        alphaStage(0, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT);
        break;
    }
    stage(next, D3DTSS_COLOROP, D3DTOP_DISABLE);
    stage(next, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

// Also run by applyFixedStates, because a reset loses sampler states. Point mip filtering takes
// the nearest level without blending between two.
void setSamplerStates() {
    if (!d3d.device) return;
    for (DWORD i = 0; i < 6; ++i) {
        d3d.device->SetSamplerState(i, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        d3d.device->SetSamplerState(i, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        d3d.device->SetSamplerState(i, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
        d3d.device->SetSamplerState(i, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        d3d.device->SetSamplerState(i, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    }
}
