#pragma once

// The Python scripts (run with Debian's ezdxf) for EXPLODE of a reference
// that holds attributes; shared by the typed sessions and the display test of
// the running program.

// Block DOOR holds a line and five attribute definitions: NAME (left, on
// layer NOTES, red, narrowed and slanted), SIZE (middle-centred, turned), CODE
// (invisible), COLD (on a frozen layer) and DARK (on a layer turned off).
// Block ROOM holds a ROOM attribute and a DOOR reference with its
// attributes. The placement line adds the reference to model space.
inline const char* const MakeAttributedBlocks = R"(import sys
import ezdxf
from ezdxf.enums import TextEntityAlignment
doc = ezdxf.new('R2000')
doc.layers.add('NOTES', color=3)
doc.layers.add('COLD').freeze()
doc.layers.add('DARK').off()
door = doc.blocks.new('DOOR')
door.add_line((0, 0), (4, 0))
door.add_attdef('NAME', (1, 2), dxfattribs={'height': 2.5, 'layer': 'NOTES', 'color': 1, 'width': 0.8, 'oblique': 15})
door.add_attdef('SIZE', (3, -2), dxfattribs={'height': 1.5, 'rotation': 20}).set_placement(
    (3, -2), align=TextEntityAlignment.MIDDLE_CENTER)
door.add_attdef('CODE', (0, 4), dxfattribs={'height': 1, 'flags': 1})
door.add_attdef('COLD', (0, 5), dxfattribs={'height': 1, 'layer': 'COLD'})
door.add_attdef('DARK', (0, 6), dxfattribs={'height': 1, 'layer': 'DARK'})
values = {'NAME': 'Door 7', 'SIZE': '90', 'CODE': 'x1', 'COLD': 'c', 'DARK': 'd'}
room = doc.blocks.new('ROOM')
room.add_attdef('ROOM', (0, -5), dxfattribs={'height': 2})
room.add_blockref('DOOR', (2, 3), dxfattribs={'rotation': 90}).add_auto_attribs(values)
msp = doc.modelspace()
)";

// Arguments: made, saved. Each attribute of the made reference that shows
// (not invisible, its layer neither frozen nor off) must be a TEXT of the
// saved model space with its value, anchor point in world coordinates,
// rotation (a mirrored one read the right way up: up to a half turn),
// height, width factor, oblique angle, style, alignment, layer and colour;
// no other TEXT, no ATTDEF. References the block holds stay references
// whose attributes lie where the made reference showed them (a mirrored
// left-aligned one read forwards from the far end of its text, as MIRROR
// leaves it).
inline const char* const CheckExplodedAttributes = R"(import sys, math
import ezdxf
from ezdxf.math import Vec3
made = ezdxf.readfile(sys.argv[1])
saved = ezdxf.readfile(sys.argv[2])
reference = made.modelspace().query('INSERT')[0]
def shows(doc, a):
    layer = doc.layers.get(a.dxf.layer)
    return not (a.dxf.flags & 1) and not layer.is_frozen() and layer.is_on()
def anchor(t):
    p = t.dxf.align_point if t.dxf.get('halign', 0) or t.dxf.get('valign', 0) else t.dxf.insert
    return t.ocs().to_wcs(p)
def turn(t):
    d = t.ocs().to_wcs(Vec3.from_deg_angle(t.dxf.rotation))
    return math.degrees(math.atan2(d.y, d.x))
def look(t):
    return (t.dxf.text, round(t.dxf.height, 9), round(t.dxf.get('width', 1), 9), round(t.dxf.get('oblique', 0), 9),
            t.dxf.get('style', 'Standard'), t.dxf.get('halign', 0), t.dxf.get('valign', 0), t.dxf.layer,
            t.dxf.get('color', 256))
def fits(expected, got, half, far_end=False):
    period = 180 if half else 360
    gap = (anchor(expected) - anchor(got)).magnitude
    placed = gap < (len(expected.dxf.text) + 1) * expected.dxf.height if far_end else gap < 1e-6
    return (look(expected) == look(got) and placed
            and abs((turn(expected) - turn(got) + period / 2) % period - period / 2) < 1e-6)
problems = []
shown = [a for a in reference.attribs if shows(made, a)]
texts = list(saved.modelspace().query('TEXT'))
for a in shown:
    half = a.dxf.extrusion.z < 0
    if not any(fits(a, t, half) for t in texts):
        problems.append('no TEXT for %s in %s' % (look(a), [look(t) for t in texts]))
if len(texts) != len(shown):
    problems.append('%d TEXTs for %d shown attributes' % (len(texts), len(shown)))
if len(saved.modelspace().query('ATTDEF')):
    problems.append('ATTDEF in model space')
inner = [v for v in reference.virtual_entities() if v.dxftype() == 'INSERT']
kept = list(saved.modelspace().query('INSERT'))
if len(inner) != len(kept):
    problems.append('%d references left, expected %d' % (len(kept), len(inner)))
for v, k in zip(inner, kept):
    for a in v.attribs:
        half = a.dxf.extrusion.z < 0
        far_end = half and not (a.dxf.get('halign', 0) or a.dxf.get('valign', 0))
        if not any(b.dxf.tag == a.dxf.tag and fits(a, b, half, far_end) for b in k.attribs):
            problems.append('nested %s not kept in place' % a.dxf.tag)
print('\n'.join(problems) if problems else 'ok')
)";
