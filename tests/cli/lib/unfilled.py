"""Prints the share of a window capture's pixels that are pure black or pure
white: bands the saver left undrawn (black) or the host window's own white
background showing through. Usage: unfilled.py FILE.png"""
import subprocess
import sys

ppm = subprocess.run(["convert", sys.argv[1], "-compress", "none", "ppm:-"], check=True, capture_output=True,
                     text=True).stdout.split()
values = list(map(int, ppm[4:]))
pixels = len(values) // 3
bare = sum(1 for i in range(0, len(values), 3) if values[i:i + 3] in ([0, 0, 0], [255, 255, 255]))
print(f"{bare / pixels:.4f}")
