# Linux: SDL2 windows and events, OpenGL 3.3 core (the device in ../gl,
# shared with the web build), libgsm, FreeType and fontconfig, Xlib for
# foreign windows. The settings window over GTK 3 (gtk/) and the clips of
# --record over FFmpeg's libraries (ffmpeg/) are modules of their own,
# loaded only when they are used, so a saver run maps neither.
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
  PkgConfig::FREETYPE PkgConfig::FONTCONFIG gsm_lib ${CMAKE_DL_LIBS})
# Where the installed module lies, seen from the installed binary.
file(RELATIVE_PATH kelvanto_module_reldir ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/kelvanto)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/own_module.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS KELVANTO_MODULE_RELDIR="${kelvanto_module_reldir}")

# One of the binary's own modules: beside the binary in the build tree,
# where the loader looks first, built whenever the binary is, installed in
# LIBDIR/kelvanto. Everything it uses comes from its libraries or its own
# file: a reference into the binary would fail only when the module is
# loaded, so it fails the link (the sanitizers' runtimes live in the binary).
function(kelvanto_own_module target file source)
  add_library(${target} MODULE ${source})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${file}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/src CXX_VISIBILITY_PRESET hidden)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${KELVANTO_WARNINGS})
  if(NOT KELVANTO_SANITIZE AND NOT KELVANTO_TSAN AND NOT KELVANTO_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  add_dependencies(kv_platform ${target})
  install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/kelvanto)
endfunction()

kelvanto_own_module(kelvanto_clip_ffmpeg kelvanto-clip-ffmpeg ${CMAKE_CURRENT_LIST_DIR}/ffmpeg/clip_file_ffmpeg.cpp)
target_link_libraries(kelvanto_clip_ffmpeg PRIVATE PkgConfig::FFMPEG)
# The binary names the packages of those libraries when they are missing:
# Debian's, which carry each library's major version in their names.
set(ffmpeg_packages)
foreach(library libavcodec libavformat libavutil libswscale libswresample)
  string(REGEX MATCH "^[0-9]+" major "${FFMPEG_${library}_VERSION}")
  list(APPEND ffmpeg_packages ${library}${major})
endforeach()
list(JOIN ffmpeg_packages " " ffmpeg_packages)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/clip_file_loader.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS KELVANTO_FFMPEG_PACKAGES="${ffmpeg_packages}")
if(GTK3_FOUND)
  kelvanto_own_module(kelvanto_settings_gtk kelvanto-settings-gtk ${CMAKE_CURRENT_LIST_DIR}/gtk/settings_dialog_gtk.cpp)
  target_link_libraries(kelvanto_settings_gtk PRIVATE PkgConfig::GTK3)
endif()
if(X11_FOUND)
  target_link_libraries(kv_platform PRIVATE PkgConfig::X11)
  target_compile_definitions(kv_platform PRIVATE KELVANTO_HAVE_X11=1)
endif()
