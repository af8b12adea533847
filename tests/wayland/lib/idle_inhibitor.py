"""A stand-in for a video player on Wayland: a small window whose surface
holds an idle inhibitor (zwp_idle_inhibit_manager_v1) while it is shown,
until SIGTERM. It is SDL's own window (through ctypes, nothing to build):
SDL holds off the screen saver by default, over D-Bus
(org.freedesktop.ScreenSaver) where a session bus is reachable, else with
the Wayland inhibitor, so it is run without DBUS_SESSION_BUS_ADDRESS.
Prints "held" once the window is up.
  SDL_VIDEODRIVER=wayland idle_inhibitor.py"""
import ctypes
import sys
import time

SDL_INIT_VIDEO = 0x20
SDL_QUIT = 0x100
SDL_RENDERER_SOFTWARE = 1

sdl = ctypes.CDLL("libSDL2-2.0.so.0")
sdl.SDL_GetError.restype = ctypes.c_char_p
sdl.SDL_CreateWindow.restype = ctypes.c_void_p
sdl.SDL_CreateWindow.argtypes = [ctypes.c_char_p] + [ctypes.c_int] * 4 + [ctypes.c_uint32]
sdl.SDL_CreateRenderer.restype = ctypes.c_void_p
sdl.SDL_CreateRenderer.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint32]
sdl.SDL_SetRenderDrawColor.argtypes = [ctypes.c_void_p] + [ctypes.c_uint8] * 4
sdl.SDL_RenderClear.argtypes = [ctypes.c_void_p]
sdl.SDL_RenderPresent.argtypes = [ctypes.c_void_p]

if sdl.SDL_Init(SDL_INIT_VIDEO) != 0:
    sys.exit("idle_inhibitor: " + sdl.SDL_GetError().decode())
window = sdl.SDL_CreateWindow(b"player", 0, 0, 320, 180, 0)
renderer = sdl.SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) if window else None
if not renderer:
    sys.exit("idle_inhibitor: " + sdl.SDL_GetError().decode())
if sdl.SDL_IsScreenSaverEnabled():
    sys.exit("idle_inhibitor: SDL does not hold the screen saver off")
print("held", flush=True)
# SDL turns SIGTERM into a quit event. The window is drawn on, as a
# player's is: a surface never shown inhibits nothing.
event = ctypes.create_string_buffer(64)
while True:
    while sdl.SDL_PollEvent(event):
        if int.from_bytes(event.raw[:4], "little") == SDL_QUIT:
            sys.exit(0)
    sdl.SDL_SetRenderDrawColor(renderer, 40, 80, 160, 255)
    sdl.SDL_RenderClear(renderer)
    sdl.SDL_RenderPresent(renderer)
    time.sleep(0.1)
