# Linux: SDL2 windows and events, OpenGL 3.3 core (the device in ../gl,
# shared with the web build), libgsm, FreeType and
# fontconfig, GTK 3 for the settings window, Xlib for foreign windows.
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(GTK3 IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(X11 IMPORTED_TARGET x11)

file(GLOB linux_platform_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/../gl/*.cpp ${CMAKE_CURRENT_LIST_DIR}/../portable/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../posix/*.cpp)
target_sources(kv_platform PRIVATE ${linux_platform_sources})
target_link_libraries(kv_platform PRIVATE PkgConfig::SDL2 OpenGL::OpenGL
  PkgConfig::FREETYPE PkgConfig::FONTCONFIG gsm_lib ${CMAKE_DL_LIBS})
if(GTK3_FOUND)
  target_link_libraries(kv_platform PRIVATE PkgConfig::GTK3)
  target_compile_definitions(kv_platform PRIVATE KELVANTO_HAVE_GTK=1)
endif()
if(X11_FOUND)
  target_link_libraries(kv_platform PRIVATE PkgConfig::X11)
  target_compile_definitions(kv_platform PRIVATE KELVANTO_HAVE_X11=1)
endif()
