# Linux: SDL2 windows and events, OpenGL 3.3 core (the device in ../gl,
# shared with the web build), libgsm, FreeType and fontconfig, Xlib for
# foreign windows. The settings window over GTK 3 (gtk/), the clips of
# --record over FFmpeg's libraries (ffmpeg/) and the idle watcher's monitor
# (idle/) are modules of their own, loaded only when they are used, so a
# saver run maps none of them.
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

# The idle watcher's monitor is a module of its own (idle/), loaded only by
# --idle-watch, so no other run maps GLib's D-Bus. Each session service it
# speaks is built where its library is.
pkg_check_modules(GIO IMPORTED_TARGET gio-2.0 gio-unix-2.0)
pkg_check_modules(WAYLAND_CLIENT IMPORTED_TARGET wayland-client)
pkg_check_modules(XSS IMPORTED_TARGET x11 xscrnsaver)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
find_program(WAYLAND_SCANNER wayland-scanner)
find_file(KDE_IDLE_PROTOCOL idle.xml PATHS /usr/share/plasma-wayland-protocols NO_DEFAULT_PATH)
set(idle_sources ${CMAKE_CURRENT_LIST_DIR}/idle/idle_module.cpp)
set(idle_definitions)
set(idle_libraries)
if(GIO_FOUND)
  list(APPEND idle_sources ${CMAKE_CURRENT_LIST_DIR}/idle/idle_gnome.cpp)
  list(APPEND idle_definitions KELVANTO_IDLE_GNOME=1)
  list(APPEND idle_libraries PkgConfig::GIO)
endif()
set(ext_idle_protocol ${WAYLAND_PROTOCOLS_DIR}/staging/ext-idle-notify/ext-idle-notify-v1.xml)
if(WAYLAND_CLIENT_FOUND AND WAYLAND_SCANNER AND EXISTS "${ext_idle_protocol}" AND KDE_IDLE_PROTOCOL)
  # Both protocols' client code, generated from their descriptions.
  set(protocol_dir ${CMAKE_BINARY_DIR}/generated/wayland)
  file(MAKE_DIRECTORY ${protocol_dir})
  foreach(protocol ext-idle-notify-v1:${ext_idle_protocol} idle:${KDE_IDLE_PROTOCOL})
    string(REPLACE ":" ";" parts ${protocol})
    list(GET parts 0 name)
    list(GET parts 1 xml)
    add_custom_command(OUTPUT ${protocol_dir}/${name}-client-protocol.h ${protocol_dir}/${name}-protocol.c
      COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${protocol_dir}/${name}-client-protocol.h
      COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${protocol_dir}/${name}-protocol.c
      DEPENDS ${xml} VERBATIM)
    list(APPEND idle_sources ${protocol_dir}/${name}-protocol.c ${protocol_dir}/${name}-client-protocol.h)
  endforeach()
  list(APPEND idle_sources ${CMAKE_CURRENT_LIST_DIR}/idle/idle_wayland.cpp)
  list(APPEND idle_definitions KELVANTO_IDLE_WAYLAND=1)
  list(APPEND idle_libraries PkgConfig::WAYLAND_CLIENT)
endif()
if(XSS_FOUND)
  list(APPEND idle_sources ${CMAKE_CURRENT_LIST_DIR}/idle/idle_x11.cpp)
  list(APPEND idle_definitions KELVANTO_IDLE_X11=1)
  list(APPEND idle_libraries PkgConfig::XSS)
endif()
kelvanto_own_module(kelvanto_idle kelvanto-idle "${idle_sources}")
set_target_properties(kelvanto_idle PROPERTIES C_VISIBILITY_PRESET hidden)
target_include_directories(kelvanto_idle PRIVATE ${CMAKE_BINARY_DIR}/generated/wayland)
target_compile_definitions(kelvanto_idle PRIVATE ${idle_definitions})
target_link_libraries(kelvanto_idle PRIVATE ${idle_libraries})
