#!/usr/bin/env python3
"""Runs the examples of the arena language manual through --check-arena.

    manual_examples.py KELVANTO MANUAL SOURCE_DIR [--update]

A block fenced as ```kvd file=NAME.kvd is a script; a ```console block
holds `$ kelvanto --check-arena NAME.kvd [...]` lines, each followed by
what the command prints (stderr, then stdout, as a terminal shows them).
A line `...` stands for any number of lines. Every script is run: one no
console block shows must build without error. Under "## Messages", every
`### "message"` heading must be followed by an example that prints
`error: message` (or say "has no example" and why), and every message the arena sources can raise must have
such a heading. --update writes the actual outputs into the manual (for
the writer, who then reads what changed); the test never uses it.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

FENCE = re.compile(r"^```(\S*)(.*)$")


def blocks(lines):
    """(kind, attributes, first body line index, body lines) of each fenced block."""
    i = 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m or not m.group(1):
            i += 1
            continue
        kind, rest = m.group(1), m.group(2)
        attributes = dict(re.findall(r"(\w+)=(\S+)", rest))
        start = i + 1
        j = start
        while j < len(lines) and lines[j] != "```":
            j += 1
        if j == len(lines):
            raise SystemExit(f"line {i + 1}: a ``` block is not closed")
        yield kind, attributes, start, lines[start:j]
        i = j + 1


def commands(body, first):
    """(line index of the command, arguments, expected lines, index range) of a console block."""
    out = []
    for k, line in enumerate(body):
        if line.startswith("$ "):
            out.append([first + k, line[2:], []])
        elif out:
            out[-1][2].append(line)
        else:
            raise SystemExit(f"line {first + k + 1}: output before any command")
    return out


def matches(expected, actual):
    """Whether the actual lines match, `...` standing for any run of lines."""
    if not expected:
        return not actual
    if expected[0] == "...":
        return any(matches(expected[1:], actual[k:]) for k in range(len(actual) + 1))
    return bool(actual) and expected[0] == actual[0] and matches(expected[1:], actual[1:])


def run(kelvanto, work, arguments):
    result = subprocess.run([kelvanto] + arguments, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=60)
    text = result.stderr.decode() + result.stdout.decode()
    return result.returncode, text.splitlines()


def source_messages(source_dir):
    """Every message text the arena language's sources can raise."""
    found = set()
    folder = os.path.join(source_dir, "src", "arena")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".cpp"):
            continue
        text = open(os.path.join(folder, name)).read()
        found.update(re.findall(r'raise(?:At)?\("([^"]+)"', text))
        found.update(re.findall(r'const char\* const \w+Message = "([^"]+)"', text))
    return found


def main():
    kelvanto, manual, source_dir = sys.argv[1:4]
    update = "--update" in sys.argv[4:]
    kelvanto = os.path.abspath(kelvanto)
    lines = open(manual).read().split("\n")
    failures = []
    scripts = {}
    shown = set()
    replacements = []  # (start, end, new lines) in the manual, for --update
    work = tempfile.mkdtemp(prefix="kelvanto-manual-")
    found = list(blocks(lines))
    for kind, attributes, start, body in found:
        if kind == "kvd":
            name = attributes.get("file")
            if not name or "/" in name or name in scripts:
                failures.append(f"line {start}: a kvd block needs a file name of its own, not {name!r}")
                continue
            scripts[name] = start
            with open(os.path.join(work, name), "w") as f:
                f.write("\n".join(body) + "\n")

    # Which heading of the Messages section each line belongs to.
    message_of_line = {}
    current = None
    in_messages = False
    for index, line in enumerate(lines):
        if line.startswith("## "):
            in_messages = line.strip() == "## Messages"
            current = None
        elif in_messages and line.startswith("### "):
            m = re.match(r'### "(.+)"$', line.strip())
            current = m.group(1) if m else None
            if not m:
                failures.append(f"line {index + 1}: a Messages heading must be a quoted message: {line}")
        message_of_line[index] = current
    headings = {m for m in message_of_line.values() if m}
    demonstrated = set()
    # A limit that only a huge script reaches says so instead of showing one.
    for index, line in enumerate(lines):
        if message_of_line.get(index) and "has no example" in line:
            demonstrated.add(message_of_line[index])

    for kind, attributes, start, body in found:
        if kind != "console":
            continue
        for index, command, expected in commands(body, start):
            arguments = shlex.split(command)
            if arguments[:2] != ["kelvanto", "--check-arena"] or len(arguments) < 3:
                failures.append(f"line {index + 1}: only `kelvanto --check-arena FILE` is run: {command}")
                continue
            name = arguments[2]
            if name not in scripts:
                failures.append(f"line {index + 1}: {name} is no kvd block of the manual")
                continue
            shown.add(name)
            status, actual = run(kelvanto, work, arguments[1:])
            errors = [line for line in actual if line.startswith("error: ")]
            if status != (1 if errors else 0):
                failures.append(f"line {index + 1}: `{command}` exited {status}")
            if not matches(expected, actual):
                failures.append(f"line {index + 1}: `{command}` printed\n  " + "\n  ".join(actual) +
                                "\nwhere the manual shows\n  " + "\n  ".join(expected))
                replacements.append((index + 1, index + 1 + len(expected), actual))
            heading = message_of_line.get(index)
            if heading and f"error: {heading}" in actual:
                demonstrated.add(heading)

    for name, start in scripts.items():
        if name in shown:
            continue
        status, actual = run(kelvanto, work, ["--check-arena", name])
        if status != 0:
            failures.append(f"line {start}: {name} does not build: " + " | ".join(actual[-3:]))

    for heading in sorted(headings - demonstrated):
        failures.append(f'the message "{heading}" has no example that prints it')
    for message in sorted(source_messages(source_dir) - headings):
        failures.append(f'the message "{message}" is not under "## Messages"')

    if update and replacements:
        for begin, end, new in sorted(replacements, reverse=True):
            lines[begin:end] = new
        open(manual, "w").write("\n".join(lines))
        print(f"updated {len(replacements)} outputs")
    shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL: " + failure)
    if not failures:
        print(f"manual: {len(scripts)} scripts, {len(headings)} messages, all as shown")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
