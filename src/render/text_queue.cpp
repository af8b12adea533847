/*
 * Lays strings out as textured quads in world space and gathers them in one vertex array for the
 * text drawing step. clearTextQueue comes first in a tick, since it drops the old vertices and
 * sets the ripple's phase; each drawText then appends behind the texts before it. Corners are
 * placed with the camera as it stands during the call, so moving the camera afterwards leaves
 * queued text behind.
 */
#include "render/text_queue.h"

#include <cmath>

#include "platform/debug_assert.h"
#include "render/camera.h"

SceneVertex textQueue[textQueueCapacity];
int textQueueCount = 0;

namespace {

int textQueueTick = 0;

}  // namespace

void clearTextQueue(int tick) {
    textQueueCount = 0;
    textQueueTick = tick;
}

namespace {

float sinOf(float t) { return static_cast<float>(std::sin(static_cast<double>(t))); }
float cosOf(float t) { return static_cast<float>(std::cos(static_cast<double>(t))); }

struct GlyphQuad {
    Vec3 topLeft, topRight, bottomRight, bottomLeft;
    float uL, vT, uR, vB;
};

void appendQuad(const GlyphQuad& q, Vec3 shift, std::uint32_t colour) {
    const Vec3 p[6] = {q.topLeft, q.topRight, q.bottomLeft, q.topRight, q.bottomRight, q.bottomLeft};
    const float u[6] = {q.uL, q.uR, q.uL, q.uR, q.uR, q.uL};
    const float v[6] = {q.vT, q.vT, q.vB, q.vT, q.vB, q.vB};
    KV_ASSERT(textQueueCount + 6 <= textQueueCapacity);  // callers stop at a full queue
    for (int i = 0; i < 6; ++i) {
        Vec3 w = add(p[i], shift);
        textQueue[textQueueCount++] = SceneVertex{w.x, w.y, w.z, colour, u[i], v[i]};
    }
}

// Codes above 127 address their own cells: the atlas holds all 256.
GlyphQuad glyphQuad(float x, float y, unsigned char code) {
    // The atlas has 16 cells a row: code 65 gives column 1, row 4, so u starts at 0.0625 and v at
    // 0.25.
    int column = code & 15, rowIndex = code >> 4;
    GlyphQuad q;
    q.topLeft = placeTextPoint(x, y, 1);
    q.topRight = placeTextPoint(x + textAdvance, y, 1);
    q.bottomRight = placeTextPoint(x + textAdvance, y - textLineHeight, 1);
    q.bottomLeft = placeTextPoint(x, y - textLineHeight, 1);
    q.uL = static_cast<float>(column) / 16;
    q.vT = static_cast<float>(rowIndex) / 16;
    q.uR = q.uL + 1.0f / 16;
    q.vB = q.vT + 1.0f / 16;
    return q;
}

}  // namespace

Vec3 placeTextPoint(float x, float y, float z) {
    float t = static_cast<float>(textQueueTick) * 0.02f;
    float a = (cosOf(1.37f * t) + t) * 1.1f;
    float b = sinOf(1.77f * t) + t;
    // Adding the unit direction, with its z set to 1, to the point doubles the depth but not the
    // offset: before the ripple, (0.3, 0, 1) becomes x 0.587 at depth 2 and is seen at 0.294.
    Vec3 p = normalized(Vec3{x, y, z});
    p.z = 1;
    for (int i = 0; i < 3; ++i) {
        p.x = p.x + 0.004f * sinOf(10 * p.y + b);
        p.y = p.y + 0.004f * cosOf(10 * p.x + a);
    }
    return add(camera.position, transposeTimes(camera.orientation, add(p, Vec3{x, y, z})));
}

void drawText(float x, float y, const char* text, std::uint32_t colour) {
    Vec3 o = transposeTimes(camera.orientation, Vec3{textOutlineOffset, textOutlineOffset, 0});
    // Black with the text's own alpha, so the outline fades together with the letter.
    std::uint32_t shadow = colour & 0xFF000000u;
    float startX = x;
    for (const char* s = text; *s != 0; ++s) {
        // Checked for all three quads at once, so no character is left with an outline but no
        // fill.
        if (textQueueCount + textVerticesPerCharacter > textQueueCapacity) return;
        GlyphQuad q = glyphQuad(x, y, static_cast<unsigned char>(*s));
        appendQuad(q, negate(o), shadow);
        appendQuad(q, o, shadow);
        appendQuad(q, Vec3{0, 0, 0}, colour);
        x = x + textAdvance;
        if (s[1] == '\n') {
            ++s;
            x = startX;
            y = y - textLineHeight;
        }
    }
}
