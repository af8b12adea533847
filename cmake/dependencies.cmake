# Dependencies of every build; each platform's own libraries are found by
# src/platform/<platform>/platform.cmake.
find_package(Threads REQUIRED)

# Which implementation of src/platform/ this build links: one folder.
if(EMSCRIPTEN)
  set(KELVANTO_PLATFORM web)
elseif(WIN32)
  set(KELVANTO_PLATFORM win32)
else()
  set(KELVANTO_PLATFORM linux)
endif()

if(KELVANTO_PLATFORM STREQUAL "linux")
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(OPENMPT IMPORTED_TARGET libopenmpt)
  pkg_check_modules(LIBXMP IMPORTED_TARGET libxmp)

  find_path(GSM_INCLUDE_DIR gsm.h PATH_SUFFIXES gsm)
  find_library(GSM_LIBRARY gsm)
  if(NOT GSM_INCLUDE_DIR OR NOT GSM_LIBRARY)
    message(FATAL_ERROR "libgsm not found: run scripts/setup.sh")
  endif()
  add_library(gsm_lib INTERFACE)
  target_include_directories(gsm_lib INTERFACE ${GSM_INCLUDE_DIR})
  target_link_libraries(gsm_lib INTERFACE ${GSM_LIBRARY})
endif()

# stb_image_write is header-only: every platform takes it from the host.
find_path(STB_INCLUDE_DIR stb_image_write.h PATHS /usr/include PATH_SUFFIXES stb NO_CMAKE_FIND_ROOT_PATH)
if(NOT STB_INCLUDE_DIR)
  message(FATAL_ERROR "stb_image_write.h not found: run scripts/setup.sh")
endif()

if(KELVANTO_TESTS)
  if(KELVANTO_PLATFORM STREQUAL "win32")
    # Debian ships GoogleTest for the host only; its sources build for the
    # cross target as well.
    set(KELVANTO_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
    if(NOT EXISTS ${KELVANTO_GTEST_SOURCE}/CMakeLists.txt)
      message(FATAL_ERROR "GoogleTest sources not found in ${KELVANTO_GTEST_SOURCE}: run scripts/setup.sh windows")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${KELVANTO_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  else()
    find_package(GTest REQUIRED)
  endif()
endif()
if(KELVANTO_BENCH)
  find_package(benchmark REQUIRED)
endif()
