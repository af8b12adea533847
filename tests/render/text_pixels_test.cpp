/*
 * Checks how font names are resolved, how text is blended into an existing image, and what the
 * glyph atlas holds. Text is multiplied into the pixels already there, so those tests fill an
 * image with one known value and compare afterwards. The atlas is built from nothing and sampled
 * cell by cell.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/font_rasterizer.h"
#include "render/glyph_atlas.h"
#include "render/text_pixels.h"

TEST(Fonts, NamedFacesResolveToDeliberateSubstitutes) {
    EXPECT_STREQ(resolvedFontFamily("Lucida Console"), "Liberation Mono");
    EXPECT_STREQ(resolvedFontFamily("Times New Roman"), "Liberation Serif");
    EXPECT_STREQ(resolvedFontFamily("No Such Face At All"), "");
}

TEST(TextPixels, MissingFaceLeavesTheRegionUnchanged) {
    std::vector<std::uint32_t> pixels(64 * 32, 0x12345678u);
    // Nothing is written when the face is missing, not even the background factor that darkens the
    // region when text can be drawn.
    renderTextIntoPixels(pixels.data(), "Hi", 0, 0, 64, 64, 32, 24, 0, 0xFFFFFF, "No Such Face At All");
    for (std::uint32_t p : pixels) EXPECT_EQ(p, 0x12345678u);
}

TEST(TextPixels, MultiplyRuleDarkensTextAndSetsAlphaFromRed) {
    // The 80 by 40 region at (10, 5) leaves a margin on all four sides of the 100 by 50 image, so
    // a write outside it, or a row step of w instead of stride, shows up.
    const int w = 80, h = 40, stride = 100;
    std::vector<std::uint32_t> pixels(stride * 50, 0x00C8C8C8u);
    renderTextIntoPixels(pixels.data(), "OK", 10, 5, stride, w, h, 24, 0x7F7F7F, 0xFFFFFF, "Times New Roman");
    int inked = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < stride; ++x) {
            std::uint32_t p = pixels[y * stride + x];
            bool inRegion = x >= 10 && x < 10 + w && y >= 5 && y < 5 + h;
            if (!inRegion) {
                EXPECT_EQ(p, 0x00C8C8C8u) << x << "," << y;
                continue;
            }
            std::uint32_t red = (p >> 16) & 255, green = (p >> 8) & 255, blue = p & 255;
            EXPECT_EQ(red, green);
            EXPECT_EQ(red, blue);
            // Full ink (drawn 0x808080) keeps 127/256, the background 255/256;
            // alpha is the new red scaled by the same factor.
            const std::uint32_t ink = (127u * 200) >> 8, paper = (255u * 200) >> 8;
            // For the grey 200 these bounds are 99 and 199, with alphas 49 and 198; smoothed
            // letter edges may fall in between.
            EXPECT_GE(red, ink);
            EXPECT_LE(red, paper);
            if (red == paper) { EXPECT_EQ(p >> 24, (255u * paper) >> 8); }
            if (red == ink) {
                EXPECT_EQ(p >> 24, (127u * ink) >> 8);
                ++inked;
            }
        }
    EXPECT_GT(inked, 40) << "the letters were drawn";
}

TEST(GlyphAtlas, WhiteOpaqueGlyphsOnANearlyTransparentBackground) {
    std::vector<std::uint32_t> atlas(glyphAtlasSize * glyphAtlasSize);
    makeGlyphAtlasPixels(atlas.data());
    auto cellCoverage = [&](int code) {
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Cells are 16 by 16 pixels with sixteen codes to a row: 'W' is 87, so its cell is
                // row 5, column 7, starting at pixel x = 112, y = 80.
                std::uint32_t p = atlas[(16 * (code / 16) + y) * 256 + 16 * (code % 16) + x];
                if ((p >> 24) > 200) ++opaque;
            }
        return opaque;
    };
    EXPECT_EQ(cellCoverage(0), 0) << "code 0 is the empty string";
    EXPECT_EQ(cellCoverage(' '), 0);
    for (int code : {'A', 'W', '>', 'g'}) EXPECT_GT(cellCoverage(code), 8) << char(code);
    EXPECT_GT(cellCoverage('-'), 2);
    EXPECT_GT(cellCoverage('W'), cellCoverage('-'));
    // Untouched background: (1, 1, 1) with alpha 2 after the inversion.
    EXPECT_EQ(atlas[16 * 0 + 0], 0x02010101u);
    // Ink is (nearly) white wherever it is opaque.
    for (std::uint32_t p : atlas) {
        // Partly covered edge pixels are skipped; the colour is checked only at full alpha.
        if ((p >> 24) != 255) continue;
        for (int shift : {0, 8, 16}) EXPECT_GE((p >> shift) & 255, 240u);
    }
}
