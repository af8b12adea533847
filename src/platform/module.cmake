# The root window of -root comes from Xlib.
pkg_check_modules(X11 IMPORTED_TARGET x11)
if(X11_FOUND)
  target_link_libraries(kv_platform PRIVATE PkgConfig::X11)
  target_compile_definitions(kv_platform PRIVATE KELVANTO_HAVE_X11=1)
endif()
