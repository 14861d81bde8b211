# Every entity kind the program reads, at survey coordinates round z 120 (some
# points above it, so that a scale about z 120 shows), written by ezdxf to
# the path given; an image file is written beside it.
import ezdxf, struct, sys, os
from ezdxf.math import Vec3
out = sys.argv[1]
X, Y, Z = 500000.0, 5500000.0, 120.0
def p(dx, dy, dz=0.0): return (X + dx, Y + dy, Z + dz)
doc = ezdxf.new('R2010')
msp = doc.modelspace()
tree = doc.blocks.new('TREE')
tree.add_circle((0, 0), 2)
tree.add_attdef('NAME', (0, -3), dxfattribs={'height': 1})
msp.add_line(p(10, 10), p(60, 30))
msp.add_circle(p(20, 40), 5, dxfattribs={'extrusion': (0, 0, 1)})
msp.add_arc(p(30, -20), 6, 20, 160)
msp.add_ellipse(p(-30, 40), major_axis=(8, 3, 0), ratio=0.5, start_param=0.3, end_param=5.0)
lw = msp.add_lwpolyline([(X - 40, Y - 10, 0.5, 1.0, 0.4), (X - 20, Y - 10, 0.5, 1.0, 0), (X - 20, Y + 5, 0, 0, 0)],
                        format='xyseb', dxfattribs={'elevation': Z + 4})
msp.add_polyline2d([(X - 60, Y), (X - 50, Y + 8), (X - 45, Y - 3)], dxfattribs={'elevation': (0, 0, Z)})
msp.add_polyline3d([p(70, 0), p(80, 5, 5), p(90, -2, 10)])
msp.add_spline([p(-10, -40), p(0, -30, 2), p(10, -42, 4), p(20, -35, 1)])
msp.add_open_spline([p(-10, -60), p(0, -50, 3), p(10, -62, 6), p(20, -55, 2)], degree=3)
msp.add_point(p(5, 5))
msp.add_text('Well 7', dxfattribs={'insert': p(40, 50), 'height': 2, 'rotation': 15})
msp.add_mtext('North\\Pfield', dxfattribs={'insert': p(-50, 60), 'char_height': 2})
ref = msp.add_blockref('TREE', p(50, -40), dxfattribs={'rotation': 30})
ref.add_auto_attribs({'NAME': 'oak'})
h = msp.add_hatch(color=3, dxfattribs={'elevation': (0, 0, Z)})
h.paths.add_polyline_path([(X + 100, Y), (X + 110, Y), (X + 110, Y + 8), (X + 100, Y + 8)], is_closed=True)
e = h.paths.add_edge_path()
e.add_line((X + 120, Y), (X + 130, Y))
e.add_arc((X + 125, Y), 5, 0, 180)
msp.add_solid([p(-80, 0), p(-70, 0), p(-80, 6), p(-70, 6)])
msp.add_trace([p(-80, 20), p(-70, 20), p(-80, 24), p(-70, 24)])
msp.add_3dface([p(-80, 40), p(-70, 40, 1), p(-70, 46, 2), p(-80, 46, 3)])
face = msp.add_polyface()
face.append_face([p(-100, 0), p(-90, 0, 2), p(-90, 8, 4), p(-100, 8, 1)])
mesh = msp.add_polymesh(size=(2, 2))
for (i, j), q in {(0, 0): p(-100, 20), (0, 1): p(-100, 30, 3), (1, 0): p(-90, 20, 5), (1, 1): p(-90, 30, 1)}.items():
    mesh.set_mesh_vertex((i, j), q)
folder = os.path.dirname(os.path.abspath(out))
bmp = os.path.join(folder, 'site.bmp')
w = hgt = 4
row = bytes([40, 120, 200] * w)
data = row * hgt
with open(bmp, 'wb') as f:
    f.write(b'BM' + struct.pack('<IHHI', 54 + len(data), 0, 0, 54))
    f.write(struct.pack('<IiiHHIIiiII', 40, w, hgt, 1, 24, 0, len(data), 2835, 2835, 0, 0))
    f.write(data)
idef = doc.add_image_def(filename=bmp, size_in_pixel=(w, hgt))
msp.add_image(idef, insert=p(-40, -40), size_in_units=(8, 8), rotation=20)
msp.add_linear_dim(base=p(0, -80), p1=p(-10, -90), p2=p(20, -90)).render()
msp.add_aligned_dim(p1=p(40, -90), p2=p(60, -80), distance=5).render()
msp.add_radius_dim(center=p(20, 40), radius=5, angle=45).render()
msp.add_diameter_dim(center=p(20, 40), radius=5, angle=200).render()
msp.add_angular_dim_3p(base=p(100, -50), center=p(90, -70), p1=p(110, -70), p2=p(100, -55)).render()
doc.saveas(out)
