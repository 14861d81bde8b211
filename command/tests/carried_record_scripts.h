#pragma once

// The Python scripts (run with Debian's ezdxf) that make a drawing with
// records the program carries but does not draw, and check a saved copy of
// it after an edit; shared by the typed sessions and the display tests.

#include <cstdio>
#include <string>

// A line on WORK and one record of each kind near (x, y), and a 3DSOLID
// without points, whose modeler data no edit can change.
inline std::string makeCarriedRecordsScript(double x, double y)
{
    char text[2048];
    std::snprintf(text, sizeof text, R"(import sys
import ezdxf
doc = ezdxf.new('R2000')
doc.layers.add('WORK', color=3)
msp = doc.modelspace()
x, y = %.17g, %.17g
a = {'layer': 'WORK'}
msp.add_line((x, y), (x + 10, y + 5), dxfattribs=a)
msp.add_leader([(x + 1, y + 1), (x + 5, y + 4), (x + 9, y + 4)],
               dxfattribs={'layer': 'WORK', 'horizontal_direction': (1, 0, 0)})
msp.add_ray((x + 2, y + 2), (0.6, 0.8), dxfattribs=a)
msp.add_xline((x + 3, y), (1, 0), dxfattribs=a)
msp.add_wipeout([(x + 4, y + 1), (x + 8, y + 1), (x + 8, y + 3), (x + 4, y + 3)], dxfattribs=a)
msp.add_mline([(x, y + 6), (x + 6, y + 6), (x + 6, y + 9)], dxfattribs=a)
msp.add_attdef('TAG', (x + 2, y + 7), dxfattribs={'layer': 'WORK', 'height': 2.5, 'rotation': 10})
msp.add_3dsolid(dxfattribs=a)
doc.saveas(sys.argv[1])
)",
                  x, y);
    return text;
}

// Compares the edited file with the first one mapped by each of the maps
// (a b c d e f dz: x' = a x + b y + e, y' = c x + d y + f, z' = z + dz) as
// ezdxf transforms entities; kinds that a reflection would read backwards
// take no reflecting map. Prints "ok" or what differs.
inline const char* const CompareCarriedRecordsScript = R"(import sys
import ezdxf
from ezdxf.math import Matrix44, Vec3
first, edited, solids = sys.argv[1], sys.argv[2], int(sys.argv[3])
maps = [[float(v) for v in m.split(',')] for m in sys.argv[4:]]
no_reflection = {'MLINE', 'ATTDEF'}
def vec(v):
    return [v[0], v[1], v[2]]
def rep(e):
    t = e.dxftype()
    if t == 'LINE':
        return vec(e.dxf.start) + vec(e.dxf.end)
    if t == 'LEADER':
        return [c for p in e.vertices for c in vec(p)] + vec(e.dxf.horizontal_direction)
    if t in ('RAY', 'XLINE'):
        return vec(e.dxf.start) + vec(e.dxf.unit_vector)
    if t == 'WIPEOUT':
        return vec(e.dxf.insert) + vec(e.dxf.u_pixel) + vec(e.dxf.v_pixel)
    if t == 'MLINE':
        return vec(e.dxf.start_location) + [c for v in e.vertices for c in vec(v.location)] + [e.dxf.scale_factor]
    if t == 'ATTDEF':
        return vec(e.dxf.insert) + [e.dxf.height, e.dxf.rotation % 360.0]
    return []
kinds = ['LINE', 'LEADER', 'RAY', 'XLINE', 'WIPEOUT', 'MLINE', 'ATTDEF']
def near(a, b):
    return len(a) == len(b) and all(abs(x - y) <= 1e-6 * max(1.0, abs(y)) for x, y in zip(a, b))
src = ezdxf.readfile(first).modelspace()
out = ezdxf.readfile(edited).modelspace()
bad = []
for kind in kinds:
    expected = []
    for m in maps:
        a, b, c, d, e, f, dz = m
        if kind in no_reflection and a * d - b * c < 0:
            continue
        # Sizes follow a plan's scale: z takes it too (the points lie at z 0).
        k = abs(a * d - b * c) ** 0.5
        matrix = Matrix44([a, c, 0, 0, b, d, 0, 0, 0, 0, k, 0, e, f, dz, 1])
        for entity in src.query(kind):
            expected.append((entity.dxf.layer, rep(entity.copy().transform(matrix))))
    saved = [(entity.dxf.layer, rep(entity)) for entity in out.query(kind)]
    left = list(saved)
    for layer, values in expected:
        match = next((i for i, (l, v) in enumerate(left) if l == layer and near(v, values)), None)
        if match is None:
            bad.append('%s: none saved near %s %r' % (kind, layer, values))
        else:
            left.pop(match)
    for layer, values in left:
        bad.append('%s: saved beyond the expected: %s %r' % (kind, layer, values))
if len(out.query('3DSOLID')) != solids:
    bad.append('3DSOLID: %d saved, %d expected' % (len(out.query('3DSOLID')), solids))
print('\n'.join(bad) if bad else 'ok')
)";

// x' = a x + b y + e, y' = c x + d y + f, z' = z + dz.
struct CarriedMap {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0, dz = 0;
};

// The map as the compare script takes it, quoted.
inline std::string carriedMapArgument(const CarriedMap& m)
{
    char text[256];
    std::snprintf(text, sizeof text, "'%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g'", m.a, m.b, m.c, m.d, m.e, m.f,
                  m.dz);
    return text;
}
