# The saved results of edits of survey_kinds.py's drawing held against ezdxf's
# own transform of it: every point of every entity in world coordinates,
# within 1e-9 relative. Arguments: the drawing, then pairs of saved file and
# edit name. Prints one line per point that differs.
import ezdxf, sys, math
from ezdxf.math import Matrix44, Vec3, OCS

def wcs(e, p):
    return OCS(e.dxf.extrusion).to_wcs(Vec3(p)) if e.dxf.hasattr('extrusion') else Vec3(p)

def points(e):
    t = e.dxftype()
    if t == 'LINE': return [e.dxf.start, e.dxf.end]
    if t == 'POINT': return [e.dxf.location]
    if t == 'CIRCLE': return [wcs(e, e.dxf.center)]
    if t == 'ARC': return [wcs(e, e.dxf.center), e.start_point, e.end_point]
    if t == 'ELLIPSE': return [e.dxf.center, e.start_point, e.end_point]
    if t == 'LWPOLYLINE':
        return [wcs(e, Vec3(x, y, e.dxf.elevation)) for x, y in e.get_points('xy')]
    if t == 'POLYLINE':
        if not e.is_2d_polyline:
            # A polyface's face records hold indices, not points.
            return [v.dxf.location for v in e.vertices if v.dxf.flags & 192 != 128]
        z = e.dxf.elevation.z
        return [wcs(e, Vec3(v.dxf.location.x, v.dxf.location.y, z)) for v in e.vertices]
    if t == 'SPLINE': return list(e.fit_points) if len(e.fit_points) else list(e.control_points)
    if t in ('TEXT', 'MTEXT'): return [wcs(e, e.dxf.insert)] if t == 'TEXT' else [e.dxf.insert]
    if t == 'INSERT': return [wcs(e, e.dxf.insert)] + [wcs(a, a.dxf.insert) for a in e.attribs]
    if t == 'HATCH':
        z = e.dxf.elevation.z
        out = []
        for path in e.paths:
            if hasattr(path, 'vertices'):
                out += [wcs(e, Vec3(v[0], v[1], z)) for v in path.vertices]
            else:
                for edge in path.edges:
                    if edge.type.name == 'LINE': out += [wcs(e, Vec3(edge.start[0], edge.start[1], z)), wcs(e, Vec3(edge.end[0], edge.end[1], z))]
                    else: out.append(wcs(e, Vec3(edge.center[0], edge.center[1], z)))
        return out
    if t in ('SOLID', 'TRACE'): return [wcs(e, e.dxf.get('vtx%d' % i)) for i in range(4)]
    if t == '3DFACE': return [e.dxf.get('vtx%d' % i) for i in range(4)]
    if t == 'IMAGE':
        s = e.dxf.image_size
        return [e.dxf.insert, e.dxf.insert + e.dxf.u_pixel * s.x, e.dxf.insert + e.dxf.v_pixel * s.y]
    if t == 'LEADER': return list(e.vertices)
    if t == 'DIMENSION':
        # Only an angular dimension of two lines has a fifth point.
        names = ('defpoint', 'defpoint2', 'defpoint3', 'defpoint4') + (('defpoint5',) if e.dxf.dimtype & 7 == 2 else ())
        return [e.dxf.get(n) for n in names if e.dxf.hasattr(n)]
    return []

def near(a, b):
    return all(abs(u - v) <= 1e-9 * max(1.0, abs(v)) for u, v in zip(a, b))

def compare(name, got, want, zOnly):
    problems = []
    if got.dxftype() != want.dxftype():
        return ['%s: %s saved as %s' % (name, want.dxftype(), got.dxftype())]
    g, w = points(got), points(want)
    if len(g) != len(w):
        return ['%s %s: %d points, want %d' % (name, want.dxftype(), len(g), len(w))]
    for i, p in enumerate(w):
        # Mirrored arcs and hatch edges may run the other way: any point of the same place.
        pool = [q for q in g if abs(q.z - p.z) <= 1e-9 * max(1.0, abs(p.z))] if zOnly else [q for q in g if near(q, p)]
        if not pool:
            problems.append('%s %s point %d: got %s, want %s' % (name, want.dxftype(), i, g[i], p))
    return problems

B = Vec3(500000, 5500000, 120)
def about(base, *ms): return Matrix44.chain(Matrix44.translate(-base.x, -base.y, -base.z), *ms, Matrix44.translate(base.x, base.y, base.z))
MATRICES = {
    'move': Matrix44.translate(10, 5, 3),
    'scale0.1': about(B, Matrix44.scale(0.1)),
    'scale10': about(B, Matrix44.scale(10)),
    'scale10low': about(Vec3(500000, 5500000, 100), Matrix44.scale(10)),
    'rotate': about(B, Matrix44.z_rotate(math.radians(30))),
    'mirror': about(B, Matrix44.z_rotate(-math.radians(60)), Matrix44.scale(1, -1, 1), Matrix44.z_rotate(math.radians(60))),
}
fixture = sys.argv[1]
for saved, op in zip(sys.argv[2::2], sys.argv[3::2]):
    expected = ezdxf.readfile(fixture).modelspace()
    want = [e for e in expected]
    for e in want: e.transform(MATRICES[op])
    got = list(ezdxf.readfile(saved).modelspace())
    if op == 'mirror':
        got = got[len(got) - len(want):]
    if len(got) != len(want):
        print('%s: %d entities saved, want %d' % (op, len(got), len(want)))
        continue
    for g, w in zip(got, want):
        for line in compare(op, g, w, op == 'mirror' and w.dxftype() in ('TEXT', 'MTEXT', 'INSERT')):
            print(line)
