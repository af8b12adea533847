# Warnings for our own code only: the core, the platforms, the binary, the
# tests, the benchmarks, the tools and the fuzz targets. The build is kept
# at zero warnings; scripts/test.sh turns them into errors so it stays so.
set(KELVANTO_WARNINGS -Wall -Wextra)
option(KELVANTO_WERROR "Treat warnings in our own code as errors (scripts/test.sh turns it on)" OFF)
if(KELVANTO_WERROR)
  list(APPEND KELVANTO_WARNINGS -Werror)
endif()

# The simulation runs with rounding toward minus infinity; without these the
# compiler folds and fuses floating-point expressions as if it were
# round-to-nearest, and the bouts come out differently from one build to
# the next (the digest and golden tests catch it).
#
# No basic-block (SLP) vectorisation: GCC 12 packs a float result that is
# widened again (float(double sum), then used as a double) into vector
# converts, and a later pass removes the pair, so the value goes on
# unrounded. A 3x3 matrix times a vector followed by a normalisation is
# enough to show it; the motion then depends on the optimisation level.
# Loop vectorisation has not shown it; the digest tests would catch it.
set(KELVANTO_FP_FLAGS -frounding-math -fno-fast-math -ffp-contract=off -fno-tree-slp-vectorize)
# WebAssembly has no rounding modes: the web build computes in
# round-to-nearest, where the default folding is exact.
if(EMSCRIPTEN)
  set(KELVANTO_FP_FLAGS -fno-fast-math -ffp-contract=off)
endif()

if(KELVANTO_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(KELVANTO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# KV_ASSERT (platform/debug_assert.h) checks what the code itself
# guarantees: on in the sanitizer (and fuzz) and debug builds, compiled out
# elsewhere, so release output cannot depend on it.
if(KELVANTO_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_definitions(KELVANTO_ASSERTS)
endif()

# ThreadSanitizer cannot be combined with AddressSanitizer: a build of its own.
if(KELVANTO_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Link-time optimisation of the GCC release build on Linux: the solver's
# small helpers inline across files (about a tenth off the world step). The
# floating-point flags travel with each function, so results do not change;
# the digest tests hold it. The sanitizer and fuzz builds are not Release.
option(KELVANTO_LTO "Link-time optimisation for the GCC release build" ON)
if(KELVANTO_LTO AND CMAKE_BUILD_TYPE STREQUAL "Release" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND NOT WIN32 AND NOT EMSCRIPTEN AND NOT KELVANTO_SANITIZE AND NOT KELVANTO_TSAN AND NOT KELVANTO_FUZZ)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT KELVANTO_IPO_SUPPORTED LANGUAGES CXX)
  if(KELVANTO_IPO_SUPPORTED)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
    # The optimiser's warnings then come at the link, which needs the
    # warning flags (and -Werror) too.
    add_link_options(${KELVANTO_WARNINGS})
  endif()
endif()
