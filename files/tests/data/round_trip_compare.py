"""Compares drawings Tarvex saved with the files they were opened from.

usage: round_trip_compare.py LIST
  LIST holds one line per drawing: original <TAB> saved <TAB> scope <TAB>
  label (the file opened, named in the output), where
  scope is "all" (a DXF: every space, layout and block) or "model" (a DWG
  compared with its DXF twin: model space and blocks; layouts are not read
  from DWG files).

For every drawing it prints one line per difference, "original <TAB> what",
and "original <TAB> audit: ..." when ezdxf's audit of the saved file finds
errors. Anonymous blocks of a DWG file are unnumbered there: in the "model"
scope they are compared by their letter. Entity counts are compared per space and per block through the
mapping of ezdxf_entities.py (the kinds Tarvex holds); then the properties
that the model holds: ByBlock and true colours, closed polylines, off
layers, layout names, dimension texts and header variables ($MEASUREMENT
only for DXF files: a DWG file keeps it elsewhere).
"""
import collections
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


def palette_colour(true_color):
    """A true colour that a palette entry gives exactly."""
    from ezdxf.colors import aci2rgb
    rgb = ((true_color >> 16) & 255, (true_color >> 8) & 255, true_color & 255)
    return tuple(aci2rgb(mapping.nearest_index(rgb))) == rgb


def facts(path, scope):
    doc = read(path)
    counts = collections.Counter()
    props = collections.Counter()
    for name, kind, space, known in mapping.spaces(doc, path):
        if scope == "model" and kind in ("paper", "layout"):
            continue
        label = name if kind == "block" else ("model" if kind == "model" else "layouts")
        if scope == "model" and kind == "block" and name.startswith("block *"):
            label = name[:8]
        state = {}
        for e in space:
            cls = mapping.kept(e, kind, known, state)
            if not cls:
                continue
            counts[(label, cls)] += 1
            if e.dxf.hasattr("true_color") and not palette_colour(e.dxf.true_color):
                props[(label, "true colour")] += 1
            elif e.dxf.get("color", 256) == 0:
                props[(label, "ByBlock")] += 1
            t = e.dxftype()
            if (t == "LWPOLYLINE" and e.closed) or (t == "POLYLINE" and mapping.planar(e) and e.is_closed):
                props[(label, "closed polyline")] += 1
            if t == "DIMENSION" and e.dxf.get("text", "") not in ("", "<>"):
                props[(label, "dimension text " + e.dxf.text)] += 1
    if scope == "all":
        props[("layers", "off")] = sum(1 for layer in doc.layers if layer.is_off())
        for layout in doc.layouts:
            if layout.name != "Model":
                props[("layouts", "name " + layout.name)] = 1
    header = doc.header
    with open(path, "rb") as f:
        raw = f.read()
    kept = ("$INSUNITS", "$MEASUREMENT", "$LTSCALE", "$PDMODE", "$CLAYER", "$DIMSTYLE") if scope == "all" else \
        ("$INSUNITS", "$LTSCALE", "$PDMODE", "$CLAYER", "$DIMSTYLE")
    for var in kept:
        # ezdxf fills in variables a file lacks: only those written count.
        if var.encode() in raw:
            value = header.get(var)
            if var in ("$CLAYER", "$DIMSTYLE"):
                table = doc.layers if var == "$CLAYER" else doc.dimstyles
                if not table.has_entry(str(value)):
                    continue  # a name its table lacks cannot be kept
                value = str(value).upper()  # names match ignoring case
            props[("header", var + " " + str(value))] = 1
    return counts, props


def audit(path):
    doc = read(path)
    auditor = doc.audit()
    return [str(error.message) for error in auditor.errors]


def compare(original, saved, scope):
    out = []
    try:
        counts_a, props_a = facts(original, scope)
    except Exception as exc:  # an original ezdxf cannot read is not compared
        return ["original unreadable: %s" % exc]
    counts_b, props_b = facts(saved, scope)
    for key in sorted(set(counts_a) | set(counts_b)):
        if counts_a[key] != counts_b[key]:
            out.append("count %s %s: %d -> %d" % (key[0], key[1], counts_a[key], counts_b[key]))
    for key in sorted(set(props_a) | set(props_b)):
        if key[0] in ("header", "layouts") and key not in props_a:
            continue  # the template's own variables and layouts
        if props_a[key] != props_b[key]:
            out.append("%s %s: %s -> %s" % (key[0], key[1], props_a[key], props_b[key]))
    errors = audit(saved)
    if errors:
        out.append("audit: " + "; ".join(errors[:3]))
    return out


def main(list_path):
    with open(list_path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for original, saved, scope, label in rows:
        try:
            differences = compare(original, saved, scope)
        except Exception as exc:
            differences = ["saved file unreadable: %s" % exc]
        for difference in differences:
            print("%s\t%s" % (label, difference))
    print("compared\t%d" % len(rows))


if __name__ == "__main__":
    main(sys.argv[1])
