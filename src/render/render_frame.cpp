#include "render/render_frame.h"

#include "physics/world.h"
#include "render/camera.h"
#include "render/device.h"
#include "render/light_geometry.h"
#include "render/lights.h"
#include "render/material_textures.h"
#include "render/render_states.h"
#include "settings/settings.h"
#include "shell/subsystems.h"

namespace {

// The triangles of the current light, grouped by material.
SceneVertex sortedTriangles[3 * maxLightTriangles];

void setBaseState() {
    setBlending(BlendMode::Off);
    setDepthState(true, true);
    setColourWrites(true);
    setCulling(CullMode::CounterClockwise);
    setStencil(StencilMode::Off);
    setSamplerStates();
}

void uploadLightGeometry() {
    sortByMaterial(lightGeometry, sortedTriangles);
    writeShadowVertices(lightGeometry.shadow, 3 * lightGeometry.shadowTriangleCount);
    writeSceneVertices(sortedTriangles, 3 * lightGeometry.triangleCount);
}

// The first light lays down depth and the ambient colour; later lights only
// reset the stencil of every visible pixel to 8 (adding black).
void ambientPass(bool first, bool shadows) {
    if (!shadows && !first) return;
    useSceneFormat();
    setStencil(shadows ? StencilMode::Reset : StencilMode::Off);
    setDepthState(true, first);
    useStages(StageSetup::TextureFactor, first ? ambientColour : 0u, false);
    drawTriangles(0, 3 * lightGeometry.triangleCount);
}

// Volume sides facing the viewer count up, those facing away count down: a
// pixel behind more front sides than back sides ends above 8, in shadow.
void volumePasses(bool shadows) {
    setDepthState(true, false);
    setColourWrites(false);
    setStencil(StencilMode::CountFront);
    if (!shadows) return;
    useShadowFormat();
    useStages(StageSetup::PositionOnly, 0, false);
    int vertices = 3 * lightGeometry.shadowTriangleCount;
    setCulling(CullMode::Clockwise);
    drawTriangles(0, vertices);
    setCulling(CullMode::CounterClockwise);
    setStencil(StencilMode::CountBack);
    drawTriangles(0, vertices);
}

void lightPass(bool shadows, std::uint32_t colour) {
    useSceneFormat();
    setStencil(shadows ? StencilMode::Unshadowed : StencilMode::Off);
    for (int k = 0; k < materialCount; ++k) {
        int count = lightGeometry.materialTriangles[k];
        if (count == 0) continue;
        TextureHandle normalMap = normalMapOf(k);
        bindTexture(0, normalMap);
        useStages(StageSetup::DotProductLight, colour, normalMap != 0);
        drawTriangles(3 * lightGeometry.materialStart[k], 3 * count);
    }
}

void drawLight(int index, const FrameLighting& lighting, bool first) {
    buildLightGeometry(lightVector(index, lighting.lightCount));
    uploadLightGeometry();
    ambientPass(first, lighting.shadowsEnabled);
    volumePasses(lighting.shadowsEnabled);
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
        int count = lightGeometry.materialTriangles[k];
        if (count == 0) continue;
        TextureHandle colourTexture = colourTextureOf(k);
        bindTexture(0, colourTexture);
        useStages(StageSetup::TextureModulate, fade, colourTexture != 0);
        drawTriangles(3 * lightGeometry.materialStart[k], 3 * count);
    }
}

}  // namespace

FrameLighting currentFrameLighting() {
    int lights = appliedSettings.lightCount;
    if (lights != 1 && lights != 2 && lights != 4 && lights != 12) lights = 1;
    return FrameLighting{lights, appliedSettings.shadowsEnabled, fadeColour};
}

void drawFrame(const FrameLighting& lighting) {
    setBaseState();
    setViewFromCamera(camera.orientation, camera.position);
    clearFrame(clearColour(lighting.fadeColour), 1.0f, 0);
    for (int i = 0; i < lighting.lightCount; ++i) drawLight(i, lighting, i == 0);
    colourPass(lighting.fadeColour);
    bindTexture(0, 0);
    bindTexture(1, 0);
    drawTextQueue();
}

void renderFrame() {
    drawFrame(currentFrameLighting());
    presentFrame();
}
