# The reference-image comparison reads PNGs.
target_include_directories(test_render PRIVATE ${STB_INCLUDE_DIR})
