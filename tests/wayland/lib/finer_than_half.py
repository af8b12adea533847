"""Says whether a picture holds detail at its own pixel size or was drawn at
half of it and scaled up: the mean step between the two pixels of each
aligned pair, over the mean step across pairs. A picture scaled up twice
by repeating pixels has no steps inside a pair (0); one drawn at its size
has about as many inside as across (near 1). Prints the ratio.
Usage: finer_than_half.py FILE.png"""
import subprocess
import sys

ppm = subprocess.run(["convert", sys.argv[1], "-compress", "none", "ppm:-"],
                     check=True, capture_output=True, text=True).stdout.split()
width, height = int(ppm[1]), int(ppm[2])
values = list(map(int, ppm[4:]))
inside = across = 0
for y in range(0, height, 2):
    row = values[y * width * 3:(y + 1) * width * 3]
    for x in range(0, width - 2, 2):
        a, b, c = row[x * 3:x * 3 + 3], row[x * 3 + 3:x * 3 + 6], row[x * 3 + 6:x * 3 + 9]
        inside += sum(abs(p - q) for p, q in zip(a, b))
        across += sum(abs(p - q) for p, q in zip(b, c))
print(f"{inside / max(across, 1):.3f}")
