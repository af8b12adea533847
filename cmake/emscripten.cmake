# The web build: Debian's Emscripten toolchain file, found beside emcc.
find_program(KELVANTO_EMCC emcc REQUIRED)
get_filename_component(kelvanto_emcc_real ${KELVANTO_EMCC} REALPATH)
get_filename_component(kelvanto_emscripten_root ${kelvanto_emcc_real} DIRECTORY)
include(${kelvanto_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
