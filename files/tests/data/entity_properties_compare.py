"""Compares the properties of every entity Tarvex keeps, one by one, between
drawings and the files Tarvex saved from them.

usage: entity_properties_compare.py LIST
  LIST holds one line per drawing: original <TAB> saved <TAB> label.

Entities are paired per space (as ezdxf_entities.py maps them) and per class
in file order; a space whose count of a class differs is not paired (the
round-trip count test speaks for it) and gives one "unpaired" line. For each
pair it prints "label <TAB> space <TAB> class <TAB> property <TAB> before
<TAB> after" where the two differ: layer, colour, true colour, linetype,
lineweight, z or elevation, INSERT scales, IMAGE rotation and a user-placed
dimension text position. Originals ezdxf cannot map are passed over; a saved
file it cannot read gives "unreadable". Last comes "compared <TAB> n".
"""
import collections
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import ezdxf  # noqa: E402
import ezdxf.recover  # noqa: E402

import ezdxf_entities as mapping  # noqa: E402


def read(path):
    try:
        return ezdxf.readfile(path)
    except Exception:
        doc, _ = ezdxf.recover.readfile(path)
        return doc


def num(v):
    v = float(v)
    return "%.6f" % (0.0 if abs(v) < 5e-7 else v)


def z_of(e):
    t = e.dxftype()
    d = e.dxf
    if t in ("TEXT", "MTEXT", "INSERT"):
        return d.insert.z
    if t in ("CIRCLE", "ARC", "ELLIPSE"):
        return d.center.z
    if t == "LWPOLYLINE":
        return d.get("elevation", 0.0)
    if t == "POLYLINE" and mapping.planar(e):
        return d.get("elevation", (0, 0, 0))[2]
    return None


def properties(e):
    d = e.dxf
    t = e.dxftype()
    out = {
        "layer": d.get("layer", "0").lower(),
        "colour": d.get("color", 256),
        "true colour": "#%06X" % d.true_color if d.hasattr("true_color") else "-",
        "linetype": d.get("linetype", "BYLAYER").upper(),
        "lineweight": d.get("lineweight", -1),
    }
    if d.hasattr("true_color"):
        del out["colour"]  # written as the nearest palette index
    z = z_of(e)
    if z is not None:
        out["z"] = num(z)
    if t == "INSERT":
        out["scales"] = " ".join(num(d.get(k, 1.0)) for k in ("xscale", "yscale", "zscale"))
    if t == "IMAGE":
        # Reals are written to six decimals: a pixel vector of 0.0066 turns
        # by a thousandth of a degree.
        out["rotation"] = "%.2f" % (math.degrees(math.atan2(d.u_pixel.y, d.u_pixel.x)) % 360.0)
        out["v turn"] = "%.2f" % (math.degrees(math.atan2(d.v_pixel.y, d.v_pixel.x)) % 360.0)
    if t == "DIMENSION" and d.get("dimtype", 0) & 128:
        out["text position"] = num(d.text_midpoint.x) + " " + num(d.text_midpoint.y)
    return out


def grouped(doc, path):
    groups = collections.defaultdict(list)
    for name, kind, space, known in mapping.spaces(doc, path):
        state = {}
        for e in space:
            cls = mapping.kept(e, kind, known, state)
            if cls:
                groups[(name, cls)].append(e)
    return groups


def compare(original, saved, label):
    try:
        a = grouped(read(original), original)
    except Exception:
        return  # an original ezdxf cannot map is not compared
    b = grouped(read(saved), saved)
    for key in sorted(a):
        before, after = a[key], b.get(key, [])
        if len(before) != len(after):
            print("%s\t%s\t%s\tunpaired\t%d\t%d" % (label, key[0], key[1], len(before), len(after)))
            continue
        for x, y in zip(before, after):
            px, py = properties(x), properties(y)
            for prop in px:
                if px[prop] != py.get(prop):
                    print("%s\t%s\t%s\t%s\t%s\t%s" % (label, key[0], key[1], prop, px[prop], py.get(prop)))


def main(list_path):
    with open(list_path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for original, saved, label in rows:
        try:
            compare(original, saved, label)
        except Exception as exc:
            print("%s\t-\t-\tunreadable\t%s\t-" % (label, str(exc).replace("\t", " ")))
    print("compared\t%d" % len(rows))


if __name__ == "__main__":
    main(sys.argv[1])
