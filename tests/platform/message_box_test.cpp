/*
 * Checks that showMessageBox, with neither display variable set, writes title, colon, message and
 * a line end to stderr.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/message_box.h"

TEST(MessageBox, WithoutADisplayTheMessageGoesToStderr) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ::testing::internal::CaptureStderr();
    showMessageBox("Arena script", "line 3: unknown word 'adbox'");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Arena script: line 3: unknown word 'adbox'\n");
}
