#!/usr/bin/env python3
"""Fails when a file in src/ includes against the README's dependency rule, or when the launcher's
toolkit-free start library reaches a Qt header. Prints each offending include."""
import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"

# Dependencies point one way: a folder may include its own and lower layers; the three windows
# share a layer and do not include one another.
LAYERS = {"core": 0, "formats": 1, "canvas": 2, "assets": 3, "tools": 4, "windows": 5,
          "overlay": 6, "palette": 6, "promo": 6, "app": 7}
# platform implements interfaces declared below the windows, and only the windows and the start
# routine call it; what belongs to one display system stays inside it.
PLATFORM_MAY_INCLUDE = {"core", "formats", "canvas", "assets", "tools", "platform"}
PLATFORM_CALLERS = {"windows", "overlay", "palette", "promo", "app", "platform"}
DISPLAY_SYSTEMS = ("platform/x11/", "platform/wayland/")

LOCAL = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
TOOLKIT = re.compile(r'^\s*#\s*include\s+<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*)>', re.M)


def folder(path):
    return path.split("/", 1)[0]


def include_problem(source, target):
    if "/" not in target:
        return None  # generated beside the file: protocol headers, moc output
    here, there = folder(source), folder(target)
    if target.startswith(DISPLAY_SYSTEMS) and here not in ("platform", "app"):
        return "only platform/ and app/ may include what belongs to one display system"
    if here == "platform":
        return None if there in PLATFORM_MAY_INCLUDE else "platform/ includes above the tools"
    if there == "platform":
        return None if here in PLATFORM_CALLERS else "only the windows and app/ call platform/"
    if there not in LAYERS or here not in LAYERS:
        return None
    if LAYERS[there] > LAYERS[here] or (LAYERS[there] == LAYERS[here] and there != here):
        return f"{here}/ may not include {there}/"
    return None


def start_library_files():
    text = (SRC / "CMakeLists.txt").read_text()
    block = re.search(r"set\(torvane_start_sources(.*?)\)", text, re.S)
    if not block:
        sys.exit("check-includes: no torvane_start_sources in src/CMakeLists.txt")
    return block.group(1).split() + ["app/main.cpp"]


def main():
    problems = []
    files = sorted(p for p in SRC.rglob("*") if p.suffix in (".h", ".cpp"))
    for path in files:
        source = path.relative_to(SRC).as_posix()
        for target in LOCAL.findall(path.read_text()):
            problem = include_problem(source, target)
            if problem:
                problems.append(f'src/{source}: #include "{target}": {problem}')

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
