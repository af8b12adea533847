# What `cmake --install` puts under the prefix; the Debian package
# (debian/, built by dpkg-buildpackage) installs exactly this under /usr.
include(GNUInstallDirs)
set(KELVANTO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kelvanto)

install(TARGETS kelvanto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/kelvanto.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES data/kelvanto.desktop data/kelvanto-settings.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# For the session's autostart folder of desktops without systemd's
# graphical session (the README says how).
install(FILES data/kelvanto-idle.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvanto)
# MATE's screen saver lists the entries of this folder.
install(FILES data/screensavers/kelvanto.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
# Software centres (GNOME Software, KDE Discover) list what is described here.
install(FILES data/example.drelix.kelvanto.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES assets/icon/hicolor/${size}x${size}/apps/kelvanto.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The example arena mods, whatever the folder holds; the settings window's
# chooser opens here.
install(DIRECTORY assets/mods/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvanto/mods)
install(FILES debian/copyright data/THIRD-PARTY-NOTICES.txt DESTINATION ${KELVANTO_DOC_DIR})
# The arena language's manual, once there is one.
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/arena-language.md)
  install(FILES docs/arena-language.md DESTINATION ${KELVANTO_DOC_DIR})
endif()

# Manual pages are installed compressed, as Debian's tools expect; -n keeps
# the timestamp and name out so the archive is the same on every build.
set(KELVANTO_MAN_PAGE ${CMAKE_BINARY_DIR}/kelvanto.6.gz)
add_custom_command(OUTPUT ${KELVANTO_MAN_PAGE}
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/data/kelvanto.6 > ${KELVANTO_MAN_PAGE}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/kelvanto.6 VERBATIM)
add_custom_target(kelvanto_man ALL DEPENDS ${KELVANTO_MAN_PAGE})
install(FILES ${KELVANTO_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# xscreensaver lists a hack from its description file and runs it from its
# hack directory; the link there keeps one copy of the binary in bin/. It is
# made while installing, from the prefix of that install (--prefix, DESTDIR),
# and relative, so a staged tree or a moved prefix still resolves.
set(KELVANTO_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(KELVANTO_INSTALL_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR})
install(CODE "
  set(bindir \"${KELVANTO_INSTALL_BINDIR}\")
  set(libexecdir \"${KELVANTO_INSTALL_LIBEXECDIR}\")
  cmake_path(ABSOLUTE_PATH bindir BASE_DIRECTORY \"\${CMAKE_INSTALL_PREFIX}\" NORMALIZE)
  cmake_path(ABSOLUTE_PATH libexecdir BASE_DIRECTORY \"\${CMAKE_INSTALL_PREFIX}\" NORMALIZE)
  set(hackdir \"\${libexecdir}/xscreensaver\")
  file(RELATIVE_PATH target \"\${hackdir}\" \"\${bindir}/kelvanto\")
  set(link \"\$ENV{DESTDIR}\${hackdir}/kelvanto\")
  message(STATUS \"Installing: \${link} -> \${target}\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${hackdir}\")
  file(REMOVE \"\${link}\")
  file(CREATE_LINK \"\${target}\" \"\${link}\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")
")

# The idle watcher's systemd user unit (not enabled: the README says how).
# Its ExecStart names the binary of the prefix in use, so it is written
# while installing, as the link above is.
set(KELVANTO_UNIT_TEMPLATE ${PROJECT_SOURCE_DIR}/data/kelvanto-idle.service.in)
install(CODE "
  set(bindir \"${KELVANTO_INSTALL_BINDIR}\")
  cmake_path(ABSOLUTE_PATH bindir BASE_DIRECTORY \"\${CMAKE_INSTALL_PREFIX}\" NORMALIZE)
  set(KELVANTO_BINARY \"\${bindir}/kelvanto\")
  set(unit \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/kelvanto-idle.service\")
  message(STATUS \"Installing: \${unit}\")
  configure_file(\"${KELVANTO_UNIT_TEMPLATE}\" \"\${unit}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${unit}\")
")
