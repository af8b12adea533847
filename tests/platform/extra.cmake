# Tests of the Win32 platform files (*_win32_test.cpp) build only for
# Windows, where they run under wine; the message box's fallback without a
# display exists only where a display can be missing.
get_target_property(platform_test_sources test_platform SOURCES)
if(KELVANTO_PLATFORM STREQUAL "win32")
  list(FILTER platform_test_sources EXCLUDE REGEX "/message_box_test\\.cpp$")
else()
  list(FILTER platform_test_sources EXCLUDE REGEX "_win32_test\\.cpp$")
endif()
set_property(TARGET test_platform PROPERTY SOURCES ${platform_test_sources})
