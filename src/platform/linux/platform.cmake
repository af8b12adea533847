# Linux: SDL2 windows and events, OpenGL 3.3 core (the device in ../gl,
# shared with the web build), libgsm, FreeType and fontconfig, Xlib for
# foreign windows, FFmpeg's libraries for the clips of --record. The
# settings window is a module of its own over GTK 3 (gtk/), loaded only
# when it is opened, so the saver never maps GTK.
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil libswscale libswresample)
pkg_check_modules(GTK3 IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(X11 IMPORTED_TARGET x11)
include(GNUInstallDirs)

file(GLOB linux_platform_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/../gl/*.cpp ${CMAKE_CURRENT_LIST_DIR}/../portable/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../posix/*.cpp)
target_sources(kv_platform PRIVATE ${linux_platform_sources})
target_link_libraries(kv_platform PRIVATE PkgConfig::SDL2 OpenGL::OpenGL
  PkgConfig::FREETYPE PkgConfig::FONTCONFIG PkgConfig::FFMPEG gsm_lib ${CMAKE_DL_LIBS})
# Where the installed module lies, seen from the installed binary.
file(RELATIVE_PATH kelvanto_module_reldir ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/kelvanto)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/settings_dialog_loader.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS KELVANTO_SETTINGS_MODULE_RELDIR="${kelvanto_module_reldir}")
if(GTK3_FOUND)
  # Beside the binary in the build tree, where the loader looks first.
  add_library(kelvanto_settings_gtk MODULE ${CMAKE_CURRENT_LIST_DIR}/gtk/settings_dialog_gtk.cpp)
  set_target_properties(kelvanto_settings_gtk PROPERTIES PREFIX "" OUTPUT_NAME kelvanto-settings-gtk
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/src CXX_VISIBILITY_PRESET hidden)
  target_include_directories(kelvanto_settings_gtk PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(kelvanto_settings_gtk PRIVATE ${KELVANTO_WARNINGS})
  target_link_libraries(kelvanto_settings_gtk PRIVATE PkgConfig::GTK3)
  # Everything it uses comes from GTK or its own file: a reference into the
  # saver would fail only when the window is opened, so it fails the link.
  # (The sanitizers' runtimes live in the binary.)
  if(NOT KELVANTO_SANITIZE AND NOT KELVANTO_TSAN AND NOT KELVANTO_FUZZ)
    target_link_options(kelvanto_settings_gtk PRIVATE -Wl,--no-undefined)
  endif()
  # Built whenever the saver is, so `kelvanto -c` finds it.
  add_dependencies(kv_platform kelvanto_settings_gtk)
  install(TARGETS kelvanto_settings_gtk LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/kelvanto)
endif()
if(X11_FOUND)
  target_link_libraries(kv_platform PRIVATE PkgConfig::X11)
  target_compile_definitions(kv_platform PRIVATE KELVANTO_HAVE_X11=1)
endif()
