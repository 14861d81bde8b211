"""Holds each saved drawing against the DXF it was read from: every block of
the original's BLOCKS section (the spaces' left out), used or not, and every
shape file of its STYLE table's unnamed shape entries must be in the save,
and ezdxf must load the save strictly and audit it clean.

usage: unused_records_kept.py LIST
  LIST holds one line per drawing: original <TAB> saved <TAB> label.

Prints "label <TAB> what <TAB> names" per loss, then "checked <TAB> n".
"""
import sys

import ezdxf


def pairs(path):
    data = open(path, "rb").read()
    if data.startswith(b"AutoCAD Binary"):
        return []
    lines = data.decode("latin-1").replace("\r\n", "\n").replace("\r", "\n").split("\n")
    return [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def facts(path):
    """Block names and shape files (lower case) the file defines."""
    blocks, shapes = set(), set()
    section, record, fields = None, None, {}

    def finish():
        if record == "BLOCK" and section == "BLOCKS":
            name = fields.get("2", "").upper()
            if name and not name.startswith(("*MODEL_SPACE", "*PAPER_SPACE", "$")):
                blocks.add(name)
        if record == "STYLE" and section == "TABLES" and not fields.get("2", "").strip():
            try:
                flags = int(fields.get("70", "0"))
            except ValueError:
                flags = 0
            if flags & 1 and fields.get("3", "").strip():
                shapes.add(fields["3"].strip().lower())

    for code, value in pairs(path):
        if code == "0":
            finish()
            record, fields = value.strip(), {}
        elif record == "SECTION" and code == "2":
            section = value.strip()
        elif code not in fields:
            fields[code] = value
    finish()
    return blocks, shapes


def main(list_path):
    rows = [line.rstrip("\n").split("\t") for line in open(list_path, encoding="utf-8") if line.strip()]
    for original, saved, label in rows:
        a, b = facts(original), facts(saved)
        for what, x, y in (("blocks lost", a[0], b[0]), ("shape files lost", a[1], b[1])):
            if x - y:
                print("%s\t%s\t%s" % (label, what, sorted(x - y)))
        try:
            errors = len(ezdxf.readfile(saved).audit().errors)
        except Exception as exc:
            errors = "unreadable: %s" % exc
        if errors:
            print("%s\taudit\t%s" % (label, errors))
    print("checked\t%d" % len(rows))


if __name__ == "__main__":
    main(sys.argv[1])
