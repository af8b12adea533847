"""Plays a screen-saver host: creates and maps a WIDTHxHEIGHT X11 window
with a white background, prints its id and keeps it open until killed.
Usage: x11_host_window.py [WIDTH HEIGHT]"""
import ctypes
import ctypes.util
import signal
import sys
import time

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

width, height = (int(sys.argv[1]), int(sys.argv[2])) if len(sys.argv) > 2 else (320, 240)
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open display")
window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 100, 100, width, height, 0, 0,
                                 0xFFFFFF)
x11.XStoreName(display, window, b"preview host")
x11.XMapWindow(display, window)
x11.XSync(display, 0)
print(f"0x{window:x}", flush=True)
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
while True:
    time.sleep(1)
