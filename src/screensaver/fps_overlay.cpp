#include "screensaver/fps_overlay.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/font_rasterizer.h"
#include "platform/render_device.h"
#include "render/device.h"
#include "platform/render_states.h"

namespace {

constexpr const char* glyphs = "0123456789. fps-";
constexpr int glyphCount = 16;
constexpr int atlasCell = 24;  // rasterised size; drawn scaled to the buffer
constexpr int maxCharacters = 16;
constexpr std::uint32_t textColour = 0xFFFFFF60u;
constexpr std::uint32_t backdropColour = 0x90000000u;

struct Atlas {
    bool tried = false;
    TextureHandle texture = 0;
    int advance[glyphCount] = {};
};

Atlas atlas;
FpsCounter counter;

// One cell per character, each drawn with its pen at the cell's left edge.
void buildAtlas() {
    atlas.tried = true;
    const int width = atlasCell * glyphCount, height = atlasCell;
    std::vector<unsigned char> coverage(static_cast<size_t>(width) * height, 0);
    std::vector<unsigned char> cell(static_cast<size_t>(atlasCell) * atlasCell);
    for (int i = 0; i < glyphCount; ++i) {
        char text[2] = {glyphs[i], 0};
        std::memset(cell.data(), 0, cell.size());
        TextExtent extent{};
        if (!rasterizeText("Lucida Console", atlasCell, text, cell.data(), atlasCell, atlasCell, &extent)) return;
        atlas.advance[i] = extent.width;
        for (int y = 0; y < atlasCell; ++y)
            std::memcpy(&coverage[static_cast<size_t>(y) * width + i * atlasCell], &cell[static_cast<size_t>(y) * atlasCell],
                        atlasCell);
    }
    std::vector<std::uint32_t> pixels(coverage.size());
    for (size_t i = 0; i < coverage.size(); ++i) pixels[i] = (std::uint32_t{coverage[i]} << 24) | 0x00FFFFFFu;
    atlas.texture = createTextureFromPixels(pixels.data(), width, height, 1);
}

// A quad in back-buffer pixels (y down) as two triangles in clip space.
void addQuad(SceneVertex* out, float x0, float y0, float x1, float y1, float u0, float u1, std::uint32_t colour) {
    auto cx = [](float x) { return -1.0f + 2.0f * x / static_cast<float>(deviceWidth); };
    auto cy = [](float y) { return 1.0f - 2.0f * y / static_cast<float>(deviceHeight); };
    SceneVertex a{cx(x0), cy(y0), 0.5f, colour, u0, 0}, b{cx(x1), cy(y0), 0.5f, colour, u1, 0};
    SceneVertex c{cx(x1), cy(y1), 0.5f, colour, u1, 1}, d{cx(x0), cy(y1), 0.5f, colour, u0, 1};
    SceneVertex quad[6] = {a, b, c, a, c, d};
    std::memcpy(out, quad, sizeof quad);
}

int glyphIndex(char c) {
    const char* at = std::strchr(glyphs, c);
    return at && c ? static_cast<int>(at - glyphs) : -1;
}

void drawText(const char* text) {
    // Small: a twentieth of the buffer's height, between 10 and 24 pixels.
    float size = static_cast<float>(deviceHeight) / 20.0f;
    size = size < 10 ? 10 : size > 24 ? 24 : size;
    float scale = size / atlasCell, margin = size / 3;
    SceneVertex vertices[6 * (maxCharacters + 1)];
    int count = 6;
    float x = 2 * margin;
    for (const char* c = text; *c && count < 6 * (maxCharacters + 1); ++c) {
        int i = glyphIndex(*c);
        if (i < 0) continue;
        float u0 = static_cast<float>(i) / glyphCount, u1 = static_cast<float>(i + 1) / glyphCount;
        addQuad(vertices + count, x, margin, x + atlasCell * scale, margin + size, u0, u1, textColour);
        x += atlas.advance[i] * scale;
        count += 6;
    }
    addQuad(vertices, margin, margin * 0.5f, x + margin, margin * 1.5f + size, 0, 0, backdropColour);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    setTransforms(identity, identity);
    setBlending(BlendMode::AlphaOver);
    setCulling(CullMode::None);
    setDepthState(false, false);
    setStencil(StencilMode::Off);
    setColourWrites(true);
    useSceneFormat();
    writeSceneVertices(vertices, count);
    // The backdrop reads no texture (opaque white), the text the atlas.
    bindTexture(0, 0);
    useStages(StageSetup::GlyphText, 0, false);
    drawTriangles(0, 6);
    bindTexture(0, atlas.texture);
    useStages(StageSetup::GlyphText, 0, true);
    drawTriangles(6, count - 6);
    bindTexture(0, 0);
}

}  // namespace

void countFrame(FpsCounter& c, std::uint32_t nowMs) {
    if (!c.started) {
        c.started = true;
        c.windowStartMs = nowMs;
        c.frames = 0;
        return;
    }
    c.frames += 1;
    std::uint32_t elapsed = nowMs - c.windowStartMs;
    if (elapsed < 1000) return;
    c.shown = c.frames * 1000.0 / elapsed;
    c.haveFigure = true;
    c.frames = 0;
    c.windowStartMs = nowMs;
}

void drawFpsOverlay(std::uint32_t nowMs) {
    countFrame(counter, nowMs);
    if (!atlas.tried) buildAtlas();
    if (!atlas.texture) return;
    char text[maxCharacters + 1];
    if (counter.haveFigure) std::snprintf(text, sizeof text, "%.1f fps", counter.shown);
    else std::snprintf(text, sizeof text, "- fps");
    drawText(text);
}
