# Tests of the Win32 platform files (*_win32_test.cpp) build only for
# Windows, where they run under wine.
if(NOT KELVANTO_PLATFORM STREQUAL "win32")
  get_target_property(platform_test_sources test_platform SOURCES)
  list(FILTER platform_test_sources EXCLUDE REGEX "_win32_test\\.cpp$")
  set_property(TARGET test_platform PROPERTY SOURCES ${platform_test_sources})
endif()
# The Direct3D device's recovery sequence is plain logic: its tests run on
# every build, over the file itself.
if(NOT KELVANTO_PLATFORM STREQUAL "win32")
  target_sources(test_platform PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/win32/device_recovery.cpp)
endif()
# The binary's own modules (the clip encoder, the settings window) are
# looked for beside the binary that loads them: links beside the test
# programs let the tests load the same files the saver does.
if(KELVANTO_PLATFORM STREQUAL "linux")
  foreach(module kelvanto_clip_ffmpeg kelvanto_settings_gtk)
    if(TARGET ${module})
      add_custom_command(TARGET test_platform POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${module}>
          $<TARGET_FILE_DIR:test_platform>/$<TARGET_FILE_NAME:${module}>)
      add_dependencies(test_platform ${module})
    endif()
  endforeach()
endif()
