# The music benchmark renders the same module through the trusted players
# when they are installed.
if(OPENMPT_FOUND)
  target_link_libraries(kelvanto_bench PRIVATE PkgConfig::OPENMPT)
  target_compile_definitions(kelvanto_bench PRIVATE KELVANTO_HAVE_OPENMPT=1)
endif()
if(LIBXMP_FOUND)
  target_link_libraries(kelvanto_bench PRIVATE PkgConfig::LIBXMP)
  target_compile_definitions(kelvanto_bench PRIVATE KELVANTO_HAVE_LIBXMP=1)
endif()
