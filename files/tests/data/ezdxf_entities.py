"""Writes DXF files with ezdxf and describes DXF files as Tarvex maps them.

usage:
  ezdxf_entities.py write FILE    a drawing with every entity kind Tarvex reads,
                                  in model space, on a layout and in blocks, and
                                  three more layouts (one empty) whose tab order
                                  is not their file order
  ezdxf_entities.py describe FILE one line per entity Tarvex builds:
                                  space <TAB> class <TAB> layer <TAB> colour <TAB> values
  ezdxf_entities.py counts FILE   mapped entity counts: space <TAB> class <TAB> count

The mapping is Tarvex's: LWPOLYLINE and a 2D POLYLINE become 2D polylines,
a 3DFACE, SOLID or TRACE a polyface of one face (its corners in world
coordinates), polyface and mesh
POLYLINEs meshes, any other
POLYLINE a 3D polyline; the sheet's
own viewport (id 1, or the first with id 0 in another layout's block) and
viewports outside a sheet, references to blocks that are not read and
dimensions of unknown kinds are dropped; the spaces' blocks, dimension blocks
("*D...", unless an INSERT names one itself or no DIMENSION names it) and names beginning with "$" are
not read. A layer the table lacks
is made under the entity's name; a true colour gives the nearest palette
index (compared here as the colour itself). The active layout is "paper"; the other layouts follow as "layout 1",
"layout 2" ... in tab order (ties in the file order of their blocks).
"""
import re
import collections
import math
import sys

import ezdxf
from ezdxf.math import Vec3

DEGREES = 57.29577951308232
KINDS = {
    "LINE": "mmLine", "POINT": "mmPointObj", "CIRCLE": "mmCircle", "ARC": "mmArc", "ELLIPSE": "mmEllipse",
    "SPLINE": "mmSpline", "TEXT": "mmText", "MTEXT": "mmMText", "INSERT": "mmBlockRef",
    "POLYLINE": "mm3DPolyline", "LWPOLYLINE": "mmPolyline", "3DFACE": "mmPolyMesh", "VIEWPORT": "mmViewport",
    "SOLID": "mmPolyMesh", "TRACE": "mmPolyMesh",
    "IMAGE": "GLTexture", "DIMENSION": "mmDimension", "HATCH": "mmHatch",
}


def num(v, digits=4):
    v = float(v)
    if abs(v) < 0.5 * 10 ** -digits:
        v = 0.0
    return "%.*f" % (digits, v)


def nums(*values, digits=4):
    return " ".join(num(v, digits) for v in values)


def write(path):
    doc = ezdxf.new("R2000")
    doc.layers.add("Walls", color=1)
    doc.layers.add("Notes", color=3)
    image_def = doc.add_image_def(filename="picture.png", size_in_pixel=(640, 480))
    # Made before the blocks, so its block comes first in the file.
    second = doc.layouts.new("Second")
    doc.layouts.new("Empty")

    door = doc.blocks.new("Door", base_point=(1, 1))
    door.add_line((1, 1), (2, 1), dxfattribs={"layer": "Walls"})
    door.add_arc((1, 1), 1, 0, 90, dxfattribs={"color": 4})

    def fill(space, layer, dx):
        a = {"layer": layer}
        space.add_line((1 + dx, 2, 3), (4 + dx, 5, 6), dxfattribs={"layer": layer, "color": 5})
        space.add_point((7 + dx, 8, 9), dxfattribs=a)
        space.add_circle((1 + dx, 1), 2.5, dxfattribs=a)
        space.add_arc((2 + dx, 3), 4, 10, 100, dxfattribs=a)
        space.add_ellipse((5 + dx, 5), major_axis=(3, 4), ratio=0.5, start_param=0.5, end_param=2.0, dxfattribs=a)
        space.add_open_spline([(dx, 0), (1 + dx, 2), (2 + dx, 0), (3 + dx, 2), (4 + dx, 0)], degree=3,
                              knots=[0, 0, 0, 0, 1, 2, 2, 2, 2], dxfattribs=a)
        space.add_spline([(dx, 0), (3 + dx, 4), (6 + dx, 0), (9 + dx, 4)], degree=3, dxfattribs=a)
        space.add_text("Hello", dxfattribs={"layer": layer, "insert": (3 + dx, 4), "height": 2.5, "rotation": 30})
        space.add_mtext("{\\fArial|b1;Bold}\\PSecond",
                        dxfattribs={"layer": layer, "insert": (5 + dx, 6), "char_height": 1.5, "rotation": 45,
                                    "attachment_point": 7})
        space.add_solid([(dx, 0), (1 + dx, 0), (dx, 1), (1 + dx, 1)], dxfattribs=a)
        space.add_3dface([(dx, 0, 0), (1 + dx, 0, 0), (1 + dx, 1, 0), (1 + dx, 1, 0)], dxfattribs=a)
        space.add_polyline3d([(dx, 0, 1), (4 + dx, 0, 2), (4 + dx, 3, 2), (dx, 3, 1)], close=True, dxfattribs=a)
        space.add_polyline2d([(dx, 0), (4 + dx, 0), (4 + dx, 3)], dxfattribs=a)
        space.add_lwpolyline([(dx, 0, 0, 0, 0.5), (4 + dx, 0), (4 + dx, 3), (dx, 3)], format="xyseb", close=True,
                             dxfattribs=a)
        space.add_lwpolyline([(dx, 10), (4 + dx, 10)], dxfattribs={"layer": layer, "color": 2})
        space.add_blockref("Door", (10 + dx, 20), dxfattribs={"layer": layer, "xscale": 2, "yscale": 3,
                                                               "rotation": 90})
        space.add_blockref("Nowhere", (0, 0), dxfattribs=a)
        solid = space.add_hatch(color=3, dxfattribs=a)
        solid.paths.add_polyline_path([(dx, 0), (4 + dx, 0), (4 + dx, 4)], is_closed=True)
        pattern = space.add_hatch(color=1, dxfattribs=a)
        pattern.set_pattern_fill("ANSI31", scale=2, angle=15)
        edges = pattern.paths.add_edge_path()
        edges.add_line((dx, 0), (10 + dx, 0))
        edges.add_arc((10 + dx, 5), 5, -90, 90)
        edges.add_line((10 + dx, 10), (dx, 10))
        edges.add_line((dx, 10), (dx, 0))
        space.add_linear_dim(base=(5 + dx, 5), p1=(dx, 0), p2=(10 + dx, 0), dxfattribs=a).render()
        space.add_aligned_dim(p1=(dx, 0), p2=(10 + dx, 10), distance=2, dxfattribs=a).render()
        space.add_radius_dim(center=(dx, 0), radius=5, angle=30, dxfattribs=a).render()
        space.add_diameter_dim(center=(dx, 0), radius=5, angle=60, dxfattribs=a).render()
        space.add_image(image_def, insert=(1 + dx, 2), size_in_units=(6.4, 4.8), dxfattribs=a)

    fill(doc.modelspace(), "Walls", 0)
    fill(doc.blocks.new("Kit"), "Notes", 100)

    paper = doc.layouts.active_layout()
    paper.add_viewport(center=(100, 50), size=(80, 40), view_center_point=(7, 8), view_height=20)
    paper.add_viewport(center=(200, 50), size=(60, 60), view_center_point=(1, 2), view_height=30,
                       dxfattribs={"layer": "Notes"})
    paper.add_line((0, 0), (297, 210), dxfattribs={"layer": "Notes"})
    paper.add_text("Sheet", dxfattribs={"insert": (10, 10), "height": 5})
    paper.add_lwpolyline([(0, 0), (297, 0), (297, 210), (0, 210)], close=True)

    second.add_viewport(center=(50, 60), size=(40, 30), view_center_point=(3, 4), view_height=15)
    second.add_blockref("Door", (5, 6), dxfattribs={"xscale": 2, "yscale": 2})
    second.add_circle((10, 20), 3, dxfattribs={"layer": "Walls"})
    third = doc.layouts.new("Third")
    third.add_line((1, 2), (3, 4), dxfattribs={"layer": "Notes"})
    third.add_text("Third sheet", dxfattribs={"insert": (5, 5), "height": 3.5})
    # Tabs: Layout1, Third, Empty, Second.
    third.dxf.taborder = 2
    doc.layouts.get("Empty").dxf.taborder = 3
    second.dxf.taborder = 4
    doc.saveas(path)


def record_names(path, section_name, record):
    """Group 2 (or 3) of every record of that name in the section, in file order."""
    names = []
    with open(path, "r", encoding="utf-8", errors="replace", newline=None) as f:
        lines = [line.rstrip("\r\n") for line in f]
    section = None
    i = 0
    while i + 1 < len(lines):
        code, value = lines[i].strip(), lines[i + 1]
        i += 2
        if code == "0" and value == "SECTION" and i + 1 < len(lines):
            section = lines[i + 1].strip()
            i += 2
        elif code == "0" and value == record and section == section_name:
            name = ""
            while i + 1 < len(lines) and lines[i].strip() != "0":
                if lines[i].strip() in ("2", "3"):
                    name = lines[i + 1]
                i += 2
            names.append(name)
    return names


def block_order(path):
    """Names of the BLOCK records of the BLOCKS section, in file order."""
    return record_names(path, "BLOCKS", "BLOCK")


class Layers:
    """An entity's layer as Tarvex resolves it: the first layer of the file's
    table with that name ignoring case, else the current layer (the first of
    the table, or "0" when the file has none)."""

    def __init__(self, path):
        self.names = record_names(path, "TABLES", "LAYER")
        self.by_key = {}
        for n in self.names:
            self.by_key.setdefault(n.lower(), n)

    def resolve(self, name):
        return self.by_key.setdefault((name or "0").lower(), name or "0")


def rebuilt(name):
    low = name.lower()
    return (not name or name[0] == "$" or low.startswith("*model_space") or low.startswith("*paper_space")
            or low.startswith("*d"))


def read_blocks(names):
    return [n for n in names if not rebuilt(n)]


def nearest_index(rgb):
    from ezdxf.colors import aci2rgb
    best, best_distance = 1, None
    for i in range(1, 256):
        c = aci2rgb(i)
        distance = (c[0] - rgb[0]) ** 2 + (c[1] - rgb[1]) ** 2 + (c[2] - rgb[2]) ** 2
        if best_distance is None or distance < best_distance:
            best, best_distance = i, distance
    return best


def planar(e):
    return e.dxftype() == "POLYLINE" and (e.dxf.get("flags", 0) & (8 | 16 | 64)) == 0


def mesh(e):
    return e.dxftype() == "POLYLINE" and (e.dxf.get("flags", 0) & (16 | 64)) != 0


def kept(e, space_kind, known, state=None):
    """The class Tarvex builds for the entity, or None when it builds nothing."""
    t = e.dxftype()
    cls = KINDS.get(t)
    if cls is None:
        return None
    if planar(e):
        cls = "mmPolyline"
    elif mesh(e):
        cls = "mmPolyMesh"
    if t == "VIEWPORT":
        vid = e.dxf.get("id", 0)
        if space_kind == "model":
            return None
        sheet = vid == 1 or (space_kind == "block" and vid < 2)
        if not sheet and space_kind == "layout" and vid == 0 and state is not None and not state.get("sheet"):
            sheet = True
        if sheet:
            if state is not None:
                state["sheet"] = True
            return None
    elif t == "INSERT":
        if e.dxf.name.lower() not in known:
            return None
    elif t == "DIMENSION":
        if (e.dxf.get("dimtype", 0) & 31) > 6:
            return None
    return cls


def inserted_dimension_blocks(doc, order, active):
    """Dimension blocks that an INSERT names itself: Tarvex defines them when
    that INSERT is read, so after the other blocks (those named in blocks
    first, then in model space and paper space)."""
    named = []
    def note(entities):
        for e in entities:
            if e.dxftype() == "INSERT":
                n = e.dxf.name
                if n.lower().startswith("*d") and n in doc.blocks and n.lower() not in [m.lower() for m in named]:
                    named.append(n)
                    note(doc.blocks.get(n))
    for name in order:
        if name in doc.blocks:
            note(doc.blocks.get(name))
    note(doc.modelspace())
    note(active)
    return named


def unused_dimension_blocks(doc, in_file, order):
    """Dimension blocks no DIMENSION names: Tarvex keeps them as blocks of
    the file, defined last, in file order."""
    drawn = {e.dxf.get("geometry", "").lower() for e in doc.entitydb.values() if e.dxftype() == "DIMENSION"}
    taken = {n.lower() for n in order}
    return [n for n in in_file
            if re.fullmatch(r"\*d[0-9]+", n.lower()) and n.lower() not in drawn and n.lower() not in taken
            and n in doc.blocks]


def spaces(doc, path):
    """(space name, kind, entities, names of blocks an INSERT there binds to)."""
    in_file = block_order(path)
    active = doc.layouts.active_layout()
    order = read_blocks(in_file)
    order += inserted_dimension_blocks(doc, order, active)
    order += unused_dimension_blocks(doc, in_file, order)
    everything = {n.lower() for n in order}
    out = [("model", "model", doc.modelspace(), everything),
           ("paper", "paper", active, everything)]
    # Every block binds to every block read, whatever the order.
    blocks = [n.lower() for n in in_file]
    others = [doc.layouts.get(n) for n in doc.layouts.names()]
    others = [l for l in others if l.is_any_paperspace and l.layout_key != active.layout_key]
    others.sort(key=lambda l: (l.dxf.taborder, blocks.index(l.block_record.dxf.name.lower())))
    for n, layout in enumerate(others, 1):
        out.append(("layout %d" % n, "layout", layout, everything))
    seen = set()
    for name in order:
        if name in doc.blocks and name.lower() not in seen:
            out.append(("block " + name, "block", doc.blocks.get(name), everything))
        seen.add(name.lower())
    return out


def space_label(kind):
    return "paper" if kind == "layout" else kind


def layer_and_colour(e, cls, layers):
    layer = layers.resolve(e.dxf.get("layer", "0"))
    if e.dxf.hasattr("true_color"):
        return layer, "#%06X" % e.dxf.true_color
    return layer, e.dxf.get("color", 256)


def angle(a):
    return a % 360.0


def clean_mtext(text):
    """The formatting codes removed as Tarvex removes them."""
    out = []
    i, n = 0, len(text)
    while i < n:
        ch = text[i]
        if ch in "{}":
            i += 1
            continue
        if ch != "\\" or i + 1 >= n:
            out.append(ch)
            i += 1
            continue
        code = text[i + 1]
        if code == "P":
            out.append("\\P")
            i += 2
            if i < n and text[i] == ";":
                i += 1
        elif code == "\\":
            out.append("\\\\")
            i += 2
        elif code in "{}":
            out.append(code)
            i += 2
        elif code == "~":
            out.append(" ")
            i += 2
        elif code == "S":
            end = text.find(";", i + 2)
            stop = n if end < 0 else end + 1
            out.append(text[i:stop])
            i = stop
        elif code in "ACcFfHhQqTtWwp":
            end = text.find(";", i + 2)
            i = n if end < 0 else end + 1
        elif code in "LlOoKkNX":
            i += 2
        else:
            out.append(ch)
            i += 1
    return "".join(out)


def viewport_view(e):
    """View height and centre: the record's own groups, else the MVIEW data."""
    d = e.dxf
    extended = [0.0, 0.0, 0.0]
    if e.has_xdata("ACAD"):
        tags = list(e.get_xdata("ACAD"))
        first = next((i for i, t in enumerate(tags) if t.code == 1040), None)
        if first is not None:
            for k in range(3):
                i = first + 1 + k
                if i >= len(tags) or tags[i].code != 1040:
                    break
                extended[k] = tags[i].value
    height = d.view_height if d.hasattr("view_height") else extended[0]
    centre = d.view_center_point if d.hasattr("view_center_point") else None
    cx = centre.x if centre is not None else extended[1]
    cy = centre.y if centre is not None else extended[2]
    return height, cx, cy


def curve_point(cps, knots, degree, span, u):
    """De Boor's algorithm on the span that holds u."""
    d = [list(cps[span - degree + j]) for j in range(degree + 1)]
    for r in range(1, degree + 1):
        for j in range(degree, r - 1, -1):
            i = span - degree + j
            den = knots[i + degree + 1 - r] - knots[i]
            a = (u - knots[i]) / den if den else 0.0
            d[j] = [(1.0 - a) * d[j - 1][k] + a * d[j][k] for k in range(len(d[j]))]
    return d[degree]


def curve_ends(cps, knots, degree):
    """The curve at both ends of its parameter range, knot[degree] to knot[n]."""
    n = len(cps)
    if degree < 1 or len(knots) != n + degree + 1:
        return cps[0], cps[-1]
    start = degree
    while start < n - 1 and knots[start + 1] <= knots[degree]:
        start += 1
    end = n - 1
    while end > degree and knots[end] >= knots[n]:
        end -= 1
    return curve_point(cps, knots, degree, start, knots[degree]), curve_point(cps, knots, degree, end, knots[n])


def spline_values(e):
    degree = e.dxf.degree
    cps = [tuple(p) for p in e.control_points]
    fits = [tuple(p) for p in e.fit_points]
    if fits:
        ends, count = (fits[0], fits[-1]), len(fits)
    else:
        # Without fit points the vertices are the control points.
        knots = list(e.knots)
        ends = curve_ends(cps, knots, degree)
        count = len(cps)
    return "degree %d vertices %d ends %s" % (degree, count, nums(ends[0][0], ends[0][1], ends[1][0], ends[1][1]))


def values(e, cls):
    t = e.dxftype()
    d = e.dxf
    if t == "LINE":
        return nums(*d.start, *d.end)
    if t == "POINT":
        return nums(*d.location)
    # Planar entities as Tarvex holds them: in world coordinates, a plane
    # facing down mirrored in x.
    down = e.dxf.is_supported("extrusion") and tuple(d.get("extrusion", (0, 0, 1))) == (0, 0, -1)
    if t == "CIRCLE":
        c = e.ocs().to_wcs(d.center)
        return nums(c.x, c.y, d.radius)
    if t == "ARC":
        c = e.ocs().to_wcs(d.center)
        if down:
            start = 180 - d.end_angle
            return nums(c.x, c.y, d.radius, angle(start), angle(start + d.end_angle - d.start_angle))
        return nums(c.x, c.y, d.radius, angle(d.start_angle), angle(d.end_angle))
    if t == "ELLIPSE":
        major = math.hypot(d.major_axis.x, d.major_axis.y)
        return nums(d.center.x, d.center.y, major, major * d.ratio, d.start_param * DEGREES,
                    d.end_param * DEGREES)
    if t == "SPLINE":
        return spline_values(e)
    if t == "TEXT":
        h, v = d.get("halign", 0), d.get("valign", 0)
        at = d.align_point if (h or v) and h not in (3, 5) and d.hasattr("align_point") else d.insert
        at = e.ocs().to_wcs(at)
        rotation = angle(-d.get("rotation", 0)) if down else d.get("rotation", 0)
        return nums(at.x, at.y, d.get("height", 0), rotation) + " " + d.text
    if t == "MTEXT":
        # A direction (11, 21), when given, turns the text in place of the angle.
        return (nums(d.insert.x, d.insert.y, d.get("char_height", 0), e.get_rotation()) +
                " %d " % d.get("attachment_point", 0) + clean_mtext(e.text).replace("\\P", "|"))
    if t == "INSERT":
        at = e.ocs().to_wcs(d.insert)
        if down:
            return d.name + " " + nums(at.x, at.y, -d.get("xscale", 1), d.get("yscale", 1),
                                       angle(180 - d.get("rotation", 0) + 180))
        return d.name + " " + nums(at.x, at.y, d.get("xscale", 1), d.get("yscale", 1), d.get("rotation", 0))
    if t == "LWPOLYLINE":
        points = list(e.vertices_in_wcs())
        return "%d %s" % (len(points), nums(points[0].x, points[0].y, points[-1].x, points[-1].y))
    if t == "3DFACE":
        return "4 1 0 " + nums(*d.vtx0, *d.vtx3)
    if t in ("SOLID", "TRACE"):
        # Corners 1 and 4 in the file's order; without a fourth the third.
        ocs = e.ocs()
        last = d.vtx3 if d.hasattr("vtx3") else d.vtx2
        return "4 1 0 " + nums(*ocs.to_wcs(d.vtx0), *ocs.to_wcs(last))
    if t == "POLYLINE" and planar(e):
        # A spline-fit polyline draws its curve, not its frame (flag 16).
        frame = 16 if d.get("flags", 0) & 4 else 0
        z = d.get("elevation", (0, 0, 0))[2]
        points = [Vec3(p) for p in e.ocs().points_to_wcs([Vec3(v.dxf.location.x, v.dxf.location.y, z)
                                                          for v in e.vertices if not v.dxf.flags & frame])]
        return "%d %s" % (len(points), nums(points[0].x, points[0].y, points[-1].x, points[-1].y))
    if t == "POLYLINE" and mesh(e):
        points = [v.dxf.location for v in e.vertices if not v.is_face_record]
        faces = len(e.vertices) - len(points)
        size = (faces, 0) if e.is_poly_face_mesh else (d.m_count, d.n_count)
        return "%d %d %d %s" % (len(points), *size, nums(*points[0], *points[-1]) if points else "")
    if t == "POLYLINE":
        frame = 16 if d.get("flags", 0) & 4 else 0
        points = [v.dxf.location for v in e.vertices if not v.dxf.flags & frame]
        return "%d %d %s" % (len(points), 1 if e.is_closed else 0,
                             nums(*points[0], *points[-1]) if points else "")
    if t == "VIEWPORT":
        x0, y0 = d.center.x - d.width * 0.5, d.center.y - d.height * 0.5
        view_height, cx, cy = viewport_view(e)
        vh = view_height if view_height > 0 else d.height
        vw = d.width * vh / d.height if d.height > 0 else d.width
        vx0, vy0 = cx - vw * 0.5, cy - vh * 0.5
        return nums(x0, y0, x0 + d.width, y0 + d.height, vx0, vy0, vx0 + vw, vy0 + vh)
    if t == "IMAGE":
        u, v = d.u_pixel, d.v_pixel
        width, height = u.x, v.y
        if u.y:  # a turned image: the vectors' lengths, V's negative when it runs clockwise from U
            width = math.hypot(u.x, u.y)
            height = math.copysign(math.hypot(v.x, v.y), u.x * v.y - u.y * v.x)
        return nums(d.insert.x, d.insert.y, int(d.image_size.x), int(d.image_size.y), width, height)
    if t == "HATCH":
        lines = 0 if d.solid_fill or not e.pattern else len(e.pattern.lines)
        return "%d %d %s %d" % (len(e.paths), d.solid_fill, d.pattern_name, lines)
    if t == "DIMENSION":
        return "%d %s" % (d.dimtype & 31, nums(*d.defpoint2.vec2, *d.defpoint3.vec2, *d.defpoint4.vec2,
                                               *dimension_line_point(d)))
    return ""


def dimension_line_point(d):
    """Point 10 of a linear or aligned dimension moved along its dimension line
    onto the extension line of point 14, where Tarvex keeps it."""
    p10 = d.defpoint.vec2
    kind = d.dimtype & 7
    if kind == 0:
        direction = ezdxf.math.Vec2.from_deg_angle(d.get("angle", 0.0))
    elif kind == 1 and (d.defpoint3.vec2 - d.defpoint2.vec2).magnitude > 0:
        direction = (d.defpoint3.vec2 - d.defpoint2.vec2).normalize()
    else:
        return p10
    return p10 + direction * direction.dot(d.defpoint3.vec2 - p10)


def describe(path):
    doc = ezdxf.readfile(path)
    layers = Layers(path)
    for name, kind, space, known in spaces(doc, path):
        state = {}
        for e in space:
            cls = kept(e, kind, known, state)
            if cls:
                layer, colour = layer_and_colour(e, cls, layers)
                print("%s\t%s\t%s\t%s\t%s" % (name, cls, layer, colour, values(e, cls)))


def counts(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception:
        doc, _ = ezdxf.recover.readfile(path)
    totals = collections.Counter()
    for name, kind, space, known in spaces(doc, path):
        state = {}
        for e in space:
            cls = kept(e, kind, known, state)
            if cls:
                totals[("blocks" if kind == "block" else space_label(kind), cls)] += 1
    for (space, cls), n in sorted(totals.items()):
        print("%s\t%s\t%d" % (space, cls, n))


if __name__ == "__main__":
    import ezdxf.recover  # noqa: F401
    {"write": write, "describe": describe, "counts": counts}[sys.argv[1]](sys.argv[2])
