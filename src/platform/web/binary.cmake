# The page: kelvanto.js and kelvanto.wasm beside the static files of site/,
# gathered in <build>/site with the service worker that keeps them offline,
# ready for any static file host.
set(kelvanto_web_exports _main,_free,_kvSimulate,_kvCheckArena,_kvTryArena,_kvKeepArena,_kvUseDefaultRing,_kvArenaInUse,_kvForgetMod,_kvStoredChoices,_kvDetailLabel,_kvRunChoices,_kvStoreChoices,_kvDrawnFrames)
target_link_options(kelvanto PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  # The same stack the game thread has on the desktop.
  -sTOTAL_STACK=8388608
  -sEXPORTED_FUNCTIONS=${kelvanto_web_exports}
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -sMODULARIZE=0
  -sEXIT_RUNTIME=0)
set_target_properties(kelvanto PROPERTIES SUFFIX ".js")

set(kelvanto_site_dir ${CMAKE_BINARY_DIR}/site)
file(GLOB kelvanto_site_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/site/*)
add_custom_command(OUTPUT ${kelvanto_site_dir}/.copied
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kelvanto_site_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${kelvanto_site_files} ${kelvanto_site_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:kelvanto>/kelvanto.js $<TARGET_FILE_DIR:kelvanto>/kelvanto.wasm
          ${kelvanto_site_dir}
  COMMAND ${CMAKE_COMMAND} -DSITE_DIR=${kelvanto_site_dir} -DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/service-worker.js.in
          -P ${PROJECT_SOURCE_DIR}/cmake/stamp_service_worker.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${kelvanto_site_dir}/.copied
  DEPENDS kelvanto ${kelvanto_site_files} ${CMAKE_CURRENT_LIST_DIR}/service-worker.js.in
          ${PROJECT_SOURCE_DIR}/cmake/stamp_service_worker.cmake
  VERBATIM)
add_custom_target(kelvanto_site ALL DEPENDS ${kelvanto_site_dir}/.copied)
