#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

// The Python scripts (run with Debian's ezdxf) that make a drawing holding
// every kind and check a saved copy of it after an edit; shared by the
// typed sessions and the display tests of the running program.

// One entity of each kind, the block reference's block a line; z where a
// kind carries it.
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
doc.saveas(sys.argv[1])
)";

// Compares the saved drawing with the one made: every entity made, moved by
// x' = a x + b y + tx, y' = c x + d y + ty, z' = k z, its lengths times k,
// must be there (the one made too when keep is 1), and nothing else. Prints
// "ok" or what differs.
inline const char* const CheckEditedKindsScript = R"(import sys
import ezdxf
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
    if t == 'LWPOLYLINE': return [Vec3(x, y, e.dxf.elevation) for x, y in e.get_points('xy')], []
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
    if t == 'INSERT': return [p for v in e.virtual_entities() for p in (v.dxf.start, v.dxf.end)], []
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
