"""Compares the true colours (group 420) of drawings with those of the files
Tarvex saved from them.

usage: true_colour_compare.py LIST
  LIST holds one line per drawing: original <TAB> saved <TAB> label.

For each drawing it prints "label <TAB> place <TAB> colour <TAB> before
<TAB> after" where the count of that true colour differs: a place is a LAYER
entry ("layer" and its name) or a space with the class Tarvex builds (as
ezdxf_entities.py maps them; viewports all count, the sheet's own too).
Entities are counted, not paired, so a record Tarvex drops or adds elsewhere
does not hide a colour lost here. A saved file ezdxf cannot read gives
"unreadable". Last comes "compared <TAB> n".
"""
import collections
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import ezdxf_entities as mapping  # noqa: E402
from entity_properties_compare import read  # noqa: E402


def colour(e):
    return "#%06X" % e.dxf.true_color if e.dxf.hasattr("true_color") else None


def true_colours(path):
    doc = read(path)
    counts = collections.Counter()
    for layer in doc.layers:
        c = colour(layer)
        if c:
            counts[("layer " + layer.dxf.name.lower(), c)] += 1
    for name, kind, space, known in mapping.spaces(doc, path):
        state = {}
        for e in space:
            cls = mapping.kept(e, kind, known, state) or ("mmViewport" if e.dxftype() == "VIEWPORT" else None)
            c = colour(e)
            if cls and c:
                counts[(name + " " + cls, c)] += 1
    return counts


def main(list_path):
    with open(list_path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for original, saved, label in rows:
        try:
            before = true_colours(original)
        except Exception:
            continue  # an original ezdxf cannot map is not compared
        try:
            after = true_colours(saved)
        except Exception as exc:
            print("%s\t-\t-\tunreadable\t%s" % (label, str(exc).replace("\t", " ")))
            continue
        for key in sorted(set(before) | set(after)):
            if before[key] != after[key]:
                print("%s\t%s\t%s\t%d\t%d" % (label, key[0], key[1], before[key], after[key]))
    print("compared\t%d" % len(rows))


if __name__ == "__main__":
    main(sys.argv[1])
