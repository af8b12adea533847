#include <gtest/gtest.h>

#include "platform/picture_fit.h"

TEST(PictureFit, KeepsTheShapeWithBarsWhereTheWindowDiffers) {
    struct Case {
        int pw, ph, ww, wh;
        PresentRect expected;
    };
    const Case cases[] = {
        {640, 480, 1280, 720, {160, 0, 960, 720}},    // 4:3 on 16:9: pillarbox
        {1280, 720, 1024, 768, {0, 96, 1024, 576}},   // 16:9 on 4:3: letterbox
        {640, 480, 1024, 768, {0, 0, 1024, 768}},     // same shape: fills
        {1920, 1080, 1920, 1080, {0, 0, 1920, 1080}},
        {160, 90, 161, 90, {0, 0, 160, 90}},          // a column short: one black column
        {100, 100, 300, 100, {100, 0, 100, 100}},
        {1, 16384, 1000, 10, {499, 0, 1, 10}},        // never thinner than a pixel
        {640, 480, 0, 0, {0, 0, 0, 0}},               // a window of no size is left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pw << "x" << c.ph << " on " << c.ww << "x" << c.wh);
        PresentRect r = fitPicture(c.pw, c.ph, c.ww, c.wh);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}
