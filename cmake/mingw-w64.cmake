# Cross-building for 64-bit Windows with Debian's mingw-w64. The posix thread
# model is the one with std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KELVANTO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KELVANTO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELVANTO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KELVANTO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KELVANTO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtime libraries go into the binary, so it imports only the DLLs
# every Windows system has.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and tools built for Windows run under wine on this machine.
find_program(KELVANTO_WINE NAMES wine wine64)
if(KELVANTO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KELVANTO_WINE})
endif()
