#include "render/render_frame.h"

#include <algorithm>
#include <cmath>

#include "physics/world.h"
#include "render/camera.h"
#include "render/device.h"
#include "render/light_geometry.h"
#include "render/lights.h"
#include "render/material_textures.h"
#include "platform/render_states.h"
#include "render/volume_bounds.h"

namespace {

// The triangles of the current light, grouped by material.
SceneVertex sortedTriangles[3 * maxLightTriangles];

// Each shadow triangle's rectangle; then, packed to the front, those of the
// triangles that can pass the depth test, which drawnShadow holds in order.
ScreenRect shadowRects[maxLightTriangles];
ShadowVertex drawnShadow[3 * maxLightTriangles];

// The sorted triangles of each material that face the viewer.
int visibleTriangles[materialCount];
int visibleStart[materialCount];
int visibleCount;

// Where the last light's volumes may have changed the stencil: the next
// light only has to clear that.
ScreenRect stencilTouched;

// A light's volumes take at most this many draws: many where fill is
// dear and each left-out pixel saves more than a draw costs, few where
// it is cheap, as on a graphics card.
constexpr int costlyFillVolumeDraws = 512;
constexpr int cheapFillVolumeDraws = 16;
VolumeDraw volumeDraws[costlyFillVolumeDraws];

// Below this many pixels, filling whole volumes costs less than finding
// their rectangles: the rectangles only save fill, they never change a pixel.
constexpr long boundedVolumePixels = 320 * 240;

bool boundVolumes(const FrameLighting& lighting) {
    return !lighting.wholeVolumes && static_cast<long>(deviceWidth) * deviceHeight >= boundedVolumePixels;
}

void setBaseState() {
    setBlending(BlendMode::Off);
    setDepthState(true, true);
    setColourWrites(true);
    setCulling(CullMode::CounterClockwise);
    setStencil(StencilMode::Off);
    setSamplerStates();
}

// Clearly facing away from the eye: every scene pass culls such a triangle,
// so it never reaches a pixel. Edge-on ones are kept, whatever the rounding
// of the driver's own winding test makes of them.
bool facesAway(const SceneVertex* v, Vec3 eye) {
    double ax = v[1].x - v[0].x, ay = v[1].y - v[0].y, az = v[1].z - v[0].z;
    double bx = v[2].x - v[0].x, by = v[2].y - v[0].y, bz = v[2].z - v[0].z;
    double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    double ex = eye.x - v[0].x, ey = eye.y - v[0].y, ez = eye.z - v[0].z;
    double side = nx * ex + ny * ey + nz * ez;
    double scale = std::sqrt((nx * nx + ny * ny + nz * nz) * (ex * ex + ey * ey + ez * ez));
    return side < -1e-3 * scale;
}

// Grouped by material, order kept within a material, without the triangles
// no pass can draw: the driver then transforms and sets up only the others.
void sortVisibleByMaterial(Vec3 eye) {
    sortByMaterial(lightGeometry, sortedTriangles);
    visibleCount = 0;
    for (int k = 0; k < materialCount; ++k) {
        visibleStart[k] = visibleCount;
        int first = lightGeometry.materialStart[k];
        for (int i = first; i < first + lightGeometry.materialTriangles[k]; ++i) {
            const SceneVertex* v = sortedTriangles + 3 * i;
            if (facesAway(v, eye)) continue;
            if (visibleCount != i) std::copy(v, v + 3, sortedTriangles + 3 * visibleCount);
            ++visibleCount;
        }
        visibleTriangles[k] = visibleCount - visibleStart[k];
    }
}

void uploadLightGeometry() {
    sortVisibleByMaterial(camera.position);
    writeSceneVertices(sortedTriangles, 3 * visibleCount);
}

// The stencil starts every light at 8 (unshadowed): the frame's clear sets
// it for the first light, a stencil clear for each later one. Only pixels
// the scene covers are ever tested against it, so clearing the background
// too changes nothing drawn. The first light also lays down depth and the
// ambient colour.
void ambientPass(bool first, bool shadows) {
    if (!first) {
        if (shadows && !isEmpty(stencilTouched)) {
            setScissor(stencilTouched.x, stencilTouched.y, stencilTouched.width, stencilTouched.height);
            clearStencil(8);
            clearScissor();
        }
        return;
    }
    useSceneFormat();
    setStencil(StencilMode::Off);
    setDepthState(true, true);
    useStages(StageSetup::TextureFactor, ambientColour, false);
    drawTriangles(0, 3 * visibleCount);
}

// Volume sides facing the viewer count up, those facing away count down: a
// pixel behind more front sides than back sides ends above 8, in shadow.
// Both sides go in one draw with culling off, each scissored to where it can
// pass the depth test; runs of triangles whose rectangles lie close together
// share a draw. A frame that lost triangles to full buffers may lack the
// faces that hide the rest, so its volumes are filled whole.
void volumePasses(const FrameLighting& lighting) {
    setDepthState(true, false);
    setColourWrites(false);
    stencilTouched = ScreenRect{0, 0, 0, 0};
    if (!lighting.shadowsEnabled) return;
    setStencil(StencilMode::CountBoth);
    useShadowFormat();
    useStages(StageSetup::PositionOnly, 0, false);
    setCulling(CullMode::None);
    if (!boundVolumes(lighting) || lightGeometry.dropped != 0) {
        writeShadowVertices(lightGeometry.shadow, 3 * lightGeometry.shadowTriangleCount);
        drawTriangles(0, 3 * lightGeometry.shadowTriangleCount);
        stencilTouched = ScreenRect{0, 0, deviceWidth, deviceHeight};
        setCulling(CullMode::CounterClockwise);
        return;
    }
    // Bounds first, leaving out the triangles that cannot show; then one
    // upload of the rest and the draws, in the same order.
    triangleBounds(lightGeometry.shadow, lightGeometry.shadowTriangleCount, shadowRects);
    int drawnCount = 0;
    for (int t = 0; t < lightGeometry.shadowTriangleCount; ++t) {
        if (isEmpty(shadowRects[t])) continue;
        const ShadowVertex* from = lightGeometry.shadow + 3 * t;
        std::copy(from, from + 3, drawnShadow + 3 * drawnCount);
        shadowRects[drawnCount++] = shadowRects[t];
    }
    writeShadowVertices(drawnShadow, 3 * drawnCount);
    int draws = planVolumeDraws(shadowRects, drawnCount, fillIsCostly() ? costlyFillVolumeDraws : cheapFillVolumeDraws,
                                volumeDraws);
    for (int i = 0; i < draws; ++i) {
        const VolumeDraw& d = volumeDraws[i];
        setScissor(d.scissor.x, d.scissor.y, d.scissor.width, d.scissor.height);
        drawTriangles(3 * d.first, 3 * d.count);
        stencilTouched = unite(stencilTouched, d.scissor);
    }
    clearScissor();
    setCulling(CullMode::CounterClockwise);
}

void lightPass(bool shadows, std::uint32_t colour) {
    useSceneFormat();
    setStencil(shadows ? StencilMode::Unshadowed : StencilMode::Off);
    for (int k = 0; k < materialCount; ++k) {
        int count = visibleTriangles[k];
        if (count == 0) continue;
        TextureHandle normalMap = normalMapOf(k);
        bindTexture(0, normalMap);
        useStages(StageSetup::DotProductLight, colour, normalMap != 0);
        drawTriangles(3 * visibleStart[k], 3 * count);
    }
}

void drawLight(int index, const FrameLighting& lighting, bool first) {
    buildLightGeometry(lightVector(index, lighting.lightCount));
    uploadLightGeometry();
    ambientPass(first, lighting.shadowsEnabled);
    volumePasses(lighting);
    setColourWrites(true);
    if (first) setBlending(BlendMode::Additive);  // stays on for the rest of the lights
    lightPass(lighting.shadowsEnabled, lightColour(lighting.lightCount));
    setDepthState(true, true);
    setStencil(StencilMode::Off);
}

// Twice the product of the lit frame and the colour textures, so a
// mid-grey texture leaves the lighting as it is.
void colourPass(std::uint32_t fade) {
    setBlending(BlendMode::DoubleModulate);
    useSceneFormat();
    for (int k = 0; k < materialCount; ++k) {
        int count = visibleTriangles[k];
        if (count == 0) continue;
        TextureHandle colourTexture = colourTextureOf(k);
        bindTexture(0, colourTexture);
        useStages(StageSetup::TextureModulate, fade, colourTexture != 0);
        drawTriangles(3 * visibleStart[k], 3 * count);
    }
}

}  // namespace

void drawFrame(const FrameLighting& lighting) {
    setBaseState();
    setViewFromCamera(camera.orientation, camera.position);
    if (lighting.shadowsEnabled && boundVolumes(lighting)) findOccluders(camera.position, deviceWidth, deviceHeight);
    clearFrame(clearColour(lighting.fadeColour), 1.0f, 8);
    for (int i = 0; i < lighting.lightCount; ++i) {
        drawLight(i, lighting, i == 0);
        submitDrawing();  // a software driver then holds one light's triangles at a time
    }
    colourPass(lighting.fadeColour);
    bindTexture(0, 0);
    bindTexture(1, 0);
    drawTextQueue();
}

