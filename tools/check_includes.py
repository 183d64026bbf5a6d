#!/usr/bin/env python3
"""Checks that every #include "folder/File.h" in a target's files names a header of that
target itself or of a target it links directly, so that the boundaries drawn in CMake are the
ones the code keeps.

    tools/check_includes.py BUILD_DIR

BUILD_DIR is a configured build folder; its target-map.txt (written by cmake/TargetMap.cmake)
lists each target's files and direct links. A header belongs to the targets listing it, else
to the targets compiling the .cpp of the same name beside it, else to those compiling its
folder. Inside a target made of rooms (sub-folders), a room includes only the rooms ROOMS
lets it. The core (pinxel_core) includes only standard and intrinsics headers. Prints one
line per include that breaks a boundary; exit status 1 if there is one."""

import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+/[^"]+)"', re.M)
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>', re.M)

# The colouring core is built for the browser too: standard C++ and the compiler's own
# intrinsics only, nothing of Qt or any other library.
CORE_TARGET = "pinxel_core"
CORE_SYSTEM_HEADER = re.compile(r"^([a-z_]+|std(int|def)\.h|(e|i|p|t|x|wasm_?[a-z]*)mmintrin\.h|wasm_simd128\.h)$")

# Which rooms a room's files may include, besides their own. The shell's shared files (app/)
# include no room; the settings know no window; the start-up puts everything together.
ROOMS = {
    "app": set(),
    "app/settings": {"app"},
    "app/window": {"app", "app/settings"},
    "app/startup": {"app", "app/settings", "app/window"},
}


def room_problem(path, header):
    room, wanted = os.path.dirname(path), os.path.dirname(header)
    if room not in ROOMS or wanted not in ROOMS or wanted == room or wanted in ROOMS[room]:
        return None
    return f'{path}: room {room} includes "{header}" of room {wanted}'


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    links = {}
    owners = defaultdict(set)  # file relative to ROOT -> targets listing it
    with open(os.path.join(sys.argv[1], "target-map.txt"), encoding="utf-8") as f:
        for line in f:
            kind, target, *rest = line.split(" ", 2)
            rest = rest[0].split() if rest else []
            if kind == "target":
                links[target] = set(rest)
            elif rest and rest[0].startswith(ROOT + os.sep):
                owners[os.path.relpath(rest[0], ROOT)].add(target)
    in_folder = defaultdict(set)
    for path, targets in owners.items():
        in_folder[os.path.dirname(path)] |= targets

    def owner(path):
        stem = os.path.splitext(path)[0]
        return owners.get(path) or owners.get(stem + ".cpp") or in_folder.get(os.path.dirname(path), set())

    problems = 0
    for path in sorted(owners):
        if not os.path.isfile(os.path.join(ROOT, path)):
            continue
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            text = f.read()
        included = INCLUDE.findall(text)
        if CORE_TARGET in owners[path]:
            for header in SYSTEM_INCLUDE.findall(text):
                if not CORE_SYSTEM_HEADER.match(header):
                    print(f'{path}: the core includes <{header}>, which is not standard C++')
                    problems += 1
        for header in included:
            # Test support (fixtures, test ways in) is shared by its sources among the tests and
            # benchmarks, not by a library: it draws no boundary.
            if header.startswith("tests/") and path.startswith(("tests/", "bench/")):
                continue
            problem = room_problem(path, header)
            if problem:
                print(problem)
                problems += 1
            wanted = owner(header)
            for target in sorted(owners[path]):
                # No owner: a folder this build does not compile (the fuzz targets, say).
                if wanted and target not in wanted and not links[target] & wanted:
                    print(f'{path}: {target} includes "{header}" of {" or ".join(sorted(wanted))}, not linked')
                    problems += 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
