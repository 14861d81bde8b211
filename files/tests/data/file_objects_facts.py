"""What a DXF file holds beyond its entities, told without handles, so that
a drawing as read and the file Tarvex saved from it compare alike.

facts(doc, scope) gives (category, fact, kinds) triples:
  GROUP        name, description, selectability and members
  VIEW, UCS    a named view's or UCS's name and placement
  APPID        an application's name
  DRAW ORDER   a layout's or block's entities in drawing order
  XDATA        extended data of an entity, layer or table entry (ACAD's
               too, where the save does not write it from the drawing)
  DICTIONARY   an extension dictionary's whole content, on its record
  OBJECT       an entry of the named-object dictionary and of the
               dictionaries it lists, by its path of names, with what a
               record that is no dictionary holds (an XRECORD's tags, a
               drawing variable's value, a scale's name and units)
Run as a program with ORIGINAL SAVED, it prints a line per fact of the
original the saved file lacks ("CATEGORY <TAB> record"), then "done".

Entities are told by kind, layer and first point; a pointer by what it
points at. kinds are the record kinds a fact speaks of: a fact one of whose
kinds the open named is left to that naming. scope "model" keeps, of the
entities, model space only (a DWG file's layouts are not read).
"""
import collections
import sys

import ezdxf
import ezdxf.recover
from ezdxf.lldxf.encoding import decode_dxf_unicode

# A drawing as ezdxf reads it, through its recovery where the plain read refuses it.
def read(path):
    try:
        return ezdxf.readfile(path)
    except Exception:
        doc, _ = ezdxf.recover.readfile(path)
        return doc


POINTERS = set(range(320, 370)) | set(range(390, 400)) | {480, 481, 1005}
TABLES = ("layers", "linetypes", "styles", "dimstyles", "appids", "ucs", "views", "viewports", "block_records")


def name_of(text):
    """A name as compared: "\\U+0410" escapes read, case folded."""
    return decode_dxf_unicode(text).upper()


def rounded(v):
    if isinstance(v, float):
        return round(v, 6)
    if isinstance(v, (tuple, list)) or hasattr(v, "x"):
        return tuple(round(float(c), 6) for c in v)
    return v


def desc(e):
    d = e.dxf
    if not d.is_supported("layer"):
        name = d.get("name") if d.is_supported("name") else None
        return e.dxftype() + (" " + name_of(name) if name else "")
    for key in ("insert", "start", "center", "location", "defpoint", "vtx0"):
        if d.hasattr(key):
            return "%s/%s/%s" % (e.dxftype(), d.layer, rounded(d.get(key)))
    if e.dxftype() == "LWPOLYLINE" and len(e):
        return "%s/%s/%s" % (e.dxftype(), d.layer, rounded(e.get_points("xy")[0]))
    return "%s/%s" % (e.dxftype(), d.layer)


class Teller:
    """Tells records and pointers of one document, noting the kinds met."""

    def __init__(self, doc):
        self.db = doc.entitydb

    def get(self, handle):
        handle = str(handle)
        return self.db.get(handle) or self.db.get(handle.upper())

    def value(self, code, v, kinds):
        # A pointer to nothing is written as a null one.
        if code in POINTERS:
            e = self.get(v) if str(v).strip("0 ") else None
            if e is None:
                return "null"
            kinds.add(e.dxftype())
            return desc(e)
        return rounded(v)

    def dump(self, obj, kinds, depth=0):
        if isinstance(obj, str):
            obj = self.get(obj)
        if obj is None:
            return "missing"
        kind = obj.dxftype()
        kinds.add(kind)
        if kind in ("DICTIONARY", "ACDBDICTIONARYWDFLT") and depth < 8:
            # An empty dictionary holds nothing to lose.
            entries = ((k.upper(), self.dump(v, kinds, depth + 1)) for k, v in obj.items())
            return "{" + ", ".join("%s: %s" % e for e in sorted(entries) if e[1] != "{}") + "}"
        if kind == "XRECORD":
            return "XRECORD" + str([(t.code, self.value(t.code, t.value, kinds)) for t in obj.tags])
        return kind

    def content(self, obj, kinds):
        """What a named object holds, after a tab; "" for a dictionary, whose
        entries are facts of their own."""
        kind = obj.dxftype()
        if kind in ("DICTIONARY", "ACDBDICTIONARYWDFLT"):
            return ""
        if kind == "XRECORD":
            return "\t" + self.dump(obj, kinds)
        if kind == "DICTIONARYVAR":  # a number or a name, whose case is none of its value
            return "\t%s %r" % (kind, name_of(obj.dxf.get("value", "")))
        if kind == "SCALE":
            tags = dict((t.code, t.value) for t in obj.xtags.get_subclass("AcDbScale"))
            return "\t%s %r %s:%s" % (kind, tags.get(300, ""), rounded(float(tags.get(140, 1.0))),
                                      rounded(float(tags.get(141, 1.0))))
        return ""

    def dictionary(self, e, kinds):
        """An extension dictionary's content, "" when none or empty."""
        if not e.has_extension_dict:
            return ""
        text = self.dump(e.get_extension_dict().dictionary, kinds)
        return "" if text == "{}" else text


# Records whose ACAD data the save writes from what the drawing made of it
# (a dimension's style overrides, a viewport's view, a text style's font).
ACAD_MADE_ANEW = {"DIMENSION", "VIEWPORT", "STYLE"}


def xdata_lines(e, teller, kinds, acad=True):
    if not e.xdata:
        return []
    acad = acad and e.dxftype() not in ACAD_MADE_ANEW
    return ["%s %s" % (app.upper(), [(t.code, teller.value(t.code, t.value, kinds)) for t in e.xdata.get(app)])
            for app in sorted(e.xdata.data) if acad or app.upper() != "ACAD"]


def places(doc, scope):
    """(label, layout or block) of every entity space the scope compares."""
    for block in doc.blocks:
        name = block.name.upper()
        if scope == "model" and name != "*MODEL_SPACE":
            continue
        if name.startswith("*PAPER_SPACE") and block.block_record.dxf.hasattr("layout"):
            layout = doc.entitydb.get(block.block_record.dxf.layout)
            if layout is not None:
                name = "layout " + layout.dxf.name
        yield name, block


def entity_facts(doc, scope, teller, out):
    for label, block in places(doc, scope):
        for e in block:
            records = [e] + (list(e.attribs) if e.dxftype() == "INSERT" else [])
            for r in records:
                kinds = {r.dxftype()}
                text = teller.dictionary(r, kinds)
                if text:
                    out.append(("DICTIONARY", "%s %s\t%s" % (label, desc(r), text), kinds))
                kinds = {r.dxftype()}
                for line in xdata_lines(r, teller, kinds, scope == "all"):
                    out.append(("XDATA", "%s %s\t%s" % (label, desc(r), line), kinds))


def table_facts(doc, teller, out, scope):
    for attr in TABLES:
        table = getattr(doc, attr)
        head = getattr(table, "head", None)
        if head is not None:
            kinds = {"TABLE"}
            text = teller.dictionary(head, kinds)
            if text:
                out.append(("DICTIONARY", "table %s\t%s" % (attr, text), kinds))
        for entry in table:
            kind = entry.dxftype()
            name = entry.dxf.get("name", "")
            if kind == "BLOCK_RECORD" and name.upper().startswith("*PAPER_SPACE"):
                layout = doc.entitydb.get(entry.dxf.get("layout", "0"))
                name = "of layout " + layout.dxf.name if layout is not None else name
            label = "%s %s" % (kind, name_of(name))
            kinds = {kind}
            text = teller.dictionary(entry, kinds)
            if text:
                out.append(("DICTIONARY", "%s\t%s" % (label, text), kinds))
            kinds = {kind}
            for line in xdata_lines(entry, teller, kinds, scope == "all"):
                out.append(("XDATA", "%s\t%s" % (label, line), kinds))


def object_facts(doc, teller, out, scope):
    for name, group in doc.groups:
        members = sorted(desc(e) for e in group)
        out.append(("GROUP", "%s %r %s\t%s" % (name, group.dxf.get("description", ""), group.dxf.get("selectable", 1),
                                               members), {e.dxftype() for e in group}))
    for view in doc.views:
        d = view.dxf
        out.append(("VIEW", "%s %s %s %s" % (d.name, rounded(d.get("center", (0, 0))), rounded(d.get("height", 0.0)),
                                             rounded(d.get("width", 0.0))), {"VIEW"}))
    for ucs in doc.ucs:
        d = ucs.dxf
        out.append(("UCS", "%s %s %s %s" % (d.name, rounded(d.get("origin", (0, 0, 0))),
                                            rounded(d.get("xaxis", (1, 0, 0))), rounded(d.get("yaxis", (0, 1, 0)))),
                    {"UCS"}))
    for app in doc.appids:
        out.append(("APPID", app.dxf.name.upper(), {"APPID"}))
    for label, block in places(doc, "all"):
        record = block.block_record
        if record.has_extension_dict and "ACAD_SORTENTS" in record.get_extension_dict():
            from ezdxf import reorder
            ordered = list(reorder.ascending(block, block.get_redraw_order()))
            out.append(("DRAW ORDER", "%s\t%s" % (label, " | ".join(desc(e) for e in ordered)),
                        {e.dxftype() for e in ordered}))
    for layout in doc.layouts:
        record = layout.dxf_layout
        kinds = {"LAYOUT"}
        text = teller.dictionary(record, kinds)
        if text:
            out.append(("DICTIONARY", "LAYOUT %s\t%s" % (name_of(layout.name), text), kinds))
        kinds = {"LAYOUT"}
        for line in xdata_lines(record, teller, kinds, scope == "all"):
            out.append(("XDATA", "LAYOUT %s\t%s" % (name_of(layout.name), line), kinds))
    root = doc.rootdict
    # Entries pointing at nothing are no object to keep. An entry is told by
    # its name and, unless a dictionary, by its content: a save's own object
    # of that name and content stands for the file's. A scale is told by its
    # content alone, its entry's name being any free one.
    for key, value in root.items():
        top = teller.get(value) if isinstance(value, str) else value
        if top is None:
            continue
        kinds = {top.dxftype()}
        out.append(("OBJECT", name_of(key) + teller.content(top, kinds), kinds))
        if top.dxftype() in ("DICTIONARY", "ACDBDICTIONARYWDFLT"):
            for sub, entry in top.items():
                obj = teller.get(entry) if isinstance(entry, str) else entry
                if obj is None:
                    continue
                kinds = {obj.dxftype()}
                label = "%s/%s" % (name_of(key), "(scale)" if obj.dxftype() == "SCALE" else name_of(sub))
                out.append(("OBJECT", label + teller.content(obj, kinds), kinds))


def facts(doc, scope):
    teller = Teller(doc)
    out = []
    entity_facts(doc, scope, teller, out)
    table_facts(doc, teller, out, scope)
    object_facts(doc, teller, out, scope)
    return out


def lost(doc_a, doc_b, scope="all"):
    """The facts of drawing a that drawing b lacks, in a's order; what b
    adds (a save's own template) is no loss."""
    kept = collections.Counter((c, f) for c, f, _ in facts(doc_b, scope))
    out = []
    for category, fact, kinds in facts(doc_a, scope):
        if kept[(category, fact)] > 0:
            kept[(category, fact)] -= 1
        else:
            out.append((category, fact, kinds))
    return out


if __name__ == "__main__":
    # file_objects_facts.py ORIGINAL SAVED: a line per fact lost, then "done".
    for category, fact, _ in lost(ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])):
        print("%s\t%s" % (category, fact.split("\t")[0]))
    print("done")
