"""Compares the dimension styles of drawings with those of the files Tarvex
saved from them.

usage: dimstyle_compare.py LIST
  LIST holds one line per drawing: original <TAB> saved <TAB> label.

For every DIMSTYLE entry of an original, each variable either file gives
(as ezdxf reads it: arrow blocks, linetypes and the text style by name,
ignoring case) must read the same from the style of that name in the saved
file, but for one the original leaves out and the save writes at the value
the original implied: the format's default for its units. It prints "label <TAB> style <TAB>
variable <TAB> before <TAB> after" for each that does not, "missing" as the
variable for a style the saved file lacks, then "styles <TAB> label <TAB> n"
for each drawing and last "compared <TAB> n".
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from entity_properties_compare import read  # noqa: E402

NOT_VARIABLES = {"handle", "owner", "name", "flags"}
# What a DIMSTYLE entry means by a variable it leaves out in an inch
# drawing.
FORMAT_DEFAULTS = {
    "dimpost": "", "dimapost": "", "dimblk": "", "dimblk1": "", "dimblk2": "", "dimldrblk": "",
    "dimscale": 1.0, "dimasz": 0.18, "dimexo": 0.0625, "dimdli": 0.38, "dimexe": 0.18, "dimrnd": 0.0,
    "dimdle": 0.0, "dimtp": 0.0, "dimtm": 0.0, "dimtxt": 0.18, "dimcen": 0.09, "dimtsz": 0.0,
    "dimaltf": 25.4, "dimlfac": 1.0, "dimtvp": 0.0, "dimtfac": 1.0, "dimgap": 0.09, "dimaltrnd": 0.0,
    "dimtol": 0, "dimlim": 0, "dimtih": 1, "dimtoh": 1, "dimse1": 0, "dimse2": 0, "dimtad": 0, "dimzin": 0,
    "dimazin": 0, "dimalt": 0, "dimaltd": 2, "dimtofl": 0, "dimsah": 0, "dimtix": 0, "dimsoxd": 0,
    "dimclrd": 0, "dimclre": 0, "dimclrt": 0, "dimadec": 0, "dimdec": 4, "dimtdec": 4, "dimaltu": 2,
    "dimalttd": 2, "dimaunit": 0, "dimfrac": 0, "dimlunit": 2, "dimdsep": 46, "dimtmove": 0, "dimjust": 0,
    "dimsd1": 0, "dimsd2": 0, "dimtolj": 1, "dimtzin": 0, "dimaltz": 0, "dimalttz": 0, "dimupt": 0,
    "dimatfit": 3, "dimtxsty": "Standard", "dimlwd": -2, "dimlwe": -2,
}
# The sizes that differ in a metric drawing: $MEASUREMENT 1, or without it
# $INSUNITS of a metric length unit.
METRIC_SIZES = {"dimasz": 2.5, "dimexo": 0.625, "dimexe": 1.25, "dimtxt": 2.5, "dimcen": 2.5, "dimgap": 0.625}
METRIC_UNITS = {4, 5, 6, 7, 12, 13, 14, 15, 16, 17}


def defaults(doc):
    measurement = doc.header.get("$MEASUREMENT")
    if measurement is not None:
        metric = measurement == 1
    else:
        metric = doc.header.get("$INSUNITS") in METRIC_UNITS
    return dict(FORMAT_DEFAULTS, **METRIC_SIZES) if metric else FORMAT_DEFAULTS


# Names of table entries, which compare ignoring case.
NAMES = {"dimtxsty", "dimblk", "dimblk1", "dimblk2", "dimldrblk", "dimltype", "dimltex1", "dimltex2"}


def same(name, value, again):
    if name in NAMES and isinstance(value, str) and isinstance(again, str):
        return value.upper() == again.upper()
    return value == again


def styles(doc):
    return {style.dxf.name.upper(): style for style in doc.dimstyles}


def main(list_path):
    compared = 0
    with open(list_path, encoding="utf-8") as listing:
        for line in listing:
            original, saved, label = line.rstrip("\n").split("\t")
            original_doc = read(original)
            implied = defaults(original_doc)
            before = styles(original_doc)
            after = styles(read(saved))
            for key, style in before.items():
                other = after.get(key)
                if other is None:
                    print("\t".join([label, style.dxf.name, "missing", "", ""]))
                    continue
                given = style.dxfattribs()
                written = other.dxfattribs()
                for name in sorted(set(given) | set(written)):
                    if name in NOT_VARIABLES:
                        continue
                    value = given.get(name)
                    again = written.get(name)
                    if same(name, value, again):
                        continue
                    if value is None and name in implied and same(name, implied[name], again):
                        continue
                    print("\t".join([label, style.dxf.name, name, repr(value), repr(again)]))
            print("\t".join(["styles", label, str(len(before))]))
            compared += 1
    print("compared\t%d" % compared)


if __name__ == "__main__":
    main(sys.argv[1])
