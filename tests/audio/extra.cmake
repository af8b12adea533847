# The music comparison test renders the built-in module with libopenmpt too.
if(OPENMPT_FOUND AND module STREQUAL "audio")
  target_link_libraries(test_audio PRIVATE PkgConfig::OPENMPT)
  target_compile_definitions(test_audio PRIVATE KELVANTO_HAVE_OPENMPT=1)
endif()
