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
// x' = a x + b y + tx, y' = c x + d y + ty, z' = k z, its lengths times k,
// must be there (the one made too when keep is 1), and nothing else. Prints
// "ok" or what differs.
inline const char* const CheckEditedKindsScript = R"(import sys
import ezdxf
from ezdxf.entities.boundary_paths import BoundaryPathType, EdgeType
from ezdxf.math import Vec3
made, saved = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])
a, b, c, d, tx, ty, k = map(float, sys.argv[3:10])
keep = sys.argv[10] == '1'
def moved(p):
    p = Vec3(p)
    return Vec3(a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, p.z * k)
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
    if t == 'ARC': return [e.dxf.center, e.start_point, e.end_point], [e.dxf.radius]
    if t == 'ELLIPSE':
        major = Vec3(e.dxf.major_axis).magnitude
        return [e.dxf.center, e.start_point, e.end_point], sorted([major, major * e.dxf.ratio])
    if t == 'TEXT': return [e.dxf.align_point], [e.dxf.height]
    if t == 'MTEXT': return [e.dxf.insert], [e.dxf.char_height]
    if t == 'INSERT':
        placed = list(e.multi_insert()) if e.mcount > 1 else [e]
        return [p for i in placed for v in i.virtual_entities() for p in (v.dxf.start, v.dxf.end)], []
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
                elif edge.type == EdgeType.ELLIPSE:
                    # Its ends and its middle: which half of the ellipse it is.
                    arc = edge.construction_tool()
                    out += [arc.center.replace(z=z)] + [v.replace(z=z) for v in arc.vertices(arc.params(3))]
        return [ocs.to_wcs(p) for p in out], [e.dxf.pattern_scale]
    if t == 'DIMENSION': return [e.dxf.defpoint, e.dxf.defpoint2, e.dxf.defpoint3], []
    if t == 'IMAGE': return list(e.boundary_path_wcs())[:4], []
    return [], []
def same(p, q, tolerance):
    p, q = list(p), list(q)
    if len(p) != len(q): return False
    for x in p:
        hit = [y for y in q if (Vec3(x) - Vec3(y)).magnitude < tolerance]
        if not hit: return False
        q.remove(hit[0])
    return True
expected = []
for e in made.modelspace():
    points, lengths = describe(e)
    t = e.dxftype()
    if keep:
        expected.append((t, points, lengths, 1e-6))
    # Circles and arcs are reflected in single precision.
    tolerance = 1e-5 if t in ('ARC', 'CIRCLE') else 1e-6
    expected.append((t, [moved(p) for p in points], [x * k for x in lengths], tolerance))
found = [(e.dxftype(),) + describe(e) for e in saved.modelspace()]
report = []
for t, points, lengths, tolerance in expected:
    match = [f for f in found if f[0] == t and same(f[1], points, tolerance)
             and all(abs(x - y) < tolerance for x, y in zip(f[2], lengths))]
    if match:
        found.remove(match[0])
    else:
        report.append('missing %s %s %s' % (t, ' '.join('%.6f,%.6f,%.6f' % tuple(p) for p in points),
                                            ' '.join('%.6f' % x for x in lengths)))
report += ['left over %s %s' % (f[0], ' '.join('%.6f,%.6f,%.6f' % tuple(p) for p in f[1])) for f in found]
print('\n'.join(report) if report else 'ok')
)";

// One edit of everything selected: the lines typed, the map it applies
// (x' = a x + b y + tx, y' = c x + d y + ty, z' = k z), the factor of lengths
// and whether the sources stay beside the copies.
struct EditRow {
    const char* name;
    std::vector<const wchar_t*> lines;
    double a, b, c, d, tx, ty, k;
    bool keepsSources;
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

// The arguments the check script takes after the two files.
inline std::string editRowArguments(const EditRow& row)
{
    std::string out;
    for (double value : {row.a, row.b, row.c, row.d, row.tx, row.ty, row.k}) {
        char number[40];
        std::snprintf(number, sizeof number, " %.17g", value);
        out += number;
    }
    return out + (row.keepsSources ? " 1" : " 0");
}
