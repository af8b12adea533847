# The web: Emscripten with WebGL 2 (the OpenGL ES device in ../gl), Web Audio,
# the browser's canvas for text and localStorage for the settings. No
# threads: the page runs everything from requestAnimationFrame.
file(GLOB web_platform_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/../gl/*.cpp ${CMAKE_CURRENT_LIST_DIR}/../portable/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../posix/*.cpp)
target_sources(kv_platform PRIVATE ${web_platform_sources})
target_compile_definitions(kv_platform PRIVATE KELVANTO_GLES=1)
target_link_options(kv_platform INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
