"""Holds what the question before a save names against the saved file: each
named record must really be missing from it.

usage: save_question_check.py LIST
  LIST holds one line per drawing: original <TAB> saved <TAB> label <TAB>
  named, named being what the open listed as not kept on save
  ("2 DICTIONARYVAR, 1 XRECORD (other owner)").

An item names a record kind, or a header variable ("$DWGCODEPAGE dos932
(saved as ANSI_1250)"). A kind is missing when the saved file lacks a fact
of the original that speaks of it (file_objects_facts.py), has fewer
records of it, or (block records, image definitions) lacks one of its
names. A kind ezdxf does not load (REPEAT) is counted in the files' text. An entity changed on the way ("MTEXT in columns ...") is a change,
not a loss, and is passed over.

Per item the saved file still holds one line: "label <TAB> item"; the last
line is "checked <TAB> n".
"""
import collections
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import file_objects_facts  # noqa: E402


def items(named):
    """(count, text) of each item of the list."""
    out = []
    for item in named.split(", "):
        count, _, text = item.strip().partition(" ")
        if text:
            out.append((int(count), text))
    return out


def kind_of(text):
    return text.split(" ")[0].upper()


def counts(doc):
    return collections.Counter(e.dxftype() for e in doc.entitydb.values())


def names(doc, kind):
    if kind == "BLOCK_RECORD":
        return {r.dxf.name.upper() for r in doc.block_records}
    return {os.path.basename(e.dxf.get("filename", "")).upper() for e in doc.entitydb.values()
            if e.dxftype() == kind}


def text_counts(path):
    """Records by name as the file's text holds them; empty for a binary
    file."""
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"AutoCAD Binary DXF"):
        return collections.Counter()
    lines = [line.strip() for line in data.decode("latin-1").split("\n")]
    return collections.Counter(lines[i + 1].upper() for i in range(0, len(lines) - 1, 2) if lines[i] == "0")


def missing(doc_a, doc_b, lost, text, original, saved):
    kind = kind_of(text)
    if kind.startswith("$"):
        was = text.split(" ")[1] if " " in text else ""
        return str(doc_b.header.get(kind, "")).upper() != was.upper()
    if any(kind in kinds for _, _, kinds in lost):
        return True
    if kind in ("BLOCK_RECORD", "IMAGEDEF"):
        return bool(names(doc_a, kind) - names(doc_b, kind))
    if counts(doc_a)[kind] == 0:
        return text_counts(original)[kind] > text_counts(saved)[kind]
    return counts(doc_a)[kind] > counts(doc_b)[kind]


def main(list_path):
    with open(list_path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for original, saved, label, named in (row + [""] * (4 - len(row)) for row in rows):
        named_items = [(n, t) for n, t in items(named) if " in " not in t]
        if not named_items:
            continue
        doc_a, doc_b = file_objects_facts.read(original), file_objects_facts.read(saved)
        lost = file_objects_facts.lost(doc_a, doc_b)
        for n, text in named_items:
            if not missing(doc_a, doc_b, lost, text, original, saved):
                print("%s\t%d %s" % (label, n, text))
    print("checked\t%d" % len(rows))


if __name__ == "__main__":
    main(sys.argv[1])
