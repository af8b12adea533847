# The physics benchmarks step the same scenes in Bullet when it is
# installed (scripts/setup.sh bench), so one run compares the two engines.
pkg_check_modules(BULLET IMPORTED_TARGET bullet)
if(BULLET_FOUND)
  target_link_libraries(kelvanto_bench PRIVATE PkgConfig::BULLET)
  target_compile_definitions(kelvanto_bench PRIVATE KELVANTO_HAVE_BULLET=1)
endif()
