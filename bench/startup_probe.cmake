# The start-up probe of scripts/bench-startup.sh: a plain X11 program, built
# where Xlib and the DAMAGE extension's library are there.
pkg_check_modules(PROBE_X11 IMPORTED_TARGET x11 xdamage xfixes)
if(PROBE_X11_FOUND)
  add_executable(kelvanto_startup_probe ${CMAKE_CURRENT_LIST_DIR}/startup_probe/startup_probe.cpp)
  target_compile_options(kelvanto_startup_probe PRIVATE ${KELVANTO_WARNINGS})
  target_link_libraries(kelvanto_startup_probe PRIVATE PkgConfig::PROBE_X11)
endif()
