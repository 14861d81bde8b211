"""Dimension style overrides of DIMENSION records, through ezdxf's override API.

usage: dimension_overrides.py make OUT    writes the override fixture
       dimension_overrides.py list DXF    prints one line per dimension
       dimension_overrides.py compare LIST
  LIST holds one line per drawing: original <TAB> saved <TAB> label.

"list" prints, for every DIMENSION of model space, paper space and the blocks
that are no dimension blocks: its kind, definition point and sorted overrides.
"compare" prints "label <TAB> before <TAB> after" for each dimension whose
line differs between a drawing and its save, "overrides <TAB> label <TAB> n"
with the number of dimensions that have overrides, and last "compared <TAB> n".
"""
import math
import sys

import ezdxf
from ezdxf.entities.dimstyleoverride import DimStyleOverride


def make(out):
    doc = ezdxf.new("R2000")
    doc.dimstyles.new("Two", dxfattribs={"dimdec": 2, "dimzin": 0, "dimdsep": 46, "dimtxt": 2.5, "dimasz": 2.5,
                                         "dimgap": 0.625, "dimexe": 1.25, "dimexo": 0.625})
    msp = doc.modelspace()
    rows = [
        (math.pi, {}),
        (math.pi, {"dimdec": 4, "dimpost": "<> mm"}),
        (100.0, {"dimscale": 10.0}),
        (15.5, {"dimlunit": 4, "dimdec": 4, "dimfrac": 2}),
        (10.0, {"dimtol": 1, "dimtp": 0.1, "dimtm": 0.1, "dimtdec": 2, "dimblk1": "ARCHTICK"}),
    ]
    for n, (length, overrides) in enumerate(rows):
        y = 50.0 * n
        dim = msp.add_linear_dim(base=(length / 2, y + 10), p1=(0, y), p2=(length, y), dimstyle="Two",
                                 override=overrides)
        dim.render()
    base = (30 * math.cos(math.radians(15)), 250 + 30 * math.sin(math.radians(15)))
    dim = msp.add_angular_dim_3p(base=base, center=(0, 250), p1=(20, 250),
                                 p2=(20 * math.cos(math.radians(30.5)), 250 + 20 * math.sin(math.radians(30.5))),
                                 dimstyle="Two", override={"dimaunit": 1, "dimadec": 2})
    dim.render()
    doc.saveas(out)


def lines(path):
    doc = ezdxf.readfile(path)
    spaces = [doc.modelspace(), *doc.layouts_and_blocks()]
    seen = set()
    result = []
    for space in spaces:
        name = space.name if hasattr(space, "name") else ""
        if name.upper().startswith("*D"):
            continue
        for dim in space.query("DIMENSION"):
            if id(dim) in seen:
                continue
            seen.add(id(dim))
            attribs = DimStyleOverride(dim).dimstyle_attribs
            point = dim.dxf.defpoint
            values = ", ".join("%s=%r" % (key, attribs[key]) for key in sorted(attribs))
            result.append("%d %.6f %.6f {%s}" % (dim.dimtype, point.x, point.y, values))
    return sorted(result)


def compare(list_path):
    compared = 0
    with open(list_path, encoding="utf-8") as listing:
        for line in listing:
            original, saved, label = line.rstrip("\n").split("\t")
            before = lines(original)
            after = lines(saved)
            for a, b in zip(before, after):
                if a != b:
                    print("\t".join([label, a, b]))
            if len(before) != len(after):
                print("\t".join([label, "%d dimensions" % len(before), "%d dimensions" % len(after)]))
            print("\t".join(["overrides", label, str(sum(1 for x in before if not x.endswith("{}")))]))
            compared += 1
    print("compared\t%d" % compared)


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    elif sys.argv[1] == "list":
        print("\n".join(lines(sys.argv[2])))
    else:
        compare(sys.argv[2])
