# The Debian package: `cpack -G DEB` in the build directory (or
# scripts/build-deb.sh) writes kelvanto_VERSION_ARCH.deb installing under
# /usr. Library dependencies come from dpkg-shlibdeps; what the binary finds
# at run time without linking to it is listed here.
set(KELVANTO_MAINTAINER "Kelvanto Dreams developers <kelvanto@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

# Debian's packaging tools expect these on every package.
set(KELVANTO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kelvanto)
configure_file(data/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
set(KELVANTO_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${KELVANTO_CHANGELOG}
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/changelog > ${KELVANTO_CHANGELOG}
  DEPENDS ${CMAKE_BINARY_DIR}/changelog VERBATIM)
add_custom_target(kelvanto_changelog ALL DEPENDS ${KELVANTO_CHANGELOG})
install(FILES data/copyright ${KELVANTO_CHANGELOG} DESTINATION ${KELVANTO_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvanto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KELVANTO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D screen saver of physically simulated sumo bouts")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories as Debian wants them whatever the builder's umask is.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KELVANTO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens OpenGL (GLX, and EGL for the offscreen tools) at run time, so
# shlibdeps cannot see those libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
# CPack indents the body and turns its empty line into Debian's " .".
set(CPACK_PACKAGE_DESCRIPTION
"Two wrestlers, each fifteen rigid boxes held by fourteen joints, fight an
endless series of physically simulated sumo bouts on a breakable ring,
driven only by their own balance controller. The picture is bump-lit and
stencil-shadowed, with textures synthesised at start-up, tracker music and
sampled effects.

The package installs the saver as an xscreensaver hack with the
description xscreensaver-settings shows its options from, desktop entries
for a window and for its settings, and the headless tools for arena
modders.")

include(CPack)
