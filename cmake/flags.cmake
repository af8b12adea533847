# Warnings for our own code only.
set(KELVANTO_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# The simulation runs with rounding toward minus infinity; without these the
# compiler folds and fuses floating-point expressions as if it were
# round-to-nearest, and results drift from the reference behaviour.
set(KELVANTO_FP_FLAGS -frounding-math -fno-fast-math -ffp-contract=off)

if(KELVANTO_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(KELVANTO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
