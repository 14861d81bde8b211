#!/usr/bin/env python3
"""Fails when a source includes a header of a folder above its own.

The folders form layers, lowest first; a folder may include its own headers
and those of the layers below it, never those of a layer above or of a
neighbour on its own layer. Headers are included by bare name, so each name
is looked up among the headers of every folder.

    check_include_layers.py [ROOT]     checks the tree at ROOT (default: the repository)
"""
import os
import re
import sys

LAYERS = [
    ["geometry"],
    ["model"],
    ["files", "render"],
    ["view"],
    ["edit"],
    ["command"],
    ["app"],
    ["properties", "extension"],
    ["lisp"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
# The shared test helpers sit outside the layers; tests and benchmarks of any
# folder may use them.
TEST_SUPPORT = "tests"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def is_test_or_bench(path):
    parts = path.split(os.sep)
    return "tests" in parts[1:] or "bench" in parts[1:]


def sources(root, folder):
    for directory, _, names in os.walk(os.path.join(root, folder)):
        for name in names:
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(directory, name), root)


def header_owners(root):
    owners = {}
    for folder in list(RANK) + [TEST_SUPPORT]:
        for path in sources(root, folder):
            if path.endswith(".h"):
                owners.setdefault(os.path.basename(path), set()).add(folder)
    return owners


def upward_includes(root):
    owners = header_owners(root)
    faults = []
    for folder in RANK:
        for path in sources(root, folder):
            in_tests = is_test_or_bench(path)
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                text = source.read()
            for match in INCLUDE.finditer(text):
                found = owners.get(os.path.basename(match.group(1)), set())
                if folder in found or not found:
                    continue  # its own header, or a generated or system one
                allowed = [o for o in found if (o == TEST_SUPPORT and in_tests)
                           or (o in RANK and RANK[o] < RANK[folder])]
                if not allowed:
                    line = text.count("\n", 0, match.start()) + 1
                    faults.append(f"{path}:{line}: {folder} includes \"{match.group(1)}\" of {', '.join(sorted(found))}")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = upward_includes(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) reach a layer above: "
              + " < ".join(", ".join(folders) for folders in LAYERS))
        return 1
    print("Every include stays within its layer or below.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
