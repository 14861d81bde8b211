"""Compares drawings as read with the files Tarvex saved from them, entity by
entity, table record by table record and header variable by variable.

usage: live_round_trip_compare.py LIST
  LIST holds one line per drawing: original <TAB> saved <TAB> label <TAB>
  named, where original is the DXF the save is held against (a DWG file's
  DXF twin: then layouts are left out, as a DWG file's are not read) and
  named is what the open named as not read or not kept on save.

Entities are grouped per space and block as ezdxf_entities.py maps them and
paired in file order per class; a group whose count differs gives only its
count. Compared: layer, colour (or true colour), linetype, lineweight, the
geometry (a hatch's seed points too, an image's definition) within 1e-9 of the entity's size and the texts; handles never.
A kind the named list mentions is passed over. Tables: layers, linetypes,
text styles (the unnamed ones of shape files by their files) and dimension
styles the original's TABLES section holds.
Header: the variables the original writes (handles, dates and model extents left
out). Of a DXF original also each layout's page set-up, limits and extents;
of every original the stored model view (VPORT *Active). Objects: groups, named views and
UCSs, applications, draw order, other applications' extended data,
extension dictionaries and the named objects, as file_objects_facts.py
tells them; multileader styles' sizes, visual styles and materials by name.

Per file and difference one line: "label <TAB> what <TAB> example", what
being "KIND property" for entities, "BLOCK base point" or "BLOCK missing",
"TABLE property" for table records, "BLOCK_RECORD missing" or "BLOCK_RECORD
units" (scaling, explodability) for a block record with or without its
block, "header $NAME", "LAYOUT property",
"VPORT *Active property", "CATEGORY lost" for objects;
the last line is "compared <TAB> n".
"""
import collections
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import ezdxf  # noqa: E402
from ezdxf.math import Vec3  # noqa: E402

import ezdxf_entities as mapping  # noqa: E402
import file_objects_facts  # noqa: E402
from ezdxf.lldxf.encoding import decode_dxf_unicode  # noqa: E402

RELATIVE = 1e-9


def flat(value):
    """Numbers of a value, nested lists and vectors flattened."""
    if isinstance(value, (int, float)):
        return [float(value)]
    if isinstance(value, (Vec3, tuple, list)):
        out = []
        for v in value:
            numbers = flat(v)
            if numbers is None:
                return None
            out += numbers
        return out
    return None


def same(a, b, size):
    if isinstance(a, str) and isinstance(b, str):
        # A character the saved code page lacks is written as its \\U+ escape.
        return decode_dxf_unicode(a) == decode_dxf_unicode(b)
    if isinstance(a, str) or isinstance(b, str) or a is None or b is None:
        return a == b
    fa, fb = flat(a), flat(b)
    if fa is None or fb is None:
        return a == b
    if len(fa) != len(fb):
        return False
    return all(abs(x - y) <= RELATIVE * max(size, abs(x), abs(y), 1.0) for x, y in zip(fa, fb))


def angle(a):
    a = float(a) % 360.0
    return 0.0 if abs(a - 360.0) < 1e-9 else a


def block_name(name):
    """Anonymous blocks get new numbers on a save; a DWG names them alike."""
    upper = name.upper()
    return upper[:2] if upper.startswith("*") else upper


def frame(e):
    """A POLYLINE's own vertices; some writers put the frame's first one
    before the fitted vertices and the rest after them."""
    return [v for v in e.vertices if not v.dxf.get("flags", 0) & 8]


def fitted(e):
    return [v for v in e.vertices if v.dxf.get("flags", 0) & 8]


def geometry(e, cls):
    d = e.dxf
    t = e.dxftype()
    g = {}
    if cls == "mmLine":
        g["points"] = [d.start, d.end]
    elif cls == "mmPointObj":
        g["points"] = [d.location]
    elif cls in ("mmCircle", "mmArc"):
        g["centre"], g["radius"] = d.center, d.radius
        if cls == "mmArc":
            g["angles"] = [angle(d.start_angle), angle(d.end_angle)]
    elif cls == "mmEllipse":
        g["centre"], g["axis"], g["ratio"] = d.center, d.major_axis, d.ratio
        g["params"] = [d.get("start_param", 0.0), d.get("end_param", math.tau)]
    elif cls == "mmSpline":
        g["degree"] = d.get("degree", 3)
        g["control points"] = [tuple(p) for p in e.control_points]
        g["fit points"] = [tuple(p) for p in e.fit_points]
        g["knots"] = list(e.knots)
        g["weights"] = [w for w in e.weights if w != 1.0]
    elif cls == "mmText":
        g["insert"] = d.insert
        if d.get("halign", 0) or d.get("valign", 0):
            g["insert"] = d.get("align_point", d.insert)
        g["height"], g["rotation"] = d.get("height", 1.0), angle(d.get("rotation", 0.0))
        g["width"], g["oblique"] = d.get("width", 1.0), angle(d.get("oblique", 0.0))
        g["alignment"] = "%d %d" % (d.get("halign", 0), d.get("valign", 0))
        g["mirror"] = str(d.get("text_generation_flag", 0))
        g["style"] = d.get("style", "STANDARD").upper()
        g["text"] = d.get("text", "")
    elif cls == "mmMText":
        g["insert"], g["height"] = d.insert, d.get("char_height", 1.0)
        g["rotation"] = angle(e.get_rotation())
        g["attachment"] = str(d.get("attachment_point", 1))
        g["width"] = d.get("width", 0.0)
        g["text"] = e.text
    elif cls == "mmBlockRef":
        g["name"] = block_name(d.name)
        g["insert"], g["rotation"] = d.insert, angle(d.get("rotation", 0.0))
        g["scales"] = [d.get("xscale", 1.0), d.get("yscale", 1.0), d.get("zscale", 1.0)]
        g["attributes"] = sorted("%s=%s" % (a.dxf.tag, a.dxf.text) for a in e.attribs)
        columns, rows = d.get("column_count", 1), d.get("row_count", 1)
        g["array"] = [columns, rows]
        if columns > 1 or rows > 1:
            g["array"] += [d.get("column_spacing", 0.0), d.get("row_spacing", 0.0)]
    elif cls == "mmPolyline":
        if t == "LWPOLYLINE":
            points = [(x, y, b) for x, y, b in e.get_points("xyb")]
            g["widths"] = [(s, w) for s, w in e.get_points("se")]
            g["elevation"] = d.get("elevation", 0.0)
            g["closed"] = "%s" % e.closed
        else:
            points = [(v.dxf.location.x, v.dxf.location.y, v.dxf.get("bulge", 0.0)) for v in frame(e)]
            if fitted(e):
                g["fitted"] = [v.dxf.location for v in fitted(e)]
            g["closed"] = "%s" % e.is_closed
        g["points"] = points
    elif cls == "mm3DPolyline":
        g["points"] = [v.dxf.location for v in frame(e)]
        g["fitted"] = [v.dxf.location for v in fitted(e)]
        g["closed"] = "%s" % e.is_closed
    elif cls == "mmPolyMesh":
        if t in ("3DFACE", "SOLID", "TRACE"):
            g["points"] = [d.get("vtx%d" % i, Vec3()) for i in range(4)]
        else:
            g["points"] = [v.dxf.location for v in e.vertices]
    elif cls == "mmViewport":
        g["centre"], g["size"] = d.center, [d.width, d.height]
        g["view"] = [d.get("view_center_point", Vec3()), d.get("view_height", 1.0)]
        g["direction"] = [d.get("view_direction_vector", Vec3(0, 0, 1)), d.get("view_target_point", Vec3()),
                          angle(d.get("view_twist_angle", 0.0))]
        g["ucs"] = [d.get("ucs_origin", Vec3()), d.get("ucs_x_axis", Vec3(1, 0, 0)),
                    d.get("ucs_y_axis", Vec3(0, 1, 0))]
    elif cls == "GLTexture":
        g["insert"], g["u"], g["v"] = d.insert, d.u_pixel, d.v_pixel
        g["pixels"] = d.image_size
        # What its IMAGEDEF says of the picture.
        definition = e.image_def
        if definition is not None:
            g["definition file"] = definition.dxf.get("filename", "")
            g["definition size"] = definition.dxf.get("image_size", Vec3())
            g["definition pixel size"] = definition.dxf.get("pixel_size", Vec3())
            g["definition units"] = definition.dxf.get("resolution_units", 0)
            g["definition loaded"] = definition.dxf.get("loaded", 1)
    elif cls == "mmDimension":
        g["type"] = str(d.get("dimtype", 0) & 15)
        g["points"] = [d.get(k, Vec3()) for k in ("defpoint", "defpoint2", "defpoint3", "defpoint4", "defpoint5")]
        g["text"] = d.get("text", "")
        g["style"] = d.get("dimstyle", "STANDARD").upper()
        # Where the kept block is inserted: elsewhere, it is drawn off its place.
        g["block insertion"] = d.get("insert", Vec3())
        if d.get("dimtype", 0) & 128:
            g["text position"] = d.get("text_midpoint", Vec3())
    if cls in ("mmLine", "mmCircle", "mmArc", "mmText", "mmPointObj"):
        g["thickness"] = d.get("thickness", 0.0)
    if cls == "mmHatch":
        g["pattern"] = d.get("pattern_name", "").upper()
        g["solid"] = str(d.get("solid_fill", 0))
        g["paths"] = [path_size(p) for p in e.paths]
        g["pattern scale"] = [d.get("pattern_scale", 1.0), angle(d.get("pattern_angle", 0.0))]
        g["seeds"] = [tuple(p) for p in e.seeds]
    return g


def path_size(path):
    """A boundary path's vertex or edge count."""
    if hasattr(path, "vertices"):
        return len(path.vertices)
    return len(path.edges)


def size_of(g):
    numbers = [abs(v) for value in g.values() for v in (flat(value) or [])]
    return max(numbers) if numbers else 1.0


def props(e):
    d = e.dxf
    p = {
        "layer": decode_dxf_unicode(d.get("layer", "0")).upper(),
        "linetype": d.get("linetype", "BYLAYER").upper(),
        "lineweight": d.get("lineweight", -1),
    }
    if d.hasattr("true_color"):
        p["true colour"] = "#%06X" % d.true_color
    else:
        p["colour"] = d.get("color", 256)
    return p


def grouped(doc, path, scope):
    """Entities per (place, class), and the base point of each named block
    (anonymous ones by their letter, so in a list)."""
    groups = collections.defaultdict(list)
    bases = collections.defaultdict(list)
    for name, kind, space, known in mapping.spaces(doc, path):
        if scope == "model" and kind in ("paper", "layout"):
            continue
        label = ("block " + block_name(name[6:])) if kind == "block" else name
        if kind == "block":
            bases[label].append(space.block.dxf.get("base_point", Vec3()))
        state = {}
        for e in space:
            cls = mapping.kept(e, kind, known, state)
            if cls:
                groups[(label, cls)].append(e)
    return groups, bases


def block_differences(a, b, found):
    for label in sorted(a):
        if label not in b or len(a[label]) != len(b[label]):
            found.add("BLOCK", "missing", label[6:])
            continue
        for x, y in zip(a[label], b[label]):
            if not same(x, y, max(size_of({"a": x}), size_of({"b": y}))):
                found.add("BLOCK", "base point", "%s: %s -> %s" % (label[6:], x, y))


def entity_differences(a, b, found):
    for key in sorted(a):
        before, after = a[key], b.get(key, [])
        kinds = sorted({e.dxftype() for e in before})
        if len(before) != len(after):
            found.add("/".join(kinds), "count", "%s: %d -> %d" % (key[0], len(before), len(after)))
            continue
        for x, y in zip(before, after):
            kind = x.dxftype()
            px, py = props(x), props(y)
            for p in px:
                if px[p] != py.get(p):
                    found.add(kind, p, "%s: %s -> %s" % (key[0], px[p], py.get(p)))
            gx, gy = geometry(x, key[1]), geometry(y, key[1])
            size = max(size_of(gx), size_of(gy))
            for p in gx:
                if not same(gx[p], gy.get(p), size):
                    found.add(kind, p, "%s: %s -> %s" % (key[0], short(gx[p]), short(gy.get(p))))


def short(value):
    text = str(value)
    return text if len(text) <= 120 else text[:117] + "..."


def pattern(lt):
    tags = getattr(lt, "pattern_tags", None)
    if tags is None or not hasattr(tags, "tags"):
        return []
    return [float(t.value) for t in tags.tags if t.code == 49]


def record_names(path, record, encoding):
    """Group 2 of every record of that name in the TABLES section."""
    names = []
    with open(path, "r", encoding=encoding, errors="replace", newline=None) as f:
        lines = [line.strip() for line in f]
    inside, current = False, None
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i], lines[i + 1]
        if code == "0":
            current = value if inside else None
            if value == "ENDSEC":
                inside = False
        elif code == "2" and lines[i - 1] == "SECTION":
            inside = value == "TABLES"
        elif code == "2" and current == record:
            names.append(value)
            current = None
    return names


def table_facts(doc, path):
    binary = open(path, "rb").read(22) == b"AutoCAD Binary DXF\r\n\x1a"

    def names(table, record):
        # ezdxf adds records of its own to a file that lacks them.
        if binary:
            return {e.dxf.name.upper() for e in table}
        return {decode_dxf_unicode(n).upper() for n in record_names(path, record, doc.encoding)}

    out = {}
    wanted = names(doc.layers, "LAYER")
    for layer in doc.layers:
        name = decode_dxf_unicode(layer.dxf.name).upper()
        if name in wanted:
            out[("LAYER", name)] = {
                "colour": abs(layer.dxf.get("color", 7)) or 7, "off": str(layer.is_off()),
                "frozen": str(layer.is_frozen()), "locked": str(layer.is_locked()),
                "linetype": layer.dxf.get("linetype", "CONTINUOUS").upper(),
                "lineweight": layer.dxf.get("lineweight", -3), "true colour": layer.dxf.get("true_color", None),
                "plot": layer.dxf.get("plot", 1)}
    wanted = names(doc.linetypes, "LTYPE")
    for lt in doc.linetypes:
        name = lt.dxf.name.upper()
        if name in wanted and name not in ("BYLAYER", "BYBLOCK"):
            out[("LTYPE", name)] = {"pattern": pattern(lt)}
    wanted = names(doc.styles, "STYLE")
    def style_values(st):
        return {"font": st.dxf.get("font", "").lower(), "bigfont": st.dxf.get("bigfont", "").lower(),
                "height": st.dxf.get("height", 0.0), "width": st.dxf.get("width", 1.0),
                "oblique": angle(st.dxf.get("oblique", 0.0)), "flags": st.dxf.get("flags", 0) & 7,
                "generation": st.dxf.get("generation_flags", 0), "last height": st.dxf.get("last_height", 2.5)}
    for st in doc.styles:
        name = st.dxf.name.upper()
        if name in wanted and name:
            out[("STYLE", name)] = style_values(st)
    # The table keeps one unnamed entry: the shape files' entries are told
    # by their files, path and all.
    for st in doc.entitydb.values():
        if st.dxftype() == "STYLE" and not st.dxf.name and st.dxf.get("flags", 0) & 1:
            out.setdefault(("STYLE", "shape file " + st.dxf.get("font", "").lower()), style_values(st))
    wanted = names(doc.dimstyles, "DIMSTYLE")
    for ds in doc.dimstyles:
        name = ds.dxf.name.upper()
        if name in wanted:
            values = {}
            for key, value in ds.dxfattribs().items():
                if key in ("handle", "owner", "name", "flags") or key.endswith("handle"):
                    continue
                values[key] = value.upper() if isinstance(value, str) else value
            out[("DIMSTYLE", name)] = values
    return out


def default_of(entry, key):
    try:
        return entry.dxf.get_default(key)
    except Exception:
        return None


def table_differences(a, b, doc_b, found):
    for key in sorted(a):
        if key not in b:
            found.add(key[0], "missing", key[1])
            continue
        va, vb = a[key], b[key]
        for p in sorted(set(va) | set(vb)):
            x, y = va.get(p), vb.get(p)
            if key[0] == "DIMSTYLE":
                # A variable the original leaves out has no value of its own
                # to keep; one the save leaves out is the format's default.
                if x is None:
                    continue
                if y is None:
                    y = default_of(doc_b.dimstyles.get(key[1]), p)
            if not same(x, y, 1.0):
                found.add(key[0], p, "%s: %s -> %s" % (key[1], short(x), short(y)))


SKIPPED_HEADER = {"$ACADVER", "$ACADMAINTVER", "$HANDSEED", "$EXTMIN", "$EXTMAX", "$TDCREATE",
                  "$TDUCREATE", "$TDUPDATE", "$TDUUPDATE", "$TDINDWG", "$TDUSRTIMER", "$LASTSAVEDBY",
                  "$FINGERPRINTGUID", "$VERSIONGUID", "$REQUIREDVERSIONS", "$SAVEIMAGES",
                  # handles, new in every file
                  "$CMATERIAL", "$DRAGVS", "$INTERFEREOBJVS", "$INTERFEREVPVS"}


def header_names(path):
    """The variables the file's HEADER section writes."""
    names = []
    try:
        with open(path, "r", encoding="utf-8", errors="replace", newline=None) as f:
            lines = [line.strip() for line in f]
    except Exception:
        return names
    inside = False
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i], lines[i + 1]
        if code == "2" and value == "HEADER":
            inside = True
        elif code == "0" and value == "ENDSEC" and inside:
            break
        elif code == "9" and inside:
            names.append(value)
    return names


def header_differences(doc_a, doc_b, path, found):
    written = header_names(path)
    for name in written:
        if name in SKIPPED_HEADER or name not in doc_a.header:
            continue
        if name == "$DWGCODEPAGE" and found.mentions(name):
            continue  # the open said the save writes another
        x = doc_a.header.get(name)
        y = doc_b.header.get(name) if name in doc_b.header else None
        if name == "$DIMSTYLE" and not doc_a.dimstyles.has_entry(str(x)):
            continue  # a name its table lacks cannot be kept
        if isinstance(x, str) and isinstance(y, str):
            x, y = x.upper(), y.upper()
        fx, fy = flat(x), flat(y)
        if fx is not None and fy is not None and len(fx) == 2 and len(fy) == 3 and fy[2] == 0.0:
            y = fy[:2]  # an older file's 2D point, written with its z
        if not same(x, y, 1.0):
            found.add("header", name, "%s -> %s" % (short(x), short(y)))


class Found:
    """Differences per kind and property, with the first example of each."""

    def __init__(self, named):
        # "2 ACAD_TABLE, 13 LINE invisibility; 1 MTEXT in columns (...)";
        # only the count goes: a kind may start with a digit (3DSOLID).
        self.named = [item.strip().partition(" ")[2].upper() for item in named.replace(";", ",").split(",")]
        self.raw = named.upper()
        self.items = collections.OrderedDict()

    def names(self, kind):
        """A kind not read, or read otherwise ("in columns", "(damaged)");
        a property named (transparency, ...) is none this compares."""
        kind = kind.upper()
        return any(item == kind or item.startswith(kind + " IN ") or item.startswith(kind + " (")
                   for item in self.named)

    def mentions(self, text):
        return text.upper() in self.raw

    def add(self, kind, what, example):
        if any(self.names(k) for k in kind.split("/")):
            return  # the open said so
        key = "%s %s" % (kind, what)
        if key not in self.items:
            self.items[key] = [0, example]
        self.items[key][0] += 1

    def add_fact(self, category, kinds, example):
        """A fact of the original the save lost; extended data of a record
        kind may be named as "DIMSTYLE extended data"."""
        if any(self.names(k) for k in kinds):
            return
        if category == "XDATA" and any(k.upper() + " EXTENDED DATA" in self.named for k in kinds):
            return
        self.add(category, "lost", example)


PAGE_SETUP = ("page_setup_name", "plot_configuration_file", "paper_size", "left_margin", "bottom_margin",
              "right_margin", "top_margin", "paper_width", "paper_height", "scale_numerator",
              "scale_denominator", "plot_paper_units", "plot_rotation", "plot_layout_flags", "limmin", "limmax",
              "extmin", "extmax", "shade_plot_mode", "shade_plot_res_level", "shade_plot_custom_dpi")


def attribute(namespace, key):
    """A value of the entity, None where it has none (or ezdxf knows none)."""
    try:
        return namespace.get(key)
    except Exception:
        return None


def layout_differences(doc_a, doc_b, found):
    """Each layout's page set-up, limits and extents, by name."""
    for layout in doc_a.layouts:
        name = layout.name
        try:
            other = doc_b.layouts.get(name)
        except Exception:
            found.add("LAYOUT", "missing", name)
            continue
        a, b = layout.dxf_layout.dxf, other.dxf_layout.dxf
        for key in PAGE_SETUP:
            x, y = attribute(a, key), attribute(b, key)
            if x is None:
                continue
            if not same(x, y, 1.0):
                found.add("LAYOUT", key, "%s: %s -> %s" % (name, short(x), short(y)))


def stored_view_differences(doc_a, doc_b, original, found, from_dwg):
    """The model view a file stores for other programs: VPORT *Active, when
    the original's own tables hold one."""
    binary = open(original, "rb").read(22) == b"AutoCAD Binary DXF\r\n\x1a"
    if not binary and "*ACTIVE" not in {n.upper() for n in record_names(original, "VPORT", doc_a.encoding)}:
        return

    def active(doc):
        views = doc.viewports.get("*Active")
        return views[0].dxf if views else None
    a, b = active(doc_a), active(doc_b)
    if a is None:
        return
    if b is None:
        found.add("VPORT", "missing", "*Active")
        return
    for key, fallback in (("center", (0.0, 0.0)), ("height", 1.0), ("aspect_ratio", 1.0), ("direction", Vec3(0, 0, 1)),
                          ("target", Vec3(0, 0, 0)), ("view_twist", 0.0), ("grid_spacing", (0.0, 0.0)),
                          ("snap_spacing", (0.0, 0.0)), ("snap_base", (0.0, 0.0)), ("grid_on", 0),
                          ("ucs_icon", 0)):
        x, y = a.get(key, fallback), b.get(key, fallback)
        # A DWG's view against its twin's, which the twin's writer gives
        # with six decimals.
        size = max(size_of({"x": x}), size_of({"y": y}))
        if not same(x, y, size * (1000.0 if from_dwg else 1.0)):
            found.add("VPORT", "*Active " + key, "%s -> %s" % (short(x), short(y)))


MLEADER_STYLE_SIZES = ("arrow_head_size", "char_height", "landing_gap_size", "dogleg_length", "scale",
                       "break_gap_size", "align_space")


def named_styles(doc, dictionary):
    """The styles of a root dictionary's entry, by upper-case name (a
    character the code page lacks decoded from its \\U+ escape)."""
    try:
        styles = doc.rootdict.get(dictionary)
        return {decode_dxf_unicode(str(name)).upper(): style
                for name, style in styles.items()} if styles is not None else {}
    except Exception:
        return {}


def style_differences(doc_a, doc_b, found):
    """Multileader styles' sizes; visual styles and materials by name."""
    for dictionary, kind in (("ACAD_VISUALSTYLE", "VISUALSTYLE"), ("ACAD_MATERIAL", "MATERIAL")):
        b = named_styles(doc_b, dictionary)
        for name, style in named_styles(doc_a, dictionary).items():
            if style is not None and style.dxftype() == kind and name not in b:
                found.add(kind, "missing", name)
    b = named_styles(doc_b, "ACAD_MLEADERSTYLE")
    for name, style in named_styles(doc_a, "ACAD_MLEADERSTYLE").items():
        if style is None or style.dxftype() != "MLEADERSTYLE":
            continue
        other = b.get(name)
        if other is None or other.dxftype() != "MLEADERSTYLE":
            found.add("MLEADERSTYLE", "missing", name)
            continue
        for key in MLEADER_STYLE_SIZES:
            x, y = style.dxf.get(key), other.dxf.get(key)
            if x is not None and not same(x, y, 1.0):
                found.add("MLEADERSTYLE", key, "%s: %s -> %s" % (name, short(x), short(y)))


def block_record_differences(doc_a, doc_b, original, found):
    """Every named block record of the file's table, whether or not a block
    or reference uses it, with its insert units and scaling flags. ezdxf
    adds arrowhead blocks to an R13 or R14 file (handles above the file's
    seed) and records to an R12 file, which has no table: not the file's."""
    wanted = {decode_dxf_unicode(n).upper() for n in record_names(original, "BLOCK_RECORD", doc_a.encoding)}

    def records(doc, names=None):
        return {decode_dxf_unicode(r.dxf.name).upper(): r for r in doc.block_records
                if not r.dxf.name.startswith("*")
                and (names is None or decode_dxf_unicode(r.dxf.name).upper() in names)}
    a, b = records(doc_a, wanted), records(doc_b)
    for name in sorted(a):
        if name not in b:
            found.add("BLOCK_RECORD", "missing", name)
            continue
        for key, what, default in (("units", "units", 0), ("explode", "explodability", 1), ("scale", "scaling", 0)):
            x, y = a[name].dxf.get(key, default), b[name].dxf.get(key, default)
            if x != y:
                found.add("BLOCK_RECORD", what, "%s: %s -> %s" % (name, x, y))


def object_differences(doc_a, doc_b, scope, found):
    """What the original holds beyond its entities and the save lacks."""
    for category, fact, kinds in file_objects_facts.lost(doc_a, doc_b, scope):
        found.add_fact(category, kinds, short(fact.replace("\t", " ")))


def compare(original, saved, scope, named):
    found = Found(named)
    try:
        doc_a = file_objects_facts.read(original)
        mapping.spaces(doc_a, original)
    except Exception:
        return {"original unreadable": [1, "ezdxf"]}  # nothing to hold the save against
    doc_b = file_objects_facts.read(saved)
    entities_a, bases_a = grouped(doc_a, original, scope)
    entities_b, bases_b = grouped(doc_b, saved, scope)
    entity_differences(entities_a, entities_b, found)
    block_differences(bases_a, bases_b, found)
    table_differences(table_facts(doc_a, original), table_facts(doc_b, saved), doc_b, found)
    header_differences(doc_a, doc_b, original, found)
    object_differences(doc_a, doc_b, scope, found)
    style_differences(doc_a, doc_b, found)
    if scope == "all":
        block_record_differences(doc_a, doc_b, original, found)
        layout_differences(doc_a, doc_b, found)
    stored_view_differences(doc_a, doc_b, original, found, scope == "model")
    return found.items


def main(list_path):
    with open(list_path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for row in rows:
        original, saved, label = row[:3]
        named = row[3] if len(row) > 3 else ""
        scope = "model" if label.lower().endswith(".dwg") else "all"
        try:
            items = compare(original, saved, scope, named)
        except Exception as exc:
            items = {"unreadable": [1, str(exc).replace("\t", " ")]}
        for what, (n, example) in items.items():
            print("%s\t%s\t%dx %s" % (label, what, n, example))
    print("compared\t%d" % len(rows))


if __name__ == "__main__":
    main(sys.argv[1])
