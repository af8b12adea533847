#include <gtest/gtest.h>

#include "platform/debug_assert.h"

namespace {

int evaluations = 0;
bool counted(bool value) {
    ++evaluations;
    return value;
}

}  // namespace

#ifdef KELVANTO_ASSERTS
// The sanitizer build must really check: a broken definition in the build
// files would otherwise turn every check off without a sign.
TEST(DebugAssert, AFalseConditionStopsTheProgramNamingItsPlace) {
    EXPECT_DEATH(KV_ASSERT(counted(false)), "debug_assert_test.cpp:[0-9]+: assertion failed: counted\\(false\\)");
    KV_ASSERT(counted(true));
    EXPECT_EQ(evaluations, 1);
}
#else
// Release output must not depend on the checks: the condition is not even
// evaluated.
TEST(DebugAssert, OffTheConditionIsNotEvaluated) {
    KV_ASSERT(counted(false));
    EXPECT_EQ(evaluations, 0);
}
#endif
