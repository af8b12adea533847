# Windows: Win32 windows and messages, Direct3D 9 fixed function, GDI text,
# waveOut music, DirectSound effects, ACM for GSM, the registry.
file(GLOB win32_platform_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
# The portable pieces Windows uses; its own files stand in for the rest
# (DirectSound voices, the Win32 file reader). A name that is missing here
# fails the configuration.
set(win32_portable_sources file_read_status.cpp image_file.cpp wav_file.cpp software_voices.cpp user_dirs.cpp output_limiter.cpp
  wakeable_sleep.cpp mouse_rule.cpp picture_fit.cpp environment_hold.cpp)
list(TRANSFORM win32_portable_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/../portable/)
target_sources(kv_platform PRIVATE ${win32_platform_sources} ${win32_portable_sources})
target_compile_definitions(kv_platform PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
target_link_libraries(kv_platform PUBLIC d3d9 dsound winmm msacm32 gdi32 comdlg32 comctl32 advapi32 user32
  ole32 shell32 uuid dxguid)
# The C runtime's elementary functions, evaluated in round-to-nearest
# (math_nearest.cpp).
target_link_options(kv_platform INTERFACE
  -Wl,--wrap=sin,--wrap=cos,--wrap=tan,--wrap=exp,--wrap=exp2,--wrap=log,--wrap=atan2,--wrap=sincos)
