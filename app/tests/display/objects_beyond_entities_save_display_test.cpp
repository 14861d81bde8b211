// What another program's drawing holds beyond its entities (groups, named
// views, other applications' data on entities, viewports, styles and block
// records, references between them, image names) comes back after an edit
// and Ctrl+S in the running program, told by ezdxf without handles.
#include "ezdxf_drawing_saved.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kDrawing =
    "d.appids.new('OTHER_APP')\n"
    "a = m.add_line((0, 0), (10, 0))\n"
    "b = m.add_line((0, 5), (10, 5))\n"
    "a.set_xdata('OTHER_APP', [(1000, 'self'), (1005, a.dxf.handle)])\n"
    "b.set_xdata('OTHER_APP', [(1000, 'earlier'), (1005, a.dxf.handle), (1040, 2.5)])\n"
    "d.groups.new('PAIR').extend([a, b])\n"
    "d.views.new('NORTH', dxfattribs={'center': (5, 5), 'height': 20, 'width': 30})\n"
    "d.dimstyles.get('Standard').set_xdata('OTHER_APP', [(1000, 'dimension style data')])\n"
    "d.styles.get('Standard').set_xdata('OTHER_APP', [(1000, 'text style data')])\n"
    "tag = d.blocks.new('TAG')\n"
    "tag.add_circle((0, 0), 1)\n"
    "tag.block_record.set_xdata('OTHER_APP', [(1000, 'block data')])\n"
    "m.add_blockref('TAG', (20, 0))\n"
    "port = d.layout('Layout1').add_viewport(center=(100, 100), size=(80, 60), view_center_point=(5, 0),"
    " view_height=30)\n"
    "port.set_xdata('OTHER_APP', [(1000, 'viewport data')])\n"
    "photo = d.add_image_def(filename='photo.png', size_in_pixel=(64, 48), name='photo')\n"
    "m.add_image(photo, insert=(30, 0), size_in_units=(6.4, 4.8))\n";

// Settings and styles of the file's own, some under the names every saved
// file holds: data of an application the file never registered, an
// external reference and a described block, a named tile configuration, a
// page setup and a layer's plot style, the Standard multiline and leader
// styles, drawing properties and a scale list whose A0 is 1:50.
const char* const kSettings = R"PY(
from ezdxf.entities.dxfentity import DXFTagStorage
root = d.rootdict
m.add_line((0, 0), (10, 0)).set_xdata('UNLISTED', [(1000, 'kept'), (1070, 3)])
d.add_xref_def('parts/site plan.dxf', 'SITE')
m.add_blockref('SITE', (50, 0))
door = d.blocks.new('DOOR')
door.add_line((0, 0), (1, 0))
door.block.dxf.description = 'Door, 900 mm'
m.add_blockref('DOOR', (60, 0))
tiles = d.viewports.new('TWO TILES')
tiles.dxf.center = (10, 20)
tiles.dxf.height = 30
tiles.dxf.direction = (1, -1, 1)
setups = root['ACAD_PLOTSETTINGS']
setups['A3 sheet'] = d.objects.new_entity('PLOTSETTINGS', dxfattribs={
    'owner': setups.dxf.handle, 'page_setup_name': 'A3 sheet', 'plot_configuration_file': 'Office.pc3',
    'paper_size': 'ISO A3'})
styles = root['ACAD_PLOTSTYLENAME']
thick = d.objects.add_placeholder(styles.dxf.handle)
styles['Thick'] = thick
d.header['$PSTYLEMODE'] = 0
d.layers.add('WALLS').dxf.plotstyle_handle = thick.dxf.handle
d.mline_styles.get('Standard').elements.append(0.0, 1, 'BYLAYER')
d.mleader_styles.get('Standard').dxf.char_height = 7.0
props = d.objects.add_xrecord(root.dxf.handle)
props.reset([(1, 'DWGPROPS COOKIE'), (2, 'Bridge'), (3, 'Deck plan'), (4, 'A. Author'), (6, 'First issue'),
             (7, 'deck'), (8, 'B. Saver'), (9, '3'), (300, 'Client=ACME')] + [(c, '=') for c in range(301, 310)]
            + [(40, 1.25), (41, 2459000.5), (42, 2459001.25), (1, 'https://example.org'), (90, 0)])
root['DWGPROPS'] = props
scales = root['ACAD_SCALELIST']
fifty = DXFTagStorage.from_text('0\nSCALE\n100\nAcDbScale\n70\n0\n300\n1:50\n140\n1.0\n141\n50.0\n290\n0\n', d)
d.entitydb.add(fifty)
d.objects.add_object(fifty)
fifty.dxf.owner = scales.dxf.handle
scales['A0'] = fifty
)PY";

// A line per setting, as ezdxf reads it from the saved file.
const char* const kReadSettings = R"PY(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
root = d.rootdict
for line in d.modelspace().query('LINE'):
    if line.has_xdata('UNLISTED'):
        print('data', [tuple(t) for t in line.get_xdata('UNLISTED')], 'registered', 'UNLISTED' in d.appids)
for name in ('SITE', 'DOOR'):
    b = d.blocks.get(name).block.dxf
    print('block', name, b.flags & 0x7c, repr(b.get('xref_path', '')), repr(b.get('description', '')))
print('references', sorted(e.dxf.name for e in d.modelspace().query('INSERT')))
for v in d.viewports:
    if v.dxf.name == 'TWO TILES':
        print('tiles', tuple(v.dxf.center), v.dxf.height, tuple(v.dxf.direction))
for key, p in root['ACAD_PLOTSETTINGS'].items():
    print('page setup', key, p.dxf.plot_configuration_file, p.dxf.paper_size)
names = {v.dxf.handle: k for k, v in root['ACAD_PLOTSTYLENAME'].items()}
print('WALLS plots with', names.get(d.layers.get('WALLS').dxf.get('plotstyle_handle')))
print('multiline elements', len(root['ACAD_MLINESTYLE']['Standard'].elements))
print('leader text height', root['ACAD_MLEADERSTYLE']['Standard'].dxf.char_height)
print('properties', [t.value for t in root['DWGPROPS'].tags][1:5])
print('scale 1:50', [t.value for _, s in root['ACAD_SCALELIST'].items() for t in s.xtags.get_subclass('AcDbScale')
                     if t.code == 300].count('1:50'))
print('points', len(d.modelspace().query('POINT')), 'audit errors', len(d.audit().errors))
)PY";

} // namespace

class ObjectsBeyondEntitiesOnSave : public EzdxfDrawingSaved {};

TEST_F(ObjectsBeyondEntitiesOnSave, CtrlSKeepsThemOnTheirRecords)
{
    settings::writeInt("dynInput", 0);
    ASSERT_NO_FATAL_FAILURE(expectSaveKeepsEveryFact("other.dxf", kDrawing));
}

TEST_F(ObjectsBeyondEntitiesOnSave, CtrlSKeepsTheFilesOwnSettingsAndStyles)
{
    settings::writeInt("dynInput", 0);
    ASSERT_NO_FATAL_FAILURE(open("settings.dxf", kSettings));
    ASSERT_NO_FATAL_FAILURE(typePointAndSaveWithCtrlS(run, frame, first));

    EXPECT_EQ(scriptPrintsOn(run, kReadSettings, {path}),
              "data [(1000, 'kept'), (1070, 3)] registered True\n"
              "block SITE 20 'parts/site plan.dxf' ''\n"
              "block DOOR 0 '' 'Door, 900 mm'\n"
              "references ['DOOR', 'SITE']\n"
              "tiles (10.0, 20.0, 0.0) 30.0 (1.0, -1.0, 1.0)\n"
              "page setup A3 sheet Office.pc3 ISO A3\n"
              "WALLS plots with Thick\n"
              "multiline elements 3\n"
              "leader text height 7.0\n"
              "properties ['Bridge', 'Deck plan', 'A. Author', 'First issue']\n"
              "scale 1:50 1\n"
              "points 1 audit errors 0");
}
