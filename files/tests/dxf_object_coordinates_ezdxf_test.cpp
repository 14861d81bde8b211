// Entities in object coordinates, made by an independent writer, opened,
// saved and compared in world coordinates by that writer's reader.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Layers DOWN_...: the plane faces down; TILTED_...: a tilted plane (x, y of
// the defining points only, as the drawing shows its projection).
const char* const fixtureScript = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
mark = doc.blocks.new('MARK')
mark.add_line((0, 0), (1, 0))
mark.add_line((0, 0), (0, 2))
for tag, ext in (('DOWN_', (0, 0, -1)), ('TILTED_', (0.6, 0, 0.8))):
    a = lambda kind: {'layer': tag + kind, 'extrusion': ext}
    msp.add_arc((-10, 10), 5, 30, 120, dxfattribs=a('ARC'))
    msp.add_arc((0, 0, 3), 2, 300, 60, dxfattribs=a('ARC2'))
    msp.add_circle((3, 4, 2), 2, dxfattribs=a('CIRCLE'))
    lw = msp.add_lwpolyline([(1, 0, 0, 0, 1), (3, 2, 0, 0, 0), (5, 0, 0, 0, -0.5)], format='xyseb', dxfattribs=a('LWPOLYLINE'))
    lw.dxf.elevation = 5
    p2 = msp.add_polyline2d([(1, 1), (2, 3), (4, 1)], dxfattribs=a('POLYLINE'))
    p2.dxf.elevation = (0, 0, 2)
    p2.vertices[0].dxf.bulge = 0.4
    msp.add_blockref('MARK', (2, 3, 1), dxfattribs=dict(a('INSERT'), rotation=30, xscale=2, yscale=3))
    msp.add_text('A', dxfattribs=dict(a('TEXT'), insert=(5, 1, 0.5), rotation=30, height=1))
    h = msp.add_hatch(dxfattribs=a('HATCH'))
    h.paths.add_polyline_path([(0, 0, 0.5), (4, 0, 0), (4, 3, 0)], is_closed=True)
    edges = h.paths.add_edge_path()
    edges.add_line((10, 0), (14, 0))
    edges.add_arc((12, 0), 2, 0, 180, ccw=True)
msp.add_ellipse((1, 2, 0), major_axis=(4, 0, 0), ratio=0.5, start_param=0.25, end_param=2.0,
                dxfattribs={'layer': 'DOWN_ELLIPSE', 'extrusion': (0, 0, -1)})
msp.add_mtext('B', dxfattribs={'layer': 'DOWN_MTEXT', 'extrusion': (0, 0, -1), 'insert': (7, 8, 0), 'rotation': 30})
msp.add_mtext('C', dxfattribs={'layer': 'TILTED_MTEXT', 'extrusion': (0.6, 0, 0.8), 'insert': (7, 9, 0)})
# Dimensions keep their definition points in world coordinates, their text
# point and angle in the plane's.
from ezdxf.math import OCS, Vec3
for tag, ext in (('DOWN_', (0, 0, -1)), ('TILTED_', (0.6, 0, 0.8))):
    dim = msp.add_linear_dim(base=(3, 2), p1=(0, 0), p2=(10, 0), location=(5, 6), angle=20,
                             dxfattribs={'layer': tag + 'DIMENSION'})
    dim.render()
    d = dim.dimension.dxf
    ocs = OCS(ext)
    d.extrusion = ext
    d.text_midpoint = ocs.from_wcs(d.text_midpoint)
    d.angle = ocs.from_wcs(Vec3.from_deg_angle(d.angle)).angle_deg
doc.saveas(sys.argv[1])
)PY";

// Prints for an entity a key such as ARC#1:DOWN_ARC and its points in world coordinates. The
// number counts entities of one kind in modelspace order, so a lost entity also shifts the keys of
// later ones of its kind. Mirroring swaps an arc's start and end, so the ends are sorted and the
// middle point tells which way round the arc goes: from 300 to 60 the sweep is (60 - 300) % 360 =
// 120 and the middle lies at 360. Layers starting with TILTED_ give x and y only, and fewer points
// of the shape.
const char* const worldScript = R"PY(
import math, sys, ezdxf
from ezdxf import path
from ezdxf.math import Vec3
doc = ezdxf.readfile(sys.argv[1])
def out(layer, points, flat):
    values = []
    for p in points:
        values += [p.x, p.y] if flat else [p.x, p.y, p.z]
    print(layer, ' '.join(repr(float(v)) for v in values))
counts = {}
def ends(points):
    return sorted(points, key=lambda p: (round(p.x, 6), round(p.y, 6)))
for e in doc.modelspace():
    kind = e.dxftype()
    # A 2D polyline is saved as a light one: both count as one kind.
    key = 'LWPOLYLINE' if kind == 'POLYLINE' and not e.is_3d_polyline else kind
    counts[key] = counts.get(key, 0) + 1
    layer = '%s#%d:%s' % (key, counts[key], e.dxf.layer)
    flat = e.dxf.layer.startswith('TILTED_')
    ocs = e.ocs()
    if kind == 'ARC':
        s, t = e.dxf.start_angle, e.dxf.end_angle
        sweep = (t - s) % 360
        mid = list(e.vertices([s + sweep / 2]))
        points = [ocs.to_wcs(e.dxf.center)] + ([] if flat else ends(list(e.vertices([s, t]))) + mid)
    elif kind == 'CIRCLE':
        points = [ocs.to_wcs(e.dxf.center)] + ([] if flat else [Vec3(e.dxf.radius, 0, 0)])
    elif kind == 'ELLIPSE':
        tool = e.construction_tool()
        mid = (tool.start_param + ((tool.end_param - tool.start_param) % 6.283185307179586) / 2)
        points = ends([tool.start_point, tool.end_point]) + list(tool.vertices([mid]))
    elif kind in ('LWPOLYLINE', 'POLYLINE'):
        if flat:
            z = e.dxf.elevation if kind == 'LWPOLYLINE' else e.dxf.elevation.z
            xy = e.get_points('xy') if kind == 'LWPOLYLINE' else [v.dxf.location for v in e.vertices]
            points = list(ocs.points_to_wcs([Vec3(p[0], p[1], z) for p in xy]))
        else:
            points = list(path.make_path(e).flattening(0.001, segments=8))
    elif kind == 'INSERT':
        m = e.matrix44()
        points = [m.transform(Vec3(0, 0, 0))] + ([] if flat else [m.transform(Vec3(1, 0, 0)), m.transform(Vec3(0, 1, 0))])
    elif kind == 'TEXT':
        points = [ocs.to_wcs(e.dxf.insert)]
    elif kind == 'MTEXT':
        points = [Vec3(e.dxf.insert)]
    elif kind == 'DIMENSION':
        line = ocs.to_wcs(Vec3.from_deg_angle(e.dxf.angle))
        # The dimension line's direction either way, as a point of a unit circle.
        turn = math.degrees(math.atan2(line.y, line.x)) % 180
        points = [ocs.to_wcs(e.dxf.text_midpoint), Vec3.from_deg_angle(turn)]
    elif kind == 'HATCH':
        if flat:
            continue
        # A save may start a loop elsewhere or run it the other way round.
        points = sorted((p for boundary in path.from_hatch(e) for p in boundary.flattening(0.001, segments=8)),
                        key=lambda p: (round(p.x, 6), round(p.y, 6)))
    else:
        continue
    out(layer, points, flat)
)PY";

using WorldPoints = std::map<std::string, std::vector<double>>;

// Runs worldScript on one file and files the numbers under the key of their line. They stay one
// flat list, two or three per point as the script chose. A failed run is reported here, but the
// function still returns what it could read.
WorldPoints worldPoints(const fs::path& folder, const fs::path& dxf)
{
    int exitCode = 0;
    const std::vector<std::string> lines = runEzdxfScript(folder, worldScript, dxf, exitCode);
    EXPECT_EQ(exitCode, 0) << dxf;
    WorldPoints points;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string layer;
        in >> layer;
        // Makes the entry even when no number follows, so the entity still counts as present.
        std::vector<double>& values = points[layer];
        // Ends at the first word that does not read as a number, or at the end of the line.
        for (double v = 0.0; in >> v;)
            values.push_back(v);
    }
    return points;
}

// Looks up each entity of the read file in the saved one, not the other way round, so extra
// entities in the save do not fail. The tolerance is absolute and applies to each number by
// itself. A failing ASSERT leaves only this function; the calling test goes on.
void expectSamePlaces(const WorldPoints& read, const WorldPoints& saved, double tolerance)
{
    // With nothing read, the loop below would compare nothing and pass.
    ASSERT_FALSE(read.empty());
    for (const auto& [layer, values] : read) {
        const auto found = saved.find(layer);
        ASSERT_NE(found, saved.end()) << layer << " is missing from the saved file";
        // The lengths must agree before the loop below indexes both lists with the same i.
        ASSERT_EQ(found->second.size(), values.size()) << layer;
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(found->second[i], values[i], tolerance) << layer << " value " << i;
    }
}

// The reader that places the fixture's entities also places those of the save, so the program's
// own plane math is not what judges the result.
TEST(DxfObjectCoordinatesEzdxf, SavedEntitiesStayWhereTheFileHadThem)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    SavedLineTypes lineTypes;
    ScopedTempDir dir;
    const fs::path folder = dir.path();
    const fs::path fixture = folder / "object_coordinates.dxf";
    int exitCode = 0;
    const std::vector<std::string> made = runEzdxfScript(folder, fixtureScript, fixture, exitCode);
    // The first line the script printed goes into the message; front() must not be called on an
    // empty list.
    ASSERT_EQ(exitCode, 0) << (made.empty() ? std::string() : made.front());

    DrawingData drawing;
    LayoutSpace& layout = drawing.addLayout();
    const DxfReadResult result =
        readDxfDrawing(fixture, drawing, defaultDxfHost(), &layout, &drawing.imageDefs, &drawing.imageHandles);
    ASSERT_TRUE(result.opened());
    // The tilted plane's entities are named: they are shown flattened.
    const std::wstring flattened = result.notKeptOnSave.list();
    // Each phrase is looked for inside the list, so further entries do not matter. ARC is counted
    // 2 because the fixture puts both ARC and ARC2 on the tilted plane. The tilted text and the
    // tilted 2D polyline are not asked about here.
    for (const wchar_t* kind : {L"2 ARC in a tilted plane", L"1 CIRCLE in a tilted plane", L"1 INSERT in a tilted plane",
                                L"1 HATCH in a tilted plane", L"1 LWPOLYLINE in a tilted plane",
                                L"1 MTEXT in a tilted plane", L"1 DIMENSION in a tilted plane"})
        EXPECT_NE(flattened.find(kind), std::wstring::npos) << kind;

    const fs::path saved = folder / "saved.dxf";
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, drawing, &drawing.imageDefs, error)) << error;
    const WorldPoints before = worldPoints(folder, fixture);
    // Eight entities on each of the two planes make 16; the tilted hatch, which the script skips,
    // leaves 15. One ellipse, two multi-line texts and two dimensions bring it to 20. An entity
    // added to the fixture changes this number if the script prints it.
    EXPECT_EQ(before.size(), 20u);
    // Polylines facing down are compared as the points of their flattened curves, bulges included,
    // so a bulge with the wrong sign shows up here although the vertices are right.
    expectSamePlaces(before, worldPoints(folder, saved), 1e-6);
}

// Mirrored arcs and circles (issue42) and mirrored block references
// (floorplan) of drawings other programs wrote.
TEST(DxfObjectCoordinatesEzdxf, MirroredEntitiesOfRealDrawingsStayInPlace)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const fs::path data = TARVEX_TESTDATA_DIR;
    // The objects below are declared inside the loop, so each drawing starts with its own set.
    for (const char* name : {"skymakerolof-dxf/issue42.dxf", "skymakerolof-dxf/floorplan.dxf"}) {
        SCOPED_TRACE(name);
        SavedLineTypes lineTypes;
        ScopedTempDir dir;
        OpenedDrawing opened(data / name);
        // This ASSERT ends the whole test: if the first drawing does not open, the second is not
        // tried.
        ASSERT_TRUE(opened.opened);
        const fs::path saved = fs::path(dir.path()) / "saved.dxf";
        ASSERT_TRUE(opened.save(saved));
        // The original file is read directly from the test data and the save from the temporary
        // folder. z is compared too, except on layers whose name starts with TILTED_.
        expectSamePlaces(worldPoints(dir.path(), data / name), worldPoints(dir.path(), saved), 1e-6);
    }
}

} // namespace
