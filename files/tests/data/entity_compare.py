"""Compares drawings Tarvex saved with the files they were opened from,
entity by entity and layer by layer.

usage: entity_compare.py LIST
  LIST holds one line per drawing: original <TAB> saved <TAB> scope <TAB>
  label, scope "all" (every space, layout and block) or "model" (a DWG file
  against its DXF twin: model space and blocks).

Entities are matched in file order per place (model, each layout by name,
each block by name) and kind; where the counts differ only the count is
reported. Handles are not compared: every file gives new ones. For every difference one line
"label <TAB> kind <TAB> property" is printed, once per file, kind and
property; "audit" lines when ezdxf's audit of the saved file finds errors.
The last line is "compared <TAB> n".
"""
import collections
import math
import sys

import ezdxf
import ezdxf.recover
from ezdxf.math import Vec3

SKIPPED = {"handle", "owner", "layer", "color", "true_color", "linetype", "lineweight", "paperspace"}


def read(path):
    try:
        return ezdxf.readfile(path)
    except Exception:
        doc, _ = ezdxf.recover.readfile(path)
        return doc


def defined_blocks(path):
    """The block names the file's BLOCKS section defines: ezdxf makes some of
    its own (arrow heads) that are no part of the file."""
    with open(path, "rb") as f:
        lines = [line.strip() for line in f.read().decode("latin-1").split("\n")]
    names, section, block = set(), None, False
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i], lines[i + 1]
        if code == "0":
            block = section == "BLOCKS" and value == "BLOCK"
            if value == "ENDSEC":
                section = None
        elif code == "2" and i >= 2 and lines[i - 2] == "0" and lines[i - 1] == "SECTION":
            section = value
        elif code in ("2", "3") and block:
            names.add(value.upper())
    return names


def places(doc, scope, defined):
    yield "model", doc.modelspace()
    if scope == "all":
        for layout in doc.layouts:
            if layout.name != "Model":
                yield "layout " + layout.name, layout
    for block in doc.blocks:
        name = block.name
        upper = name.upper()
        if upper.startswith("*MODEL_SPACE") or upper.startswith("*PAPER_SPACE") or upper.startswith("*D") \
                or name.startswith("$") or block.block_record.is_any_layout or upper not in defined:
            continue
        yield "block " + (upper[:2] if scope == "model" and upper.startswith("*") else upper), block


def close(a, b):
    if isinstance(a, str) or isinstance(b, str):
        return a == b
    try:
        if isinstance(a, (Vec3, tuple, list)) or isinstance(b, (Vec3, tuple, list)):
            a, b = list(a), list(b)
            return len(a) == len(b) and all(close(x, y) for x, y in zip(a, b))
        return math.isclose(float(a), float(b), rel_tol=1e-9, abs_tol=1e-6)
    except (TypeError, ValueError):
        return a == b


def default_of(e, key):
    try:
        return e.dxf.get_default(key)
    except Exception:
        return None


def geometry(e):
    values = {}
    for key, value in e.dxfattribs().items():
        # Handles are new in every file written.
        if key not in SKIPPED and not key.endswith("handle"):
            values[key] = value
    t = e.dxftype()
    if t == "LWPOLYLINE":
        values["points"] = [tuple(p) for p in e.get_points("xyseb")]
    elif t == "POLYLINE":
        values["vertices"] = [tuple(v.dxf.location) for v in e.vertices]
    elif t == "SPLINE":
        values["control points"] = [tuple(p) for p in e.control_points]
        values["fit points"] = [tuple(p) for p in e.fit_points]
    elif t in ("INSERT",):
        values["attribs"] = [(a.dxf.tag, a.dxf.text) for a in e.attribs]
    elif t == "MTEXT":
        values["text"] = e.text
    return values


def props(e, doc):
    layer = e.dxf.get("layer", "0").upper()
    return {
        "layer": layer,
        "colour": e.dxf.get("color", 256),
        "true colour": e.dxf.get("true_color", None),
        "linetype": e.dxf.get("linetype", "BYLAYER").upper(),
        "lineweight": e.dxf.get("lineweight", -1),
    }


def facts(path, scope):
    doc = read(path)
    spaces = {}
    for label, space in places(doc, scope, defined_blocks(path)):
        kinds = collections.defaultdict(list)
        for e in space:
            kinds[e.dxftype()].append(e)
        spaces[label] = kinds
    layers = {}
    if scope == "all":
        for layer in doc.layers:
            layers[layer.dxf.name.upper()] = (layer.dxf.flags & 0x7, layer.color, layer.dxf.get("true_color", None),
                                              layer.is_off(), layer.dxf.get("lineweight", -3))
    return doc, spaces, layers


def compare(original, saved, scope):
    found = set()
    try:
        doc_a, spaces_a, layers_a = facts(original, scope)
    except Exception as exc:
        return {("-", "original unreadable")}
    doc_b, spaces_b, layers_b = facts(saved, scope)
    for label in spaces_a:
        kinds_a = spaces_a[label]
        kinds_b = spaces_b.get(label, {})
        for kind, items_a in kinds_a.items():
            items_b = kinds_b.get(kind, [])
            if len(items_a) != len(items_b):
                found.add((kind, "count"))
                continue  # matched by order, the rest would not pair up
            for a, b in zip(items_a, items_b):
                pa, pb = props(a, doc_a), props(b, doc_b)
                for key in pa:
                    if pa[key] != pb[key]:
                        found.add((kind, key))
                ga, gb = geometry(a), geometry(b)
                for key in set(ga) | set(gb):
                    # A value left out means the format's default: writing it
                    # out (or leaving a default out) changes nothing.
                    va = ga[key] if key in ga else default_of(a, key)
                    vb = gb[key] if key in gb else default_of(b, key)
                    if va is None or vb is None or not close(va, vb):
                        found.add((kind, key))
    for name, values in layers_a.items():
        other = layers_b.get(name)
        if other is None:
            found.add(("LAYER", "missing"))
            continue
        for what, a, b in zip(("flags", "colour", "true colour", "off", "lineweight"), values, other):
            if a != b:
                found.add(("LAYER", what))
    errors = doc_b.audit().errors
    if errors:
        found.add(("-", "audit"))
    return found


def main(list_path):
    with open(list_path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for original, saved, scope, label in rows:
        try:
            differences = compare(original, saved, scope)
        except Exception as exc:
            differences = {("-", "saved file unreadable")}
        for kind, what in sorted(differences):
            print("%s\t%s\t%s" % (label, kind, what))
    print("compared\t%d" % len(rows))


if __name__ == "__main__":
    main(sys.argv[1])
