"""Prints what a screenshot of a bout shows, as shares of its pixels:
"ring R blue B white W" (the ring's orange-yellow clay, wrestler 0's blue,
wrestler 1's bluish white; neutral greys such as a dialog's are none of them). Usage: scene_parts.py FILE.png"""
import subprocess
import sys

# A fixed small size keeps the count quick and the shares comparable.
ppm = subprocess.run(["convert", sys.argv[1], "-scale", "320x180!", "-compress", "none", "ppm:-"],
                     check=True, capture_output=True, text=True).stdout.split()
width, height = int(ppm[1]), int(ppm[2])
values = list(map(int, ppm[4:]))
ring = blue = white = 0
for i in range(0, len(values), 3):
    r, g, b = values[i:i + 3]
    if r > 170 and g > 70 and b < 110 and r > b + 90:
        ring += 1
    elif b > 140 and b > r + 70 and r < 110:
        blue += 1
    elif r > 90 and g > 100 and b > 110 and 6 <= b - r < 70 and abs(2 * g - r - b) < 50:
        white += 1
total = width * height
print(f"ring {ring / total:.4f} blue {blue / total:.4f} white {white / total:.4f}")
