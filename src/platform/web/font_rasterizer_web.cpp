#include "platform/font_rasterizer.h"

#include <emscripten.h>

#include <cstring>
#include <strings.h>
#include <string>

#include "platform/portable/code_page_1252.h"

// Text through the browser's canvas 2D fillText, with the same substitutes
// the desktop build uses, then the browser's generic family. The cell
// height counts the font's ascent and descent as the browser reports them,
// so the em size is smaller than the cell, as on the desktop.

namespace {

struct Substitute {
    const char* family;
    const char* candidates;  // a CSS font-family list, most wanted first
};

constexpr Substitute substitutes[] = {
    {"Lucida Console", "\"Lucida Console\",\"Liberation Mono\",\"DejaVu Sans Mono\",monospace"},
    {"Times New Roman", "\"Times New Roman\",\"Liberation Serif\",\"DejaVu Serif\",serif"},
};

std::string cssFamiliesFor(const char* family) {
    for (const Substitute& s : substitutes)
        if (strcasecmp(s.family, family) == 0) return s.candidates;
    // A family without substitutes gets no generic fallback, so the probe can come back empty for
    // it.
    return std::string("\"") + family + "\"";
}

}  // namespace

// The first family of the list the browser has, judged by the width of a
// sample against two generic families; "" when it has none of them.
EM_JS(void, firstAvailableFamily, (const char* list, char* out, int capacity), {
    const families = UTF8ToString(list).split(",");
    Module.textCanvas = Module.textCanvas || document.createElement("canvas");
    const ctx = Module.textCanvas.getContext("2d", {willReadFrequently: true});
    const sample = "mmmmmmmmmmlli10WQ";
    const widthIn = (css) => { ctx.font = "bold 72px " + css; return ctx.measureText(sample).width; };
    for (const f of families) {
        // Character 34 is the double quote. The name is returned bare because drawTextCoverage
        // adds its own quotes, except around generic families, which CSS recognises only unquoted.
        const name = f.split(String.fromCharCode(34)).join("");
        const generic = f === "monospace" || f === "serif" || f === "sans-serif";
        // A missing family falls back to the generic behind it and measures the same as that
        // generic. Two generics are tried because an installed font may be as wide as one of them,
        // for instance when it is the browser's own monospace; a difference from either is enough.
        if (generic || widthIn(f + ",monospace") !== widthIn("monospace") || widthIn(f + ",serif") !== widthIn("serif")) {
            stringToUTF8(name, out, capacity);
            return;
        }
    }
    stringToUTF8("", out, capacity);
});

// The font is measured at 100px and scaled so that ascent plus descent fill the cell: with 90 and
// 30 and a cell of 24, em is 24 * 100 / 120 = 20 and the baseline round(90 * 20 / 100) = 18. A
// zero width or height skips the drawing and only returns the text's width.
EM_JS(int, drawTextCoverage, (const char* family, int cellHeight, const unsigned* codes, int count,
                              unsigned char* coverage, int width, int height), {
    const css = UTF8ToString(family);
    const quoted = css === "monospace" || css === "serif" || css === "sans-serif" ? css : '"' + css + '"';
    Module.textCanvas = Module.textCanvas || document.createElement("canvas");
    const canvas = Module.textCanvas;
    const ctx = canvas.getContext("2d", {willReadFrequently: true});
    ctx.font = "bold 100px " + quoted;
    const m = ctx.measureText("Hg");
    const ascent = m.fontBoundingBoxAscent, descent = m.fontBoundingBoxDescent;
    const em = cellHeight * 100 / (ascent + descent);
    const baseline = Math.round(ascent * em / 100);
    let text = "";
    for (let i = 0; i < count; ++i) text += String.fromCodePoint(HEAPU32[(codes >> 2) + i]);
    ctx.font = "bold " + em + "px " + quoted;
    let pen = 0;
    const advances = [];
    for (const ch of text) {
        advances.push(pen);
        // Each character is measured alone and its advance rounded, so glyphs start on whole
        // pixels and the returned width equals the sum of the advances used for drawing.
        pen += Math.round(ctx.measureText(ch).width);
    }
    if (width > 0 && height > 0) {
        // The canvas only grows, so a small text after a large one needs no reallocation.
        if (canvas.width < width || canvas.height < height) {
            canvas.width = Math.max(canvas.width, width);
            canvas.height = Math.max(canvas.height, height);
        }
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.clearRect(0, 0, canvas.width, canvas.height);
        // Assigning a canvas size resets the context's state, so the font has to be set again
        // after it.
        ctx.font = "bold " + em + "px " + quoted;
        ctx.fillStyle = "#fff";
        ctx.textBaseline = "alphabetic";
        let i = 0;
        for (const ch of text) ctx.fillText(ch, advances[i++], baseline);
        const pixels = ctx.getImageData(0, 0, width, height).data;
        // Glyphs overlap where they touch: keep the stronger coverage, as the
        // desktop rasteriser does.
        for (let p = 0; p < width * height; ++p) {
            // Pixels are RGBA; with white text on a cleared canvas the alpha byte is the coverage.
            const a = pixels[4 * p + 3];
            if (a > HEAPU8[coverage + p]) HEAPU8[coverage + p] = a;
        }
    }
    return pen;
});

namespace {

struct ResolvedFamily {
    std::string family, resolved;
};

constexpr int maxResolvedFamilies = 8;
ResolvedFamily resolvedFamilies[maxResolvedFamilies];
int resolvedCount = 0;

// Names are compared exactly here, so two spellings that differ in case take two entries. An empty
// result is remembered too, which saves probing again for a family that was not found. Null means
// the table is full and the family is not in it.
const std::string* resolve(const char* family) {
    for (int i = 0; i < resolvedCount; ++i)
        if (resolvedFamilies[i].family == family) return &resolvedFamilies[i].resolved;
    if (resolvedCount == maxResolvedFamilies) return nullptr;
    char found[128];
    firstAvailableFamily(cssFamiliesFor(family).c_str(), found, sizeof found);
    ResolvedFamily& r = resolvedFamilies[resolvedCount++];
    r.family = family;
    r.resolved = found;
    return &r.resolved;
}

}  // namespace

// The pointer refers to a table entry that is never changed or removed once filled, so it stays
// valid. A full table and an unavailable family both give "".
const char* resolvedFontFamily(const char* family) {
    const std::string* r = resolve(family);
    return r ? r->c_str() : "";
}

bool rasterizeText(const char* family, int cellHeight, const char* text, unsigned char* coverage, int width,
                   int height, TextExtent* extent) {
    const std::string* r = resolve(family);
    if (r == nullptr || r->empty() || cellHeight <= 0) return false;
    std::size_t length = std::strlen(text);
    // One code point per input byte, as Windows-1252 is a single-byte encoding. The cast keeps
    // bytes from 0x80 up from turning negative where char is signed.
    std::basic_string<unsigned> codes(length, 0);
    for (std::size_t i = 0; i < length; ++i) codes[i] = windows1252CodePoint(static_cast<unsigned char>(text[i]));
    int pen = drawTextCoverage(r->c_str(), cellHeight, codes.data(), static_cast<int>(length), coverage, width, height);
    if (extent != nullptr) *extent = TextExtent{pen, cellHeight};
    return true;
}

// The browser does not say which file it draws a family from.
std::string fontSourceIdentity(const char*) { return {}; }
