# The parser and the frame pacing are part of the binary, not of a
# library: compile them in.
target_sources(test_screensaver PRIVATE ${PROJECT_SOURCE_DIR}/src/screensaver/command_line.cpp
  ${PROJECT_SOURCE_DIR}/src/screensaver/frame_pacing.cpp)
