# The Windows binaries: kelvanto.scr, the GUI-subsystem screen saver the
enable_language(RC)
# host starts, and kelvanto.exe, the same program for the console, where
# the headless tools run and the shell waits for their exit code.
set(KELVANTO_WIN32_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KELVANTO_ICON ${PROJECT_SOURCE_DIR}/assets/icon/kelvanto.ico)

function(kelvanto_windows_resources target filename)
  set(KELVANTO_RESOURCE_FILENAME ${filename})
  set(rc ${CMAKE_BINARY_DIR}/generated/${target}.rc)
  configure_file(${KELVANTO_WIN32_DIR}/kelvanto.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${KELVANTO_ICON})
endfunction()

set_target_properties(kelvanto PROPERTIES WIN32_EXECUTABLE ON SUFFIX ".scr"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
kelvanto_windows_resources(kelvanto kelvanto.scr)
# Release binaries carry no symbol tables: a third of the size.
target_link_options(kelvanto PRIVATE $<$<CONFIG:Release>:-s>)

add_executable(kelvanto_console ${saver_sources})
target_compile_options(kelvanto_console PRIVATE ${KELVANTO_WARNINGS} ${KELVANTO_FP_FLAGS})
target_compile_definitions(kelvanto_console PRIVATE KELVANTO_VERSION="${PROJECT_VERSION}")
target_link_libraries(kelvanto_console PRIVATE kv_core kv_platform)
set_target_properties(kelvanto_console PROPERTIES OUTPUT_NAME kelvanto RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
kelvanto_windows_resources(kelvanto_console kelvanto.exe)
target_link_options(kelvanto_console PRIVATE $<$<CONFIG:Release>:-s>)

# The per-user installer (target "installer").
if(EXISTS ${PROJECT_SOURCE_DIR}/installer/installer.cmake)
  include(${PROJECT_SOURCE_DIR}/installer/installer.cmake)
endif()
