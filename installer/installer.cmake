# The per-user installer, built with makensis from installer/kelvanto.nsi
# into the build directory as kelvanto-setup.exe. Included by the Windows
# binary's CMake once the kelvanto target exists.
find_program(KELVANTO_MAKENSIS makensis)
if(NOT KELVANTO_MAKENSIS)
  message(STATUS "makensis not found: no installer (run scripts/setup.sh windows)")
  return()
endif()

set(KELVANTO_SETUP ${CMAKE_BINARY_DIR}/kelvanto-setup.exe)
file(GLOB kelvanto_mod_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/mods/*.kvd)
set(kelvanto_nsi ${CMAKE_CURRENT_LIST_DIR}/kelvanto.nsi)
add_custom_command(OUTPUT ${KELVANTO_SETUP}
  COMMAND ${KELVANTO_MAKENSIS} -V2 -NOCD
    -DSCR=$<TARGET_FILE:kelvanto> -DEXE=$<TARGET_FILE:kelvanto_console>
    -DNOTICES=${PROJECT_SOURCE_DIR}/data/THIRD-PARTY-NOTICES.txt -DMODS=${PROJECT_SOURCE_DIR}/assets/mods
    -DOUTFILE=${KELVANTO_SETUP} -DVERSION=${PROJECT_VERSION}
    -DICON=${PROJECT_SOURCE_DIR}/assets/icon/kelvanto.ico ${kelvanto_nsi}
  DEPENDS ${kelvanto_nsi} kelvanto kelvanto_console ${PROJECT_SOURCE_DIR}/assets/icon/kelvanto.ico
    ${PROJECT_SOURCE_DIR}/data/THIRD-PARTY-NOTICES.txt ${kelvanto_mod_files}
  COMMENT "Building the installer kelvanto-setup.exe"
  VERBATIM)
add_custom_target(installer DEPENDS ${KELVANTO_SETUP})
