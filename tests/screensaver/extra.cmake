# The parser, the frame pacing and presentation and the number formatting
# are part of the binary, not of a library: compile them in.
target_sources(test_screensaver PRIVATE ${PROJECT_SOURCE_DIR}/src/screensaver/command_line.cpp
  ${PROJECT_SOURCE_DIR}/src/screensaver/frame_pacing.cpp ${PROJECT_SOURCE_DIR}/src/screensaver/host_frame.cpp
  ${PROJECT_SOURCE_DIR}/src/screensaver/frame_dump.cpp ${PROJECT_SOURCE_DIR}/src/screensaver/show_arguments.cpp
  ${PROJECT_SOURCE_DIR}/src/screensaver/idle_rule.cpp
  ${PROJECT_SOURCE_DIR}/src/screensaver/fps_overlay.cpp ${PROJECT_SOURCE_DIR}/src/screensaver/number_text.cpp)
