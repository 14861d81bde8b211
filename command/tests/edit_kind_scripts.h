#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

// The Python scripts (run with Debian's ezdxf) that make a drawing holding
// every kind and check a saved copy of it after an edit; shared by the
// typed sessions and the display tests of the running program.

// One entity of each kind, the block reference's block a line (placed once
// and as a 2 x 3 array), a bulged polyline, a pattern hatch with a hole and
// an elliptical edge; z where a kind carries it.
inline const char* const MakeEveryKindScript = R"(import sys
import ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
doc.blocks.new('B').add_line((0, 0), (2, 0))
msp.add_line((0, 0), (4, 1))
msp.add_lwpolyline([(0, 2), (3, 2), (3, 4)], dxfattribs={'elevation': 1.5})
msp.add_polyline3d([(0, 6, 0), (2, 6, 1), (2, 8, -1)])
msp.add_3dface([(5, 0, 1), (7, 0, 1), (7, 2, 2), (5, 2, 2)])
msp.add_circle((10, 0), 1)
msp.add_arc((10, 4), 1, 0, 90)
msp.add_ellipse((14, 0), major_axis=(2, 0.5), ratio=0.5, start_param=0.3, end_param=2.0)
msp.add_text('Ab', dxfattribs={'height': 2, 'halign': 4, 'valign': 0, 'insert': (20, 0), 'align_point': (20, 0)})
msp.add_mtext('Hi', dxfattribs={'insert': (20, 5), 'attachment_point': 5, 'char_height': 1})
msp.add_solid([(25, 0), (27, 0), (25, 2), (27, 2)])
msp.add_trace([(25, 4, 2), (28, 4, 2), (25, 5, 2)], dxfattribs={'thickness': 0.5})
msp.add_solid([(1, 10), (3, 10), (1, 12), (3, 12)], dxfattribs={'extrusion': (0, 0, -1)})
image = doc.add_image_def(filename='pic.png', size_in_pixel=(10, 10))
msp.add_image(image, insert=(10, 0), size_in_units=(5, 5), rotation=15)
msp.add_linear_dim(base=(30, 3), p1=(30, 0), p2=(34, 0)).render()
msp.add_blockref('B', (40, 0), dxfattribs={'rotation': 10})
msp.add_lwpolyline([(50, 0, 0, 0, 0.5), (53, 0, 0, 0, -1), (53, 3, 0, 0, 0)], format='xyseb',
                   dxfattribs={'elevation': 2})
msp.add_open_spline([(60, 0, 0), (62, 3, 0), (64, -1, 0), (66, 2, 0)], degree=3)
msp.add_point((70, 1, 0))
hatch = msp.add_hatch()
hatch.set_pattern_fill('ANSI31', scale=0.5)
hatch.paths.add_polyline_path([(80, 0), (90, 0), (90, 10), (80, 10)], is_closed=True, flags=1)
hatch.paths.add_polyline_path([(83, 3), (87, 3), (87, 7), (83, 7)], is_closed=True, flags=0)
edges = hatch.paths.add_edge_path(flags=1)
edges.add_line((95, 0), (100, 0))
edges.add_ellipse((97.5, 0), major_axis=(2.5, 0), ratio=0.6, start_angle=0, end_angle=180, ccw=True)
msp.add_blockref('B', (110, 0)).grid(size=(2, 3), spacing=(4, 5))
doc.saveas(sys.argv[1])
)";

// Compares the saved drawing with the one made: every entity made, moved by
// x' = sx + a (x - sx) + b (y - sy) + tx, y' = sy + c (x - sx) + d (y - sy) + ty,
// z' = k z, its lengths times k, must be there (the one made too when keep is
// 1), and nothing else. The tolerance (1e-6 unless given) holds up to 1e6 and
// grows with the coordinates beyond. Prints "ok" or what differs.
inline const char* const CheckEditedKindsScript = R"(import sys
import ezdxf
from ezdxf.entities.boundary_paths import BoundaryPathType, EdgeType
from ezdxf.math import Vec3
made, saved = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])
a, b, c, d, tx, ty, k = map(float, sys.argv[3:10])
keep = sys.argv[10] == '1'
sx, sy, tolerance = map(float, sys.argv[11:14])
tolerance = tolerance or 1e-6
def moved(p):
    p = Vec3(p)
    return Vec3(sx + a * (p.x - sx) + b * (p.y - sy) + tx, sy + c * (p.x - sx) + d * (p.y - sy) + ty, p.z * k)
def near(x, y):
    return abs(x - y) < tolerance * max(1.0, abs(y) / 1e6)
def describe(e):
    t = e.dxftype()
    if t == 'LINE': return [e.dxf.start, e.dxf.end], []
    if t == 'LWPOLYLINE':
        # Each bulge arc by its midpoint as well: a mirror must turn it.
        z, p = e.dxf.elevation, list(e.get_points('xyb'))
        out = [Vec3(x, y, z) for x, y, _ in p]
        for i, (x, y, bulge) in enumerate(p):
            if bulge and (i + 1 < len(p) or e.closed):
                x2, y2, _ = p[(i + 1) % len(p)]
                out.append(Vec3((x + x2) / 2 + bulge / 2 * (y2 - y), (y + y2) / 2 - bulge / 2 * (x2 - x), z))
        return out, []
    if t == 'POLYLINE': return [v.dxf.location for v in e.vertices], []
    if t == '3DFACE': return [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3], []
    if t in ('SOLID', 'TRACE'): return list(e.wcs_vertices()), [e.dxf.thickness]
    if t == 'CIRCLE': return [e.dxf.center], [e.dxf.radius]
    # Arcs by their middles as well: the other way round is another arc.
    if t == 'ARC': return [e.dxf.center] + list(e.vertices(e.angles(3))), [e.dxf.radius]
    if t == 'ELLIPSE':
        major = Vec3(e.dxf.major_axis).magnitude
        return [e.dxf.center] + list(e.vertices(e.params(3))), sorted([major, major * e.dxf.ratio])
    if t == 'TEXT': return [e.dxf.align_point], [e.dxf.height]
    if t == 'MTEXT': return [e.dxf.insert], [e.dxf.char_height]
    if t == 'INSERT':
        placed = list(e.multi_insert()) if e.mcount > 1 else [e]
        attributes = [a.dxf.align_point if a.dxf.halign or a.dxf.valign else a.dxf.insert for a in e.attribs]
        return [p for i in placed for v in i.virtual_entities() for p in (v.dxf.start, v.dxf.end)] + attributes, []
    if t == 'SPLINE': return [Vec3(p) for p in e.control_points], []
    if t == 'POINT': return [e.dxf.location], []
    if t == 'HATCH':
        ocs, z, out = e.ocs(), e.dxf.elevation.z, []
        for path in e.paths:
            if path.type == BoundaryPathType.POLYLINE:
                out += [Vec3(v[0], v[1], z) for v in path.vertices]
                continue
            for edge in path.edges:
                if edge.type == EdgeType.LINE:
                    out += [Vec3(edge.start).replace(z=z), Vec3(edge.end).replace(z=z)]
                elif edge.type == EdgeType.ARC:
                    arc = edge.construction_tool()
                    out += [Vec3(v).replace(z=z) for v in [arc.center] + list(arc.vertices(arc.angles(3)))]
                elif edge.type == EdgeType.ELLIPSE:
                    # Its ends and its middle: which half of the ellipse it is.
                    arc = edge.construction_tool()
                    out += [arc.center.replace(z=z)] + [v.replace(z=z) for v in arc.vertices(arc.params(3))]
        return [ocs.to_wcs(p) for p in out], [e.dxf.pattern_scale]
    if t == 'DIMENSION': return [e.dxf.defpoint, e.dxf.defpoint2, e.dxf.defpoint3], [e.get_measurement()]
    if t == 'IMAGE': return list(e.boundary_path_wcs())[:4], []
    return [], []
def same(p, q):
    p, q = list(p), list(q)
    if len(p) != len(q): return False
    for x in p:
        hit = [y for y in q if all(near(u, v) for u, v in zip(Vec3(x), Vec3(y)))]
        if not hit: return False
        q.remove(hit[0])
    return True
expected = []
for e in made.modelspace():
    points, lengths = describe(e)
    t = e.dxftype()
    if keep:
        expected.append((t, points, lengths))
    expected.append((t, [moved(p) for p in points], [x * k for x in lengths]))
found = [(e.dxftype(),) + describe(e) for e in saved.modelspace()]
report = []
for t, points, lengths in expected:
    match = [f for f in found if f[0] == t and same(f[1], points)
             and all(near(x, y) for x, y in zip(f[2], lengths))]
    if match:
        found.remove(match[0])
    else:
        report.append('missing %s %s %s' % (t, ' '.join('%.10f,%.10f,%.10f' % tuple(p) for p in points),
                                            ' '.join('%.10f' % x for x in lengths)))
report += ['left over %s %s %s' % (f[0], ' '.join('%.10f,%.10f,%.10f' % tuple(p) for p in f[1]),
                                   ' '.join('%.10f' % x for x in f[2])) for f in found]
print('\n'.join(report) if report else 'ok')
)";

// One edit of everything selected: the lines typed, the map it applies
// about the site (x' = sx + a (x - sx) + b (y - sy) + tx, likewise y' with c,
// d and ty, z' = k z), the factor of lengths, whether the sources stay
// beside the copies, and the tolerance of the check (0: the script's own).
struct EditRow {
    const char* name;
    std::vector<const wchar_t*> lines;
    double a, b, c, d, tx, ty, k;
    bool keepsSources;
    double siteX = 0.0;
    double siteY = 0.0;
    double tolerance = 0.0;
};

inline void PrintTo(const EditRow& row, std::ostream* os)
{
    *os << row.name;
}

inline std::vector<EditRow> everyKindEdits()
{
    constexpr double Cos30 = 0.86602540378443865;
    return {EditRow{"move", {L"MOVE", L"0,0", L"10,5"}, 1, 0, 0, 1, 10, 5, 1, false},
            EditRow{"rotate", {L"ROTATE", L"0,0", L"30"}, Cos30, -0.5, 0.5, Cos30, 0, 0, 1, false},
            EditRow{"scale", {L"SCALE", L"0,0", L"2"}, 2, 0, 0, 2, 0, 0, 2, false},
            EditRow{"mirror", {L"MIRROR", L"0,0", L"0,1"}, -1, 0, 0, 1, 0, 0, 1, true},
            EditRow{"array", {L"ARRAY", L"1,2", L"50,0"}, 1, 0, 0, 1, 50, 0, 1, true},
            EditRow{"copy_paste", {L"COPY", L"0,0", L"PASTE", L"100,0"}, 1, 0, 0, 1, 100, 0, 1, true}};
}

// The kinds an edit must keep exact, about a site (SX, SY) that the first
// line sets: a line, arcs (one the 0.19 degree span of a real drawing), a
// circle, an elliptical arc, a bulged polyline, a spline, a middle-aligned
// text, a linear dimension of 30, a reference at z 4 with a middle-aligned
// attribute and a hatch with an arc edge.
inline std::string makeKindsAtSiteScript(double siteX, double siteY)
{
    char site[96];
    std::snprintf(site, sizeof site, "SX, SY = %.17g, %.17g\n", siteX, siteY);
    return site + std::string(R"(import sys
import ezdxf
def at(x, y, z=0.0): return (SX + x, SY + y, z)
doc = ezdxf.new('R2000')
msp = doc.modelspace()
doc.blocks.new('B').add_line((0, 0), (2, 0))
msp.add_line(at(10, 10, 1), at(40, 20, 1))
msp.add_arc(at(30.5, 1.5), 2.5, 10, 100)
msp.add_arc(at(-1400, 100), 1473.678101, 40, 40.19)
msp.add_circle(at(50, 5), 3)
msp.add_ellipse(at(60, 0), major_axis=(4, 1), ratio=0.5, start_param=0.3, end_param=2.0)
msp.add_lwpolyline([(SX, SY + 30, 0, 0, 0.5), (SX + 5, SY + 30, 0, 0, -1), (SX + 5, SY + 35, 0, 0, 0)],
                   format='xyseb', dxfattribs={'elevation': 2})
msp.add_open_spline([at(70, 0), at(72, 3), at(74, -1), at(76, 2)], degree=3)
msp.add_text('Ab', dxfattribs={'height': 2, 'halign': 4, 'valign': 0, 'insert': at(20, 40), 'align_point': at(20, 40)})
msp.add_linear_dim(base=at(30, 53), p1=at(30, 50), p2=at(60, 50)).render()
reference = msp.add_blockref('B', at(80, 10, 4))
reference.add_attrib('TAG', 'A1', insert=at(80, 11, 4),
                     dxfattribs={'height': 0.5, 'halign': 4, 'align_point': at(80, 11, 4)})
hatch = msp.add_hatch()
hatch.set_pattern_fill('ANSI31', scale=0.5)
hatch.paths.add_polyline_path([at(90, 0)[:2], at(100, 0)[:2], at(100, 10)[:2], at(90, 10)[:2]], is_closed=True,
                              flags=1)
edges = hatch.paths.add_edge_path(flags=1)
edges.add_line(at(110, 0)[:2], at(105, 0)[:2])
edges.add_arc(at(107.5, 0)[:2], radius=2.5, start_angle=0, end_angle=180, ccw=True)
doc.saveas(sys.argv[1])
)");
}

// MOVE, ROTATE, SCALE and MIRROR about a horizontal, a vertical and a
// slanted axis, at the origin and at the site (1e6, 2e6): every point within
// 1e-9 there (relative beyond 1e6) of where the map puts it.
inline std::vector<EditRow> exactEdits()
{
    constexpr double Cos30 = 0.86602540378443865;
    // The reflection across a line along (100, 60): cos and sin of twice its angle.
    constexpr double Cos2 = 6400.0 / 13600.0;
    constexpr double Sin2 = 12000.0 / 13600.0;
    constexpr double Exact = 1e-9;
    std::vector<EditRow> rows{
        {"move_at_origin", {L"MOVE", L"0,0", L"10,5"}, 1, 0, 0, 1, 10, 5, 1, false, 0, 0, Exact},
        {"rotate_at_origin", {L"ROTATE", L"0,0", L"30"}, Cos30, -0.5, 0.5, Cos30, 0, 0, 1, false, 0, 0, Exact},
        {"scale_at_origin", {L"SCALE", L"0,0", L"2"}, 2, 0, 0, 2, 0, 0, 2, false, 0, 0, Exact},
        {"mirror_horizontal_at_origin", {L"MIRROR", L"0,0", L"1,0"}, 1, 0, 0, -1, 0, 0, 1, true, 0, 0, Exact},
        {"mirror_vertical_at_origin", {L"MIRROR", L"0,0", L"0,1"}, -1, 0, 0, 1, 0, 0, 1, true, 0, 0, Exact},
        {"mirror_slanted_at_origin", {L"MIRROR", L"0,0", L"100,60"}, Cos2, Sin2, Sin2, -Cos2, 0, 0, 1, true, 0, 0,
         Exact},
        {"move_at_site", {L"MOVE", L"1000000,2000000", L"1000010,2000005"}, 1, 0, 0, 1, 10, 5, 1, false, 1e6, 2e6,
         Exact},
        {"rotate_at_site", {L"ROTATE", L"1000000,2000000", L"30"}, Cos30, -0.5, 0.5, Cos30, 0, 0, 1, false, 1e6, 2e6,
         Exact},
        {"scale_at_site", {L"SCALE", L"1000000,2000000", L"2"}, 2, 0, 0, 2, 0, 0, 2, false, 1e6, 2e6, Exact},
        {"mirror_horizontal_at_site", {L"MIRROR", L"1000000,2000000", L"1000001,2000000"}, 1, 0, 0, -1, 0, 0, 1, true,
         1e6, 2e6, Exact},
        {"mirror_vertical_at_site", {L"MIRROR", L"1000000,0", L"1000000,1"}, -1, 0, 0, 1, 0, 0, 1, true, 1e6, 2e6,
         Exact},
        {"mirror_slanted_at_site", {L"MIRROR", L"1000000,2000000", L"1000100,2000060"}, Cos2, Sin2, Sin2, -Cos2, 0, 0,
         1, true, 1e6, 2e6, Exact},
    };
    return rows;
}

// The arguments the check script takes after the two files.
inline std::string editRowArguments(const EditRow& row)
{
    std::string out;
    for (double value : {row.a, row.b, row.c, row.d, row.tx, row.ty, row.k}) {
        char number[40];
        std::snprintf(number, sizeof number, " %.17g", value);
        out += number;
    }
    out += row.keepsSources ? " 1" : " 0";
    for (double value : {row.siteX, row.siteY, row.tolerance}) {
        char number[40];
        std::snprintf(number, sizeof number, " %.17g", value);
        out += number;
    }
    return out;
}
