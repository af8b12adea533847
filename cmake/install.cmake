include(GNUInstallDirs)
install(TARGETS kelvanto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# xscreensaver lists a hack from its description file and runs it from its
# hack directory; the link there keeps one copy of the binary in bin/.
install(FILES data/kelvanto.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES data/kelvanto.desktop data/kelvanto-settings.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_LIBEXECDIR}/xscreensaver\")
  file(CREATE_LINK \"${CMAKE_INSTALL_FULL_BINDIR}/kelvanto\"
       \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_LIBEXECDIR}/xscreensaver/kelvanto\" SYMBOLIC)
")
