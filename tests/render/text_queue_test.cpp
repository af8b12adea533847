/*
 * Checks how drawText turns a string into quads in the global textQueue and where placeTextPoint
 * puts their corners in the world. Each character appends 18 vertices: two outline quads, then the
 * main quad, whose top-left corner is vertex 12. Placement depends on the global camera and on the
 * clock given to clearTextQueue, so expected corners must be computed under the same state as the
 * drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/camera.h"
#include "render/text_queue.h"

namespace {

class TextQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetCameraPose(camera);
        // Besides emptying the queue, this sets the bout clock on which the ripple in
        // placeTextPoint depends.
        clearTextQueue(0);
    }
};

Vec3 at(const SceneVertex& v) { return Vec3{v.x, v.y, v.z}; }

void expectSamePoint(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

// The main quad's top-left corner of character i.
Vec3 topLeftOf(int i) { return at(textQueue[i * textVerticesPerCharacter + 12]); }

}  // namespace

TEST_F(TextQueueTest, EighteenVerticesPerCharacterIncludingBlanksAndLineBreakRules) {
    // The counts follow one rule: a character is queued whatever it is, then a single line break
    // right after it is swallowed. So "A\n\nB" queues A, swallows the first break, queues the
    // second as a glyph and then B, making 3.
    struct Case {
        const char* text;
        int characters;
    } cases[] = {
        {"Winner\n  ->  ", 12}, {"   ", 3}, {"\nA", 2}, {"AB\n", 2}, {"A\n\nB", 3}, {"", 0},
    };
    for (const Case& c : cases) {
        clearTextQueue(0);
        drawText(0, 0, c.text, 0xFFFFFFFF);
        EXPECT_EQ(textQueueCount, c.characters * textVerticesPerCharacter) << '"' << c.text << '"';
    }
}

TEST_F(TextQueueTest, LineBreakReturnsToTheStartOneLineLower) {
    drawText(-0.2f, 0.5f, "Winner\n  ->  ", 0xE08080FF);
    expectSamePoint(topLeftOf(0), placeTextPoint(-0.2f, 0.5f, 1), "first character");
    expectSamePoint(topLeftOf(5), placeTextPoint(-0.2f + 5 * textAdvance, 0.5f, 1), "sixth character");
    // The break takes no slot, so index 6 is the first blank of the second line and 8 the minus
    // sign, code 45, in atlas column 13, row 2.
    expectSamePoint(topLeftOf(6), placeTextPoint(-0.2f, 0.5f - textLineHeight, 1), "second line");
    expectSamePoint(topLeftOf(8), placeTextPoint(-0.2f + 2 * textAdvance, 0.5f - textLineHeight, 1), "the arrow");
    EXPECT_FLOAT_EQ(textQueue[8 * 18 + 12].u, ('-' % 16) / 16.0f);
    EXPECT_FLOAT_EQ(textQueue[8 * 18 + 12].v, ('-' / 16) / 16.0f);
}

TEST_F(TextQueueTest, LeadingLineBreakIsDrawnAsCodeTen) {
    drawText(0, 0, "\nA", 0xFFFFFFFF);
    EXPECT_FLOAT_EQ(textQueue[12].u, 10 / 16.0f);
    EXPECT_FLOAT_EQ(textQueue[12].v, 0.0f);
    expectSamePoint(topLeftOf(1), placeTextPoint(textAdvance, 0, 1), "A follows on the same line");
}

TEST_F(TextQueueTest, QuadCornersColoursAndOutline) {
    camera.orientation = identity();
    drawText(0.1f, 0.2f, "K", 0x80FF0000);
    ASSERT_EQ(textQueueCount, 18);
    const std::uint32_t colours[3] = {0x80000000, 0x80000000, 0x80FF0000};
    const float o = textOutlineOffset;
    // The offset is added to corners already placed. Shifting the coordinates passed to
    // placeTextPoint instead would ripple each copy differently.
    const float shift[3] = {-o, o, 0};
    float uL = ('K' % 16) / 16.0f, vT = ('K' / 16) / 16.0f, d = 1.0f / 16;
    Vec3 tl = placeTextPoint(0.1f, 0.2f, 1), tr = placeTextPoint(0.1f + textAdvance, 0.2f, 1);
    Vec3 br = placeTextPoint(0.1f + textAdvance, 0.2f - textLineHeight, 1),
         bl = placeTextPoint(0.1f, 0.2f - textLineHeight, 1);
    const Vec3 corners[6] = {tl, tr, bl, tr, br, bl};
    const float us[6] = {uL, uL + d, uL, uL + d, uL + d, uL};
    const float vs[6] = {vT, vT, vT + d, vT, vT + d, vT + d};
    for (int q = 0; q < 3; ++q)
        for (int k = 0; k < 6; ++k) {
            const SceneVertex& v = textQueue[6 * q + k];
            EXPECT_EQ(v.diffuse, colours[q]);
            expectSamePoint(at(v), add(corners[k], Vec3{shift[q], shift[q], 0}), "quad corner");
            EXPECT_FLOAT_EQ(v.u, us[k]);
            EXPECT_FLOAT_EQ(v.v, vs[k]);
        }
}

TEST_F(TextQueueTest, FullQueueDropsCharactersInsteadOfOverrunning) {
    std::string longText(2000, 'x');
    // 2000 characters would need 36000 vertices; the queue stops at the last whole character that
    // fits, so the count may end below the capacity.
    drawText(0, 0, longText.c_str(), 0xFFFFFFFF);
    EXPECT_EQ(textQueueCount, (textQueueCapacity / textVerticesPerCharacter) * textVerticesPerCharacter);
    drawText(0, 0, "more", 0xFFFFFFFF);
    EXPECT_LE(textQueueCount, textQueueCapacity);
}

// At the bout's first tick the ripple phases are A = 1.1 and B = 0.
TEST_F(TextQueueTest, PlaceTextPointAtTheFirstTick) {
    camera.position = Vec3{1, 2, 3};
    camera.orientation = identity();
    rotateColumnsY(camera.orientation, 0.7f);
    struct Case {
        float x, y;
    } cases[] = {{0, 0}, {-0.3f, 0.5f}, {0.25f, -0.5f}};
    for (const Case& c : cases) {
        double len = std::sqrt(double(c.x) * c.x + double(c.y) * c.y + 1);
        double px = c.x / len, py = c.y / len;
        // The order matters, as py uses the px just changed. At (0, 0) the first pass leaves px at
        // 0 and moves py by 0.004 · cos(1.1), about 0.0018, so even the centre shifts.
        for (int i = 0; i < 3; ++i) {
            px += 0.004 * std::sin(10 * py + 0.0);
            py += 0.004 * std::cos(10 * px + 1.1);
        }
        // The rippled unit direction is added to the plain x and y, while the depth stays at
        // exactly 2.
        Vec3 local{static_cast<float>(px + c.x), static_cast<float>(py + c.y), 2.0f};
        Vec3 expected = add(camera.position, transposeTimes(camera.orientation, local));
        expectSamePoint(placeTextPoint(c.x, c.y, 1), expected, "placed point");
    }
}

TEST_F(TextQueueTest, PlacedPointsRippleWithTheBoutClock) {
    camera.orientation = identity();
    Vec3 first = placeTextPoint(0.1f, 0.1f, 1);
    clearTextQueue(300);
    Vec3 later = placeTextPoint(0.1f, 0.1f, 1);
    float moved = std::sqrt(lengthSquared(sub(first, later)));
    EXPECT_GT(moved, 0.0f);
    EXPECT_LT(moved, 0.03f) << "a ripple, not a jump";
    EXPECT_FLOAT_EQ(later.z - camera.position.z, 2.0f);
}
