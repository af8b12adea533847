#!/usr/bin/env python3
"""Fails when an include under src/ runs up the layers of docs/architecture.md.

Each module sits on a floor; a file may include its own module, anything on
a lower floor, and a module beside it on the same floor only where SIDEWAYS
allows it. The platform's target folders (src/platform/<target>/) are leaves
the build links: nothing outside src/platform/ includes them, and they
include nothing of the core. Run from anywhere:

    python3 scripts/check_layers.py [ROOT]

Prints every include that breaks a rule, with its file and line, and exits 1
when there is one.
"""
import os
import re
import sys

# Floor of each module, from the ground up.
FLOORS = {
    "platform": 1,
    "physics": 2,
    "arena": 3, "wrestler": 3, "texgen": 3, "audio": 3,
    "render": 4,
    "shell": 5,
    "settings": 6,
    "screensaver": 7,
}

# Includes between modules of one floor, each with its reason.
SIDEWAYS = {
    ("arena", "wrestler"): "a script arena leaves room for the two figures' bodies",
}

# Includes that still run up, each with its reason; every one is printed,
# so none is forgotten.
KNOWN_UPWARD = {
}

TARGETS = ("linux", "win32", "web", "gl", "portable", "posix")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def module_of(path):
    """'physics', 'platform' (the interface) or 'platform/<target>'."""
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def problems(root):
    src = os.path.join(root, "src")
    for directory, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(directory, name), src).replace(os.sep, "/")
            here = module_of(path)
            with open(os.path.join(directory, name), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m or not os.path.exists(os.path.join(src, m.group(1))):
                        continue
                    there = module_of(m.group(1))
                    if there == here:
                        continue
                    where = f"src/{path}:{number}: includes {m.group(1)}"
                    if there.startswith("platform/"):
                        if not here.startswith("platform/"):
                            yield f"{where}: only the build links a platform's target folder"
                        continue
                    if here.startswith("platform/"):
                        if there != "platform":
                            yield f"{where}: a platform target sees only the platform interface"
                        continue
                    if here not in FLOORS or there not in FLOORS:
                        yield f"{where}: {here} or {there} has no floor in scripts/check_layers.py"
                        continue
                    if FLOORS[there] < FLOORS[here] or (here, there) in SIDEWAYS:
                        continue
                    if (here, there) in KNOWN_UPWARD:
                        print(f"known: {where} ({KNOWN_UPWARD[(here, there)]})")
                        continue
                    side = "beside" if FLOORS[there] == FLOORS[here] else "above"
                    yield f"{where}: {there} is {side} {here}"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = list(problems(root))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the layers (docs/architecture.md)")
        return 1
    print("layers: every include runs down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
