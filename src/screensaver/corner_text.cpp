/*
 * Draws a few lines of small text in a corner of the back buffer, over a dark rectangle. The first
 * draw or width query rasterises printable ASCII into one texture, kept with the glyph widths in a
 * file-wide atlas; if that fails, later calls draw nothing and report 0 columns. Each draw derives
 * the glyph size from the current device size, wraps the text, then fills one vertex array with a
 * backdrop quad and a quad per character. The backdrop is drawn first so that the text blends over
 * it.
 */
#include "screensaver/corner_text.h"

#include <cstring>
#include <vector>

#include "platform/font_rasterizer.h"
#include "platform/render_device.h"
#include "render/device.h"
#include "platform/render_states.h"

namespace {

constexpr int firstGlyph = 32, glyphCount = 95;  // printable ASCII
constexpr int atlasColumns = 16, atlasRows = 6;
constexpr int atlasCell = 24;  // rasterised size; drawn scaled to the buffer
// Together with maxLineCharacters this sizes the fixed arrays in drawCornerText, which stay in
// bounds only because both limits are applied before they are filled.
constexpr int maxLineCount = 8;
constexpr int maxLineCharacters = 160;
constexpr std::uint32_t backdropColour = 0x90000000u;

struct Atlas {
    bool tried = false;
    TextureHandle texture = 0;
    int advance[glyphCount] = {};
};

Atlas atlas;

void buildAtlas() {
    // Set before any glyph is made, so a failed build is not repeated every frame; texture then
    // stays 0.
    atlas.tried = true;
    const int width = atlasCell * atlasColumns, height = atlasCell * atlasRows;
    std::vector<unsigned char> coverage(static_cast<size_t>(width) * height, 0);
    std::vector<unsigned char> cell(static_cast<size_t>(atlasCell) * atlasCell);
    for (int i = 0; i < glyphCount; ++i) {
        char text[2] = {static_cast<char>(firstGlyph + i), 0};
        std::memset(cell.data(), 0, cell.size());
        TextExtent extent{};
        if (!rasterizeText("Lucida Console", atlasCell, text, cell.data(), atlasCell, atlasCell, &extent)) return;
        atlas.advance[i] = extent.width;
        // 'A' is glyph 33, so it lands in column 1, row 2, at pixel (24, 48).
        int x0 = (i % atlasColumns) * atlasCell, y0 = (i / atlasColumns) * atlasCell;
        for (int y = 0; y < atlasCell; ++y)
            std::memcpy(&coverage[static_cast<size_t>(y0 + y) * width + x0], &cell[static_cast<size_t>(y) * atlasCell],
                        atlasCell);
    }
    std::vector<std::uint32_t> pixels(coverage.size());
    // Coverage becomes the alpha of a white pixel: 0x80 gives 0x80FFFFFF.
    for (size_t i = 0; i < coverage.size(); ++i) pixels[i] = (std::uint32_t{coverage[i]} << 24) | 0x00FFFFFFu;
    atlas.texture = createTextureFromPixels(pixels.data(), width, height, 1);
}

// A quad in back-buffer pixels (y down) as two triangles in clip space.
void addQuad(SceneVertex* out, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
             std::uint32_t colour) {
    // Pixel 0 maps to -1 and deviceWidth to +1; cy runs the other way because clip space points
    // up. Both divide by the device size, so callers rule out zero first.
    auto cx = [](float x) { return -1.0f + 2.0f * x / static_cast<float>(deviceWidth); };
    auto cy = [](float y) { return 1.0f - 2.0f * y / static_cast<float>(deviceHeight); };
    SceneVertex a{cx(x0), cy(y0), 0.5f, colour, u0, v0}, b{cx(x1), cy(y0), 0.5f, colour, u1, v0};
    SceneVertex c{cx(x1), cy(y1), 0.5f, colour, u1, v1}, d{cx(x0), cy(y1), 0.5f, colour, u0, v1};
    SceneVertex quad[6] = {a, b, c, a, c, d};
    std::memcpy(out, quad, sizeof quad);
}

int glyphIndex(char c) {
    // Through unsigned char, so bytes from 128 up cannot turn into negative indices; they become
    // '?' (index 31), and the result stays within 0 to 94.
    int code = static_cast<unsigned char>(c);
    if (code < firstGlyph || code >= firstGlyph + glyphCount) code = '?';
    return code - firstGlyph;
}

}  // namespace

// Both arrays need room for maxLines entries. With 8 columns "hello big world" gives "hello ",
// "big " and "world": the blank stays at the end of its line. Empty text gives no lines.
int wrapCornerText(const char* text, int columns, int maxLines, int* starts, int* lengths) {
    int lines = 0, length = static_cast<int>(std::strlen(text)), at = 0;
    // With at least one column each pass moves `at` forward, so the loop ends.
    if (columns < 1) columns = 1;
    while (at < length && lines < maxLines) {
        int end = at;
        while (end < length && text[end] != '\n' && end - at < columns) ++end;
        int next = end;
        if (end < length && text[end] != '\n') {
            // Break after the last blank of the line, if it has one.
            int blank = end;
            while (blank > at && text[blank - 1] != ' ') --blank;
            // Without a blank, blank has walked back to `at`, and the line is cut hard at the
            // column limit.
            if (blank > at) end = next = blank;
        } else if (end < length) {
            next = end + 1;  // the line end itself
        }
        starts[lines] = at;
        lengths[lines] = end - at;
        ++lines;
        at = next;
    }
    return lines;
}

namespace {

// The glyphs' size and spacing at the back buffer's size.
struct CornerMetrics {
    float size, scale, margin;
    int columns;
};

// Needs the atlas built and a positive device size. At 1920 x 1080 the size is held to 24, the
// scale is 1 and the margin 8; an 'M' advance of 14 then gives (1920 - 32) / 14, so 134 columns. A
// very narrow buffer can give zero or fewer.
CornerMetrics cornerMetrics() {
    // Small: a twentieth of the buffer's height, between 10 and 24 pixels.
    float size = static_cast<float>(deviceHeight) / 20.0f;
    size = size < 10 ? 10 : size > 24 ? 24 : size;
    float scale = size / atlasCell, margin = size / 3;
    float advance = static_cast<float>(atlas.advance[glyphIndex('M')]) * scale;
    // Keeps the division below from meeting a zero advance.
    if (advance <= 0) advance = size * 0.6f;
    int columns = static_cast<int>((static_cast<float>(deviceWidth) - 4 * margin) / advance);
    if (columns > maxLineCharacters) columns = maxLineCharacters;
    return CornerMetrics{size, scale, margin, columns};
}

// Adds the same advances as the drawing loop, so right-aligned text ends two margins from the
// edge.
float lineWidth(const char* text, int length, float scale) {
    float width = 0;
    for (int k = 0; k < length; ++k) width += static_cast<float>(atlas.advance[glyphIndex(text[k])]) * scale;
    return width;
}

}  // namespace

int cornerTextColumns() {
    if (!atlas.tried) buildAtlas();
    if (!atlas.texture || deviceWidth <= 0 || deviceHeight <= 0) return 0;
    int columns = cornerMetrics().columns;
    return columns > 0 ? columns : 0;
}

void drawCornerText(const char* text, Corner corner, int maxLines, std::uint32_t colour) {
    if (!atlas.tried) buildAtlas();
    if (!atlas.texture || deviceWidth <= 0 || deviceHeight <= 0) return;
    CornerMetrics metrics = cornerMetrics();
    float size = metrics.size, scale = metrics.scale, margin = metrics.margin;
    int columns = metrics.columns;
    // Must come before the wrap, which writes up to maxLines entries into arrays of maxLineCount.
    if (maxLines > maxLineCount) maxLines = maxLineCount;
    int starts[maxLineCount], lengths[maxLineCount];
    int lines = wrapCornerText(text, columns, maxLines, starts, lengths);
    if (lines == 0) return;

    static SceneVertex vertices[6 * (maxLineCount * maxLineCharacters + 1)];
    // The first six vertices are kept for the backdrop, whose extent is known only after the text
    // is laid out.
    int count = 6;
    // Two lines of size 24 at the bottom of a 1080 high buffer start at 1080 - 8 - 48 = 1024.
    float top = corner == Corner::BottomLeft ? static_cast<float>(deviceHeight) - margin - size * lines : margin;
    // Starts inside out, so the first line sets both edges.
    float left = static_cast<float>(deviceWidth), right = 0;
    for (int line = 0; line < lines; ++line) {
        float x = 2 * margin, y = top + size * line;
        if (corner == Corner::TopRight)
            x = static_cast<float>(deviceWidth) - 2 * margin - lineWidth(text + starts[line], lengths[line], scale);
        if (x < left) left = x;
        for (int k = 0; k < lengths[line]; ++k) {
            int i = glyphIndex(text[starts[line] + k]);
            float u0 = static_cast<float>(i % atlasColumns) / atlasColumns, u1 = u0 + 1.0f / atlasColumns;
            float v0 = static_cast<float>(i / atlasColumns) / atlasRows, v1 = v0 + 1.0f / atlasRows;
            addQuad(vertices + count, x, y, x + atlasCell * scale, y + size, u0, v0, u1, v1, colour);
            x += atlas.advance[i] * scale;
            count += 6;
        }
        if (x > right) right = x;
    }
    addQuad(vertices, left - margin, top - margin * 0.5f, right + margin, top + size * lines + margin * 0.5f, 0, 0, 0,
            0, backdropColour);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The vertices are already in clip space, so nothing may transform them again.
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
    // Text of line breaks alone has lines but no glyphs, and only the backdrop is drawn.
    if (count > 6) {
        bindTexture(0, atlas.texture);
        useStages(StageSetup::GlyphText, 0, true);
        drawTriangles(6, count - 6);
    }
    bindTexture(0, 0);
}
