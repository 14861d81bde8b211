"""Compares the dimension styles of drawings with those of the files Tarvex
saved from them.

usage: dimstyle_compare.py LIST
  LIST holds one line per drawing: original <TAB> saved <TAB> label.

For every DIMSTYLE entry of an original, each variable it gives (as ezdxf
reads it: arrow blocks, linetypes and the text style by name, ignoring
case) must read the same from
the style of that name in the saved file. It prints "label <TAB> style <TAB>
variable <TAB> before <TAB> after" for each that does not, "missing" as the
variable for a style the saved file lacks, then "styles <TAB> label <TAB> n"
for each drawing and last "compared <TAB> n".
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from entity_properties_compare import read  # noqa: E402

NOT_VARIABLES = {"handle", "owner", "name"}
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
            before = styles(read(original))
            after = styles(read(saved))
            for key, style in before.items():
                other = after.get(key)
                if other is None:
                    print("\t".join([label, style.dxf.name, "missing", "", ""]))
                    continue
                for name, value in style.dxfattribs().items():
                    if name in NOT_VARIABLES:
                        continue
                    again = other.dxf.get(name)
                    if not same(name, value, again):
                        print("\t".join([label, style.dxf.name, name, repr(value), repr(again)]))
            print("\t".join(["styles", label, str(len(before))]))
            compared += 1
    print("compared\t%d" % compared)


if __name__ == "__main__":
    main(sys.argv[1])
