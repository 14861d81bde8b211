// Each entity kind with its own layer, linetype, lineweight, colour, true
// colour and z, made by ezdxf, opened and saved as the document does: the
// model holds what the file gave and the saved file gives it back.

#include "block_ref.h"
#include "color_palette.h"
#include "ezdxf_runner.h"
#include "linetype_table.h"
#include "opened_drawing.h"
#include "raster_image.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Every row sets a different linetype, lineweight and colour, so that a
// property taken from the wrong place shows.
const char* const kScript = R"PY(
import math
import sys
import ezdxf

def write(path):
    doc = ezdxf.new("R2010", setup=True)
    doc.layers.add("Walls", color=1)
    msp = doc.modelspace()
    block = doc.blocks.new("Door")
    block.add_line((0, 0), (1, 0))

    def a(linetype, lineweight, colour):
        attribs = {"layer": "Walls", "linetype": linetype, "lineweight": lineweight}
        if isinstance(colour, str):
            attribs["true_color"] = int(colour, 16)
        else:
            attribs["color"] = colour
        return attribs

    msp.add_line((0, 0, 1), (5, 5, 2), dxfattribs=a("DASHED", -2, 0))
    msp.add_point((1, 2, 3), dxfattribs=a("BYBLOCK", -3, "123456"))
    msp.add_circle((0, 0, 4), 2, dxfattribs=a("CONTINUOUS", 35, "FF0000"))
    msp.add_arc((0, 0, 5), 2, 10, 80, dxfattribs=a("DASHED", 0, 5))
    msp.add_ellipse((0, 0, 6), major_axis=(3, 0), ratio=0.5, dxfattribs=a("BYBLOCK", 211, 0))
    msp.add_open_spline([(0, 0), (1, 2), (2, 0), (3, 2)], dxfattribs=a("CONTINUOUS", -2, "00FF80"))
    msp.add_text("T", dxfattribs=dict(a("DASHED", 50, 3), insert=(1, 1, 7), height=2))
    msp.add_mtext("M", dxfattribs=dict(a("BYBLOCK", -3, "ABCDEF"), insert=(2, 2, 8), char_height=2))
    msp.add_blockref("Door", (3, 3, 9), dxfattribs=dict(a("CONTINUOUS", 25, 0), xscale=2, yscale=3, zscale=4))
    msp.add_lwpolyline([(0, 0), (4, 0), (4, 3)], dxfattribs=dict(a("DASHED", -2, 6), elevation=10))
    msp.add_polyline2d([(0, 0), (4, 0), (4, 3)], dxfattribs=dict(a("BYBLOCK", 18, "00FF00"), elevation=(0, 0, 11)))
    msp.add_polyline3d([(0, 0, 1), (4, 0, 2)], dxfattribs=a("CONTINUOUS", -3, 2))
    hatch = msp.add_hatch(dxfattribs=a("DASHED", 70, "FFFF00"))
    hatch.paths.add_polyline_path([(0, 0), (4, 0), (4, 4)], is_closed=True)
    dim = msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), location=(30, 40),
                             dxfattribs=a("BYBLOCK", 13, 4))
    dim.render()
    image_def = doc.add_image_def(filename="picture.png", size_in_pixel=(640, 480))
    image = msp.add_image(image_def, insert=(1, 2), size_in_units=(6.4, 4.8), rotation=30,
                          dxfattribs=a("CONTINUOUS", 40, "808080"))
    paper = doc.layouts.active_layout()
    paper.add_viewport(center=(100, 50), size=(80, 40), view_center_point=(7, 8), view_height=20,
                       dxfattribs=a("DASHED", 30, 6))
    doc.saveas(path)

def show(path):
    doc = ezdxf.readfile(path)
    for space in (doc.modelspace(), doc.layouts.active_layout()):
        for e in space:
            d = e.dxf
            kind = e.dxftype()
            if kind == "VIEWPORT" and d.id == 1:
                continue
            if kind == "POLYLINE" and not e.is_3d_polyline:
                kind = "LWPOLYLINE"
            z = {"TEXT": lambda: d.insert.z, "MTEXT": lambda: d.insert.z, "INSERT": lambda: d.insert.z,
                 "CIRCLE": lambda: d.center.z, "ARC": lambda: d.center.z, "ELLIPSE": lambda: d.center.z,
                 "LWPOLYLINE": lambda: d.get("elevation", 0) if e.dxftype() == "LWPOLYLINE" else d.elevation.z,
                 "POINT": lambda: d.location.z, "LINE": lambda: d.start.z}.get(kind, lambda: 0)()
            colour = "#%06X" % d.true_color if d.hasattr("true_color") else str(d.get("color", 256))
            extra = ""
            if kind == "INSERT":
                extra = "%g %g %g" % (d.xscale, d.yscale, d.zscale)
            elif kind == "IMAGE":
                extra = "%.2f" % math.degrees(math.atan2(d.u_pixel.y, d.u_pixel.x))
            elif kind == "DIMENSION":
                extra = "%d %g %g" % (d.dimtype & 128, d.text_midpoint.x, d.text_midpoint.y)
            print(kind, d.layer, d.get("linetype", "BYLAYER").upper(), d.get("lineweight", -1), colour, "%g" % z,
                  extra)

{"write": write, "show": show}[sys.argv[1]](sys.argv[2])
)PY";

// Starts from a linetype table of three basic entries and skips when ezdxf is missing, because
// both the input drawing and the check of the saved one are made with it.
class DxfEntityProperties : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ezdxfAvailable())
            GTEST_SKIP() << "ezdxf is not installed";
        // DASHED is left out of the table assigned here, so an entity naming it depends on the
        // linetype its own drawing defines.
        masterLineTypes() = {{L"ByLayer", L"", {}, 0.0}, {L"ByBlock", L"", {}, 0.0}, {L"Continuous", L"", {}, 0.0}};
        publishLineTypes();
    }

    // Both members are constructed before SetUp runs, so lineTypes already exists when the master
    // table is replaced there, and both outlive the test body.
    ScopedTempDir env;
    SavedLineTypes lineTypes;
};

// Writes the Python script into the folder and runs it in one of its two modes: "write" makes the
// drawing at the given path, "show" prints one line per entity. The returned lines are what the
// test compares, so the order of entities in the file matters.
std::vector<std::string> ezdxf(const std::filesystem::path& folder, const std::string& mode,
                               const std::filesystem::path& dxf)
{
    const std::filesystem::path script = folder / "properties.py";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python opens it.
    std::ofstream(script) << kScript;
    // The single quotes keep a path with spaces in one argument.
    return runPythonLines("'" + script.string() + "' " + mode + " '" + dxf.string() + "'");
}

// Checks two stages apart: the model after opening, against the table of rows, and the saved file,
// against what ezdxf showed of the input. A property lost on reading therefore fails in the first
// stage and one lost on writing in the second.
TEST_F(DxfEntityProperties, EveryKindKeepsItsPropertiesFromRecordToEntityToFile)
{
    const std::filesystem::path made = env.file("made.dxf");
    ezdxf(env.path(), "write", made);
    const std::vector<std::string> before = ezdxf(env.path(), "show", made);
    // Fifteen modelspace entities and the one paper space viewport; the script passes over the
    // viewport with id 1. Without this check an empty output before and after the save would
    // compare equal.
    ASSERT_EQ(before.size(), 16u);

    OpenedDrawing opened(made);
    ASSERT_TRUE(opened.opened);

    // What the model holds, per kind in file order: lineweight setting, z
    // of the first vertex, and the colour with its true-colour mark.
    struct Row {
        int typeCode;
        // As DXF codes it: hundredths of a millimetre, or -2 for by block and -3 for the default.
        int lineWeightSetting;
        double z;
        // The colour index the file gives, with 0 for by block. Where the file gives a true colour
        // alone, the row expects the nearest palette index.
        int colorSetting;
        std::uint32_t color; // packed, red lowest; 0 where a setting says it all
    };
    // The rows follow the order in which the script adds its entities. Packed colours have their
    // bytes turned round against the script's RRGGBB text: "123456" there is 0x563412 here, and
    // "FF0000" is 0x0000FF.
    const Row rows[] = {
        {EntityTypeLine, -2, 1.0, 0, 0},
        {EntityTypePoint, -3, 3.0, nearestColorIndex(0x563412), 0x563412},
        {EntityTypeCircle, 35, 4.0, 1, 0x0000FF | TrueColorMark},
        {EntityTypeArc, 0, 5.0, 5, 0},
        {EntityTypeEllipse, 211, 6.0, 0, 0},
        {EntityTypeSpline, -2, 0.0, nearestColorIndex(0x80FF00), 0x80FF00},
        {EntityTypeText, 50, 7.0, 3, 0},
        {EntityTypeMText, -3, 8.0, nearestColorIndex(0xEFCDAB), 0xEFCDAB},
        {EntityTypeBlockRef, 25, 9.0, 0, 0},
        {EntityTypePolyline, -2, 10.0, 6, 0},
        {EntityTypePolyline, 18, 11.0, 3, 0x00FF00 | TrueColorMark},
        {EntityType3DPolyline, -3, 1.0, 2, 0},
        {EntityTypeHatch, 70, 0.0, 7, 0x00FFFF}, // ezdxf gives the index 7 beside the true colour
        {EntityTypeDimension, 13, 0.0, 4, 0},
        {EntityTypeRasterImage, 40, 0.0, nearestColorIndex(0x808080), 0x808080 | TrueColorMark},
    };
    const EntityList& entities = opened.drawing.model.entities;
    // Fatal, because the loop and the fixed indexes 8 and 14 below rely on it. The paper space
    // viewport has no row: it is checked through the saved file alone.
    ASSERT_EQ(entities.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const mmObject& e = *entities[i];
        const Row& row = rows[i];
        EXPECT_EQ(e.typeCode, row.typeCode);
        EXPECT_EQ(e.lineWeightSetting, row.lineWeightSetting);
        EXPECT_EQ(e.colorSetting, row.colorSetting);
        // The whole packed value is compared, so a TrueColorMark that is missing, or present where
        // the row has none, fails as well.
        if (row.color != 0) {
            EXPECT_EQ(static_cast<std::uint32_t>(e.color), row.color);
        }
        // For hatches, dimensions and images the first vertex is not compared with the row. For a
        // line it is the start point, hence z 1 and not the end's 2.
        if (e.vertices.count > 0 && row.typeCode != EntityTypeHatch && row.typeCode != EntityTypeDimension &&
            row.typeCode != EntityTypeRasterImage) {
            EXPECT_EQ(e.vertices[0].z, row.z);
        }
        // The script gives each entity a linetype other than BYLAYER, so finding that setting
        // means the file's own was dropped. Which linetype it is shows in the comparison after the
        // save.
        EXPECT_NE(e.lineTypeSetting, LineTypeByLayer);
    }
    // Row 8 is the INSERT and row 14 the IMAGE; a new row put before them must move these indexes,
    // or the casts hit another type.
    EXPECT_EQ(static_cast<const mmBlockRef&>(*entities[8]).scaleZ, 4.0);
    // A tolerance is needed here: the file holds the image's pixel vectors and no angle, so the 30
    // degrees come back through trigonometry.
    EXPECT_NEAR(static_cast<const GLTexture&>(*entities[14]).rotation, 30.0, 1e-9);

    const std::filesystem::path saved = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    // Compares layer, linetype, lineweight, colour, z and the extra values of each entity, in
    // order. The script prints a 2D POLYLINE under the name LWPOLYLINE, so saving one as the other
    // is no difference.
    EXPECT_EQ(ezdxf(env.path(), "show", saved), before);
}

} // namespace
