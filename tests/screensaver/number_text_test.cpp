/*
 * Checks the conversion of a number to text with a given count of significant digits, which must
 * follow the floating-point rounding direction in force. Fixed tables cover known values and exact
 * ties, and where the GNU C library is present its printf output is compared over random floats.
 * Rounding direction is thread-wide state, so each change is held by a guard that undoes it at the
 * end of its scope.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "screensaver/number_text.h"

namespace {

struct ModeGuard {
    // Initialised before the constructor's body runs, so it holds the old direction and not the
    // new one.
    int saved = std::fegetround();
    explicit ModeGuard(int mode) { std::fesetround(mode); }
    ~ModeGuard() { std::fesetround(saved); }
};

}  // namespace

TEST(NumberText, RoundsInTheCurrentDirection) {
    // Take 0.99999988f, stored as 0.99999988079: to nearest it ends in 881, downwards in 880,
    // whose final zero is dropped. Downwards also takes negative values further from zero.
    struct Case {
        int mode;
        float value;
        const char* text;
    };
    // As the arena check prints them: floats, nine digits.
    const Case cases[] = {
        {FE_TONEAREST, 0.99999988f, "0.999999881"},
        {FE_DOWNWARD, 0.99999988f, "0.99999988"},
        {FE_DOWNWARD, -6.29347198e-07f, "-6.29347199e-07"},
        {FE_TONEAREST, -6.29347198e-07f, "-6.29347198e-07"},
        {FE_UPWARD, 0.1f, "0.100000002"},
        {FE_TOWARDZERO, -0.1f, "-0.100000001"},
        {FE_DOWNWARD, 42.0000801f, "42.0000801"},
        {FE_DOWNWARD, 4800000.0f, "4800000"},
        {FE_DOWNWARD, 1e10f, "1e+10"},
        {FE_DOWNWARD, 123456789.0f, "123456792"},
        {FE_DOWNWARD, 1234567890.0f, "1.23456793e+09"},
        {FE_UPWARD, 999999999.0f, "1e+09"},
        {FE_DOWNWARD, 0.0001f, "9.99999974e-05"},
        {FE_TONEAREST, 0.0001f, "9.99999975e-05"},
        {FE_TONEAREST, 0.001f, "0.00100000005"},
        {FE_DOWNWARD, -0.0f, "-0"},
        {FE_DOWNWARD, 1.40129846e-45f, "1.40129846e-45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ModeGuard mode(c.mode);
        EXPECT_EQ(significantDigitsText(static_cast<double>(c.value), 9), c.text);
    }
}

TEST(NumberText, TiesGoToEvenWhenRoundingToNearest) {
    ModeGuard mode(FE_TONEAREST);
    EXPECT_EQ(significantDigitsText(0.125, 2), "0.12");
    EXPECT_EQ(significantDigitsText(0.375, 2), "0.38");
    EXPECT_EQ(significantDigitsText(2.5, 1), "2");
    // The tie between 9 and 10 goes to the even 10, which needs two digits and so switches to
    // exponent form.
    EXPECT_EQ(significantDigitsText(9.5, 1), "1e+01");
}

#ifdef __GLIBC__
// The GNU C library's printf is the reference: it rounds exactly, in the
// current direction.
TEST(NumberText, MatchesTheGnuPrintfInEveryMode) {
    std::mt19937 random(7);
    for (int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
        for (int i = 0; i < 20000; ++i) {
            // Random bits, not random values, so tiny and huge floats turn up alike; infinities
            // and NaNs are skipped below.
            std::uint32_t bits = random();
            float f;
            std::memcpy(&f, &bits, 4);
            if (!std::isfinite(f)) continue;
            int digits = 1 + static_cast<int>(random() % 17);
            // Covers both conversions, so they round the same way, and is undone even when the
            // assertion leaves the test.
            ModeGuard guard(mode);
            char expected[64];
            std::snprintf(expected, sizeof expected, "%.*g", digits, static_cast<double>(f));
            ASSERT_EQ(significantDigitsText(static_cast<double>(f), digits), expected)
                << "mode " << mode << " digits " << digits;
        }
    }
}
#endif
