"""What a drawing's dictionaries hold, printed so that a saved file and the
DXF twin of the file it was read from compare line by line: pointers are
told by what they point at, reals rounded.

  dictionary_dump.py DXF entries [KIND ...]
      One line per entry of a record's extension dictionary, nested ones by
      their path: the record (an entity told by kind, layer and first point,
      a layout by its name),
      a tab, the path, a tab and what the entry holds (XRECORD data, an empty
      dictionary as {}, another object by kind). The KINDs are those the open
      named: an entry of such a kind is left out, a pointer to one is "none",
      an entity of one is not listed.
  dictionary_dump.py DXF tree
      "entry PATH KIND" for every object of the named-object dictionary's
      tree, dictionaries followed to the fourth level; "value PATH DATA" for
      scales, drawing variables and XRECORDs.
"""
import hashlib
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
db = doc.entitydb
POINTERS = set(range(320, 370)) | set(range(390, 400)) | {480, 481}
NAMED = set(sys.argv[3:])


def get(h):
    return db.get(str(h)) or db.get(str(h).upper())


def desc(e):
    d = e.dxf
    if not d.is_supported('layer'):
        return e.dxftype()
    for key in ('insert', 'start', 'center', 'location', 'defpoint', 'vtx0'):
        if d.hasattr(key):
            return '%s/%s/%s' % (e.dxftype(), d.layer, tuple(round(c, 6) for c in d.get(key)))
    return '%s/%s' % (e.dxftype(), d.layer)


def value(code, v, pointed):
    if code in POINTERS:
        e = get(v) if str(v).strip('0 ') else None
        return 'none' if e is None or e.dxftype() in NAMED else pointed(e)
    if isinstance(v, (bytes, bytearray)):
        # A thumbnail's chunks compare by size and digest.
        return 'bytes %d %s' % (len(v), hashlib.sha1(v).hexdigest()[:12])
    if isinstance(v, float):
        return round(v, 6) + 0.0
    if isinstance(v, (tuple, list)) or hasattr(v, 'x'):
        return tuple(round(c, 6) + 0.0 for c in v)
    return v


def tags(obj, pointed, items=None):
    return [(t.code, value(t.code, t.value, pointed)) for t in (obj.tags if items is None else items)]


def entries(what, path, dictionary):
    held = 0
    for name, handle in sorted(dictionary.items()):
        obj = get(handle) if isinstance(handle, str) else handle
        if obj is None or obj.dxftype() in NAMED:
            continue
        held += 1
        kind = obj.dxftype()
        if kind == 'DICTIONARY':
            if entries(what, path + name + '/', obj) == 0:
                print('%s\t%s%s\t{}' % (what, path, name))
        elif kind == 'XRECORD':
            print('%s\t%s%s\tXRECORD%s' % (what, path, name, tags(obj, desc)))
        else:
            print('%s\t%s%s\t%s' % (what, path, name, kind))
    return held


def record(what, e):
    if e.has_extension_dict and e.dxftype() not in NAMED:
        entries(what, '', e.get_extension_dict().dictionary)


def dump_entries():
    # A dimension's block is written from the dimension, not as read.
    for block in doc.blocks:
        if block.name.upper().startswith('*D'):
            continue
        for e in block:
            record('entity ' + desc(e), e)
            if e.dxftype() == 'INSERT':
                for a in e.attribs:
                    record('entity ' + desc(a), a)
    for r in doc.block_records:
        if not r.dxf.name.upper().startswith('*PAPER_SPACE'):
            record('block record ' + r.dxf.name.upper(), r)
    for layer in doc.layers:
        record('layer ' + layer.dxf.name.upper(), layer)
    for view in doc.views:
        record('view ' + view.dxf.name.upper(), view)
    record('layer table', doc.layers.head)
    for layout in doc.layouts:
        record('layout ' + layout.name.upper(), layout.dxf_layout)


def walk(path, obj, depth):
    kind = obj.dxftype()
    print('entry %s %s' % (path, kind))
    by_kind = lambda e: e.dxftype()
    if kind == 'DICTIONARYVAR':
        print('value %s %r' % (path, obj.dxf.value))
    elif kind == 'XRECORD':
        print('value %s %s' % (path, tags(obj, by_kind)))
    elif kind == 'SCALE':
        print('value %s %s' % (path, tags(obj, by_kind, [t for t in obj.xtags.subclasses[-1] if t.code != 100])))
    elif kind in ('DICTIONARY', 'ACDBDICTIONARYWDFLT') and depth < 4:
        for name, handle in obj.items():
            sub = get(handle) if isinstance(handle, str) else handle
            if sub is not None:
                walk(path + '/' + name, sub, depth + 1)


def dump_tree():
    for name, handle in doc.rootdict.items():
        top = get(handle) if isinstance(handle, str) else handle
        if top is not None:
            walk(name, top, 1)


{'entries': dump_entries, 'tree': dump_tree}[sys.argv[2]]()
