# The parser is part of the binary, not of a library: compile it in.
target_sources(test_screensaver PRIVATE ${PROJECT_SOURCE_DIR}/src/screensaver/command_line.cpp)
