#!/usr/bin/env python3
"""Fails when a file in src/ includes against the README's dependency rule, or when the launcher's
toolkit-free start library reaches a Qt header. Prints each offending include."""
import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"

# Dependencies point one way. Each folder of src/ names the folders it builds on directly; it may
# include its own files and those of every folder below it, through any chain of this table.
BUILDS_ON = {
    "core": set(),
    "formats": {"core"},
    "system": {"core"},
    "canvas": {"formats"},
    "assets": {"canvas"},
    "tools": {"assets"},
    "display": {"formats", "system"},
    "text": {"canvas", "display"},
    "net": {"system"},
    "sound": {"tools", "system"},
    "dialogs": {"tools", "text"},
    "capture": {"dialogs"},
    "windows": {"capture", "net", "sound"},
    "overlay": {"windows"},
    "palette": {"windows"},
    "promo": {"windows"},
    "app": {"overlay", "palette", "promo"},
}
# The raster core and what it stands on build without the toolkit.
TOOLKIT_FREE = {"core", "formats", "canvas", "assets"}
# What belongs to one display system stays in its subsystem: `display/x11/` is included from
# `display/` and from the x11/ folder of a subsystem above it, never from elsewhere.
DISPLAY_SYSTEMS = ("x11", "wayland")

LOCAL = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
TOOLKIT = re.compile(r'^\s*#\s*include\s+<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*)>', re.M)


def below(name, seen=None):
    """Every folder that `name` builds on, directly or through others."""
    seen = set() if seen is None else seen
    for lower in BUILDS_ON[name]:
        if lower not in seen:
            seen.add(lower)
            below(lower, seen)
    return seen


def include_problem(source, target):
    if "/" not in target:
        return None  # generated beside the file: protocol headers, moc output
    here, there = source.split("/"), target.split("/")
    if here[0] not in BUILDS_ON or there[0] not in BUILDS_ON:
        return f"{there[0] if there[0] not in BUILDS_ON else here[0]}/ is not in the table"
    if there[0] != here[0] and there[0] not in below(here[0]):
        return f"{here[0]}/ may not include {there[0]}/"
    if len(there) > 2 and there[1] in DISPLAY_SYSTEMS and here[0] != there[0]:
        if len(here) < 3 or here[1] != there[1]:
            return f"only {there[0]}/ and other {there[1]}/ folders include {there[0]}/{there[1]}/"
    return None


def start_library_files():
    text = (SRC / "CMakeLists.txt").read_text()
    block = re.search(r"set\(torvane_start_sources(.*?)\)", text, re.S)
    if not block:
        sys.exit("check-includes: no torvane_start_sources in src/CMakeLists.txt")
    return block.group(1).split() + ["app/main.cpp"]


def main():
    problems = [f"{name}/ builds on itself through the table" for name in BUILDS_ON
                if name in below(name)]
    files = sorted(p for p in SRC.rglob("*") if p.suffix in (".h", ".cpp"))
    for path in files:
        source = path.relative_to(SRC).as_posix()
        for target in LOCAL.findall(path.read_text()):
            problem = include_problem(source, target)
            if problem:
                problems.append(f'src/{source}: #include "{target}": {problem}')
        if source.split("/")[0] in TOOLKIT_FREE:
            for header in TOOLKIT.findall(path.read_text()):
                problems.append(f"src/{source}: #include <{header}>: "
                                f"{source.split('/')[0]}/ is free of the toolkit")

    # The launcher's library is loaded before the toolkit: nothing it reaches may include Qt.
    seen = set()
    pending = [(name, name) for name in start_library_files()]
    while pending:
        name, via = pending.pop()
        if name in seen or not (SRC / name).is_file():
            continue
        seen.add(name)
        text = (SRC / name).read_text()
        for header in TOOLKIT.findall(text):
            problems.append(f"src/{name}: #include <{header}>: the toolkit-free start library "
                            f"reaches Qt (from src/{via})")
        pending += [(target, via) for target in LOCAL.findall(text)]

    for problem in problems:
        print(problem)
    if problems:
        print(f"check-includes: {len(problems)} include(s) against the dependency rule")
        return 1
    print(f"check-includes: {len(files)} files follow the dependency rule")
    return 0


if __name__ == "__main__":
    sys.exit(main())
