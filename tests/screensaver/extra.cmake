# The parser, the frame pacing and presentation, the number formatting, the
# corner text, the headless simulation, the clip naming, the progress line
# and the screenshot key are part of the binary, not of a library: compile
# them in.
target_sources(test_screensaver PRIVATE ${PROJECT_SOURCE_DIR}/src/screensaver/command_line.cpp
  ${PROJECT_SOURCE_DIR}/src/screensaver/frame_pacing.cpp ${PROJECT_SOURCE_DIR}/src/screensaver/host_frame.cpp
  ${PROJECT_SOURCE_DIR}/src/screensaver/fps_overlay.cpp ${PROJECT_SOURCE_DIR}/src/screensaver/number_text.cpp
  ${PROJECT_SOURCE_DIR}/src/screensaver/corner_text.cpp ${PROJECT_SOURCE_DIR}/src/screensaver/simulation_run.cpp
  ${PROJECT_SOURCE_DIR}/src/screensaver/record_clip.cpp ${PROJECT_SOURCE_DIR}/src/screensaver/progress_bar.cpp
  ${PROJECT_SOURCE_DIR}/src/screensaver/screenshot_key.cpp
  ${PROJECT_SOURCE_DIR}/src/screensaver/frame_dump.cpp ${PROJECT_SOURCE_DIR}/src/screensaver/show_arguments.cpp
  ${PROJECT_SOURCE_DIR}/src/screensaver/idle_rule.cpp)
