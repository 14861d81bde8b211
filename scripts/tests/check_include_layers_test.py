#!/usr/bin/env python3
"""The include-layer check on small trees: each row is one include and
whether the check must call it upward."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from check_include_layers import upward_includes  # noqa: E402

HEADERS = {
    "geometry/point.h": "",
    "model/entities/line.h": "",
    "files/dxf_open.h": "",
    "render/render_state.h": "",
    "view/my_view.h": "",
    "app/ribbon/ribbon.h": "",
    "properties/property_grid.h": "",
    "extension/extension_host.h": "",
    "tests/support/headless_gl.h": "",
}

# (including file, included name, upward?)
CASES = [
    ("model/entities/line.cpp", "point.h", False),
    ("model/drawing/block.cpp", "line.h", False),
    ("model/entities/arc.cpp", "my_view.h", True),
    ("files/dxf_sections.cpp", "render_state.h", True),     # a neighbour on the same layer
    ("render/grid.cpp", "dxf_open.h", True),
    ("view/pick.cpp", "dxf_open.h", False),
    ("view/input/mouse_click.cpp", "ribbon/ribbon.h", True),  # a path still names the header
    ("lisp/lisp_host.cpp", "ribbon.h", False),
    ("extension/api_layers.cpp", "property_grid.h", True),
    ("properties/palette_edits.cpp", "extension_host.h", True),
    ("model/tests/line_test.cpp", "headless_gl.h", False),
    ("view/bench/scene.cpp", "headless_gl.h", False),
    ("model/entities/circle.cpp", "headless_gl.h", True),   # test helpers stay out of the program
    ("geometry/point.cpp", "qstring.h", False),             # not a header of the tree
]


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as out:
        out.write(text)


def main():
    failures = 0
    for source, included, upward in CASES:
        with tempfile.TemporaryDirectory() as root:
            for path, text in HEADERS.items():
                write(root, path, text)
            write(root, source, f'#include <vector>\n#include "{included}"\n')
            faults = upward_includes(root)
            if bool(faults) != upward or (faults and not faults[0].startswith(f"{source}:2:")):
                failures += 1
                print(f"FAIL {source} including {included}: expected {'a fault' if upward else 'none'}, got {faults}")
    print(f"{len(CASES) - failures} of {len(CASES)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
