#include "render/glyph_atlas.h"
#include "render/render_frame.h"
#include "platform/render_states.h"
#include "render/text_queue.h"

// Drawn over everything, both sides, blended by the glyph coverage. The
// states stay set; the next frame's base state resets what the scene needs.
void drawTextQueue() {
    useSceneFormat();
    if (textQueueCount == 0) return;
    setBlending(BlendMode::AlphaOver);
    setCulling(CullMode::None);
    setDepthState(false, true);
    bindTexture(0, glyphAtlas);
    useStages(StageSetup::GlyphText, 0, glyphAtlas != 0);
    writeSceneVertices(textQueue, textQueueCount);
    drawTriangles(0, textQueueCount);
}
