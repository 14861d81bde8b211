// Every drawing of the test data opened and saved as the document does:
// each entity and layer comes back as read, including the records the
// drawing only carries, and a second save writes the same file.

#include "drawing_data.h"
#include "linetype_table.h"
#include "dxf_open.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folder of drawings to read. The macro of the next line differs from this one by a single
// underscore and names another folder, the one that holds entity_compare.py. File names in
// kExceptions are relative to this folder.
const fs::path kTestData = TARVEX_TESTDATA_DIR;
const std::string kScripts = TARVEX_TEST_DATA_DIR;

// The linetype list of a new session: a file read adds its own to it, and
// what an earlier file added must not change how the next one reads.
void freshLineTypes()
{
    // Gives an entry that has only its name; the other fields keep the defaults of LineType.
    auto named = [](const wchar_t* name) {
        LineType type;
        type.name = name;
        return type;
    };
    // Assigning replaces the whole list, so what an earlier drawing added is gone and not merely
    // followed by these three. ByLayer and ByBlock take the line type from the layer or the block
    // reference, and Continuous is the plain solid line.
    masterLineTypes() = {named(L"ByLayer"), named(L"ByBlock"), named(L"Continuous")};
    // Has to follow the assignment, so that it is the new list that gets published.
    publishLineTypes();
}

std::string readAll(const fs::path& path)
{
    // Binary mode keeps the line ends as they are on disk. The comparison of two saves is meant to
    // be byte for byte, and firstDifference counts on one character before each line feed when it
    // quotes a line.
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string here and no error, because the iterator
    // is at its end from the start.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What still differs after a round trip: file (or "*" for every file), entity
// kind ("LAYER" for the layer table, "-" for the file), property, and why. A
// row naming the file is taken before a "*" row, so the "*" rows show what
// is still lost in many files.
struct Exception {
    const char* file;
    // Entity type as the comparison script prints it. It goes through matches() like the file, so
    // "*" would be taken here too, though the rows each name one kind, which keeps an exception
    // from covering more than it says.
    const char* kind;
    // Compared for equality only, so "*" has no special meaning here. The spelling must be that of
    // the script's output: "count" where the number of entities differs, otherwise the name of the
    // attribute, such as "start_angle".
    const char* property;
    // Tells the reader of the table why the difference is accepted. The lookup does not consult
    // it, so rows with the same cause can share one text.
    const char* reason;
};

// clang-format off
const Exception kExceptions[] = {
    {"libredwg/example_r13.dwg", "LINE", "colour", "the DXF twin writes the ARC_DIMENSION of the DWG file as an INSERT of a block the DWG file has not"},
    {"libredwg/example_r13.dwg", "MTEXT", "attachment_point", "the DXF twin writes the ARC_DIMENSION of the DWG file as an INSERT of a block the DWG file has not"},
    {"libredwg/example_r13.dwg", "MTEXT", "char_height", "the DXF twin writes the ARC_DIMENSION of the DWG file as an INSERT of a block the DWG file has not"},
    {"libredwg/example_r13.dwg", "MTEXT", "colour", "the DXF twin writes the ARC_DIMENSION of the DWG file as an INSERT of a block the DWG file has not"},
    {"libredwg/example_r13.dwg", "MTEXT", "insert", "the DXF twin writes the ARC_DIMENSION of the DWG file as an INSERT of a block the DWG file has not"},
    {"libredwg/example_r14.dwg", "MTEXT", "count", "the DXF twin writes the ARC_DIMENSION of the DWG file as an INSERT of a block the DWG file has not"},
    {"libredwg/2004/Leader.dwg", "IMAGE", "transparency", "images keep only their placement and definition"},
    {"libredwg/example_2004.dwg", "3DSOLID", "count", "the DWG file holds the modeler data in binary form, which an R2000 DXF cannot hold: dropped and counted on open"},
    {"*", "3DSOLID", "count", "refers to objects, a shape file or a dimension block a save does not write: dropped and counted on open"},
    {"libredwg/example_r14.dwg", "ACAD_PROXY_ENTITY", "count", "proxy entities are dropped and counted on open"},
    {"libredwg/example_r14.dxf", "ACAD_PROXY_ENTITY", "count", "proxy entities are dropped and counted on open"},
    {"libredwg/r14/Leader.dwg", "ACAD_PROXY_ENTITY", "count", "proxy entities are dropped and counted on open"},
    {"libredwg/r14/Leader.dxf", "ACAD_PROXY_ENTITY", "count", "proxy entities are dropped and counted on open"},
    {"*", "ACAD_TABLE", "count", "refers to objects, a shape file or a dimension block a save does not write: dropped and counted on open"},
    {"skymakerolof-dxf/Ceco.NET-Architecture-Tm-53.dxf", "ARC", "start_angle", "a start angle a hair below 360 is held as a hair below 0 and written as 0"},
    {"libredwg/example_r13.dwg", "ARC", "count", "the DXF twin writes the ARC_DIMENSION of the DWG file as an INSERT of a block the DWG file has not"},
    {"libredwg/example_r14.dwg", "ARC", "count", "the DXF twin writes the ARC_DIMENSION of the DWG file as an INSERT of a block the DWG file has not"},
    {"skymakerolof-dxf/issue42.dxf", "ARC", "extrusion", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"*", "ARC_DIMENSION", "count", "refers to objects, a shape file or a dimension block a save does not write: dropped and counted on open"},
    {"skymakerolof-dxf/issue42.dxf", "ARC", "center", "entities facing down are written in world coordinates, without their extrusion"},
    {"skymakerolof-dxf/issue42.dxf", "ARC", "start_angle", "entities facing down are written in world coordinates, without their extrusion"},
    {"skymakerolof-dxf/issue42.dxf", "ARC", "end_angle", "entities facing down are written in world coordinates, without their extrusion"},
    {"skymakerolof-dxf/issue42.dxf", "CIRCLE", "center", "entities facing down are written in world coordinates, without their extrusion"},
    {"skymakerolof-dxf/floorplan.dxf", "INSERT", "insert", "entities facing down are written in world coordinates, without their extrusion"},
    {"skymakerolof-dxf/floorplan.dxf", "INSERT", "rotation", "entities facing down are written in world coordinates, without their extrusion"},
    {"skymakerolof-dxf/floorplan.dxf", "INSERT", "xscale", "entities facing down are written in world coordinates, without their extrusion"},
    {"skymakerolof-dxf/floorplan.dxf", "INSERT", "zscale", "entities facing down are written in world coordinates, without their extrusion"},
    {"netdxf/sample.dxf", "POLYLINE", "vertices", "a spline-fit polyline is written with its frame vertices before its curve vertices"},
    {"ezdxf/malformed/circle_radius_le_0.dxf", "CIRCLE", "count", "a circle of negative radius has no shape: dropped and named on open"},
    {"csharp-dwg-lib/sample_AC1018_ascii.dxf", "CIRCLE", "color_name", "colour book names are not held: the true colour is kept"},
    {"skymakerolof-dxf/issue42.dxf", "CIRCLE", "extrusion", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"csharp-dwg-lib/sample_AC1009_ascii.dxf", "DIMENSION", "dimstyle", "a dimension without a style name is written naming the file's own STANDARD, which ezdxf reads as \"Standard\""},
    {"skymakerolof-dxf/issue42.dxf", "DIMENSION", "dimstyle", "a dimension without a style name is written naming the file's own STANDARD, which ezdxf reads as \"Standard\""},
    {"debian/openscad-testing-data/dim-all.dxf", "DIMENSION", "geometry", "the file names no block for the dimension: a save writes one made for it"},
    {"qcad/flange.dxf", "DIMENSION", "geometry", "the file names no block for the dimension: a save writes one made for it"},
    {"skymakerolof-dxf/dimension-vertical.dxf", "DIMENSION", "geometry", "the file names no block for the dimension: a save writes one made for it"},
    {"dxfjs/linear_dimension_mm.dxf", "DIMENSION", "geometry", "the file names no block for the dimension: a save writes one made for it"},
    {"ezdxf/malformed/duplicate_handles.dxf", "DIMENSION", "geometry", "dimensions that share one block name each get a block of their own"},
    {"libredwg/example_2004.dwg", "DIMENSION", "geometry", "DWG import numbers the dimension blocks anew"},
    {"libredwg/example_r13.dwg", "DIMENSION", "geometry", "DWG import numbers the dimension blocks anew"},
    {"libredwg/example_r14.dwg", "DIMENSION", "geometry", "DWG import numbers the dimension blocks anew"},
    {"debian/openscad-testing-data/dim-all.dxf", "DIMENSION", "text_midpoint", "a radius and an angular text the file leaves at the origin are placed as new ones are, and written where they stand"},
    {"dxfjs/linear_dimension_mm.dxf", "DIMENSION", "text_midpoint", "the file gives the dimension no text position: a save writes where its figure stands"},
    {"libredwg/2000/entities-2d.dwg", "DIMENSION", "text", "the DWG file holds the text \" \" (suppressed), which its twin writes empty"},
    {"libredwg/2000/entities-3d.dwg", "DIMENSION", "text", "the DWG file holds the text \" \" (suppressed), which its twin writes empty"},
    {"debian/openscad-testing-data/ellipse-arc-rot.dxf", "ELLIPSE", "end_param", "an axis ratio above 1 is written with the axes swapped and the parameters turned, as readers require"},
    {"ezdxf/malformed/duplicate_handles.dxf", "ELLIPSE", "end_param", "an axis ratio above 1 is written with the axes swapped and the parameters turned, as readers require"},
    {"debian/openscad-testing-data/ellipse-arc-rot.dxf", "ELLIPSE", "major_axis", "an axis ratio above 1 is written with the axes swapped and the parameters turned, as readers require"},
    {"ezdxf/malformed/duplicate_handles.dxf", "ELLIPSE", "major_axis", "an axis ratio above 1 is written with the axes swapped and the parameters turned, as readers require"},
    {"debian/openscad-testing-data/ellipse-arc-rot.dxf", "ELLIPSE", "ratio", "an axis ratio above 1 is written with the axes swapped and the parameters turned, as readers require"},
    {"ezdxf/malformed/duplicate_handles.dxf", "ELLIPSE", "ratio", "an axis ratio above 1 is written with the axes swapped and the parameters turned, as readers require"},
    {"debian/openscad-testing-data/ellipse-arc-rot.dxf", "ELLIPSE", "start_param", "an axis ratio above 1 is written with the axes swapped and the parameters turned, as readers require"},
    {"ezdxf/malformed/duplicate_handles.dxf", "ELLIPSE", "start_param", "an axis ratio above 1 is written with the axes swapped and the parameters turned, as readers require"},
    {"libredwg/r2.10/entities.dxf", "ENDREP", "count", "entities of this kind that do not build (missing block, hatch edges that do not chain, ...) are dropped"},
    {"dxf-parser/api-cw750-details.dxf", "HATCH", "invisible", "hatches are written from the model's pattern, without pixel size or transparency"},
    {"*", "HATCH", "pixel_size", "hatches are written from the model's pattern, without pixel size or transparency"},
    {"qcad/flange.dxf", "HATCH", "transparency", "hatches are written from the model's pattern, without pixel size or transparency"},
    {"ezdxf/images.dxf", "IMAGE", "brightness", "images keep only their placement and definition"},
    {"*", "IMAGE", "clipping", "images keep only their placement and definition"},
    {"*", "IMAGE", "clipping_boundary_type", "images keep only their placement and definition"},
    {"ezdxf/images.dxf", "IMAGE", "contrast", "images keep only their placement and definition"},
    {"*", "IMAGE", "count_boundary_points", "images keep only their placement and definition"},
    {"ezdxf/images.dxf", "IMAGE", "fade", "images keep only their placement and definition"},
    {"libredwg/2004/Leader.dxf", "IMAGE", "transparency", "images keep only their placement and definition"},
    {"libredwg/example_r13.dwg", "INSERT", "count", "INSERTs of anonymous *X and *T blocks are not read from DWG"},
    {"libredwg/example_r14.dwg", "INSERT", "count", "INSERTs of anonymous *X and *T blocks are not read from DWG"},
    {"skymakerolof-dxf/floorplan.dxf", "INSERT", "extrusion", "an INSERT's extrusion is not held"},
    {"csharp-dwg-lib/sample_AC1018_ascii.dxf", "INSERT", "transparency", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"debian/openscad-testing-data/nothing-decimal-comma-separated.dxf", "LINE", "count",
     "numbers with a decimal comma (\"1,5\") are malformed: their records are damaged, named after the open"},
    {"debian/openscad-testing-data/nothing-decimal-comma-separated.dxf", "LAYER", "colour", "a layer colour of 0, which no layer may have, is taken as 7, named after the open"},
    {"ezdxf/dxf_unicode.dxf", "LAYER", "missing", "a layer name with characters the file's code page lacks is written escaped"},
    {"libredwg/2000/TS1.dwg", "LEADER", "text_height", "the DXF twin leaves out the annotation box the DWG file holds"},
    {"libredwg/2000/TS1.dwg", "LEADER", "text_width", "the DXF twin leaves out the annotation box the DWG file holds"},
    {"libredwg/r14/Leader.dwg", "LEADER", "text_width", "the DXF twin gives another annotation width than the DWG file holds"},
    {"libredwg/example_2000.dwg", "LIGHT", "version", "the twin writes the light's colour in a second group 90, which ezdxf reads as the version"},
    {"libredwg/example_r13.dwg", "LINE", "end", "the DWG reader places the entities of anonymous *X blocks elsewhere"},
    {"csharp-dwg-lib/sample_AC1009_ascii.dxf", "LINE", "extrusion", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"libredwg/example_r12.dxf", "LINE", "extrusion", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"skymakerolof-dxf/issue42.dxf", "LINE", "extrusion", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"libredwg/example_r14.dwg", "LINE", "count", "the DXF twin writes the ARC_DIMENSION of the DWG file as an INSERT of a block the DWG file has not"},
    {"*", "LINE", "invisible", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"libredwg/example_r13.dwg", "LINE", "linetype", "the DWG reader gives a ByBlock linetype and lineweight in a block as ByLayer"},
    {"ezdxf/valid_lineweights.dxf", "LINE", "lineweight", "a lineweight outside the standard list is written as the nearest standard one"},
    {"libredwg/example_r13.dwg", "LINE", "start", "the DWG reader places the entities of anonymous *X blocks elsewhere"},
    {"csharp-dwg-lib/sample_AC1018_ascii.dxf", "LINE", "transparency", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"libredwg/example_2004.dwg", "LINE", "transparency", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"libredwg/example_2004.dxf", "LINE", "transparency", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"netdxf/sample.dxf", "LINE", "transparency", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"dxf-parser/api-cw750-details.dxf", "LWPOLYLINE", "invisible", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"ezdxf/mtext_columns_R2000.dxf", "MTEXT", "count", "the columns of an R2000 MTEXT (texts linked by its extended data) become separate texts"},
    {"libredwg/example_r13.dwg", "MTEXT", "flow_direction", "the DWG file's *X blocks pair up with the twin's by their first letters only, and one of them is not kept"},
    {"libredwg/example_r13.dwg", "MTEXT", "text", "the DWG file's *X blocks pair up with the twin's by their first letters only, and one of them is not kept"},
    {"qcad/example01.dxf", "MTEXT", "text", "a character code page 1250 lacks is written as a \\U+ escape, which ezdxf leaves as it stands"},
    {"libredwg/example_r13.dwg", "MTEXT", "text_direction", "the DWG file's *X blocks pair up with the twin's by their first letters only, and one of them is not kept"},
    {"csharp-dwg-lib/sample_AC1018_ascii.dxf", "MTEXT", "transparency", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"libredwg/example_2004.dwg", "MTEXT", "transparency", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"libredwg/example_2004.dxf", "MTEXT", "transparency", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"netdxf/sample.dxf", "MTEXT", "transparency", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"libredwg/example_r13.dwg", "MTEXT", "width", "the DWG file's *X blocks pair up with the twin's by their first letters only, and one of them is not kept"},
    {"*", "MULTILEADER", "count", "refers to objects, a shape file or a dimension block a save does not write: dropped and counted on open"},
    {"csharp-dwg-lib/sample_AC1015_ascii.dxf", "PDFUNDERLAY", "count", "refers to objects, a shape file or a dimension block a save does not write: dropped and counted on open"},
    {"csharp-dwg-lib/sample_AC1018_ascii.dxf", "PDFUNDERLAY", "count", "refers to objects, a shape file or a dimension block a save does not write: dropped and counted on open"},
    {"netdxf/sample.dxf", "PDFUNDERLAY", "count", "refers to objects, a shape file or a dimension block a save does not write: dropped and counted on open"},
    {"libredwg/example_r13.dwg", "POINT", "count", "the DXF twin writes the ARC_DIMENSION of the DWG file as an INSERT of a block the DWG file has not"},
    {"libredwg/example_r14.dwg", "POINT", "count", "the DXF twin writes the ARC_DIMENSION of the DWG file as an INSERT of a block the DWG file has not"},
    {"libredwg/example_2004.dwg", "REGION", "count", "the DWG file holds the modeler data in binary form, which an R2000 DXF cannot hold: dropped and counted on open"},
    {"csharp-dwg-lib/sample_AC1009_ascii.dxf", "POLYLINE", "default_end_width", "a 2D POLYLINE is written from the model: its widths per vertex, its elevation as its vertices' z"},
    {"csharp-dwg-lib/sample_AC1009_ascii.dxf", "POLYLINE", "default_start_width", "a 2D POLYLINE is written from the model: its widths per vertex, its elevation as its vertices' z"},
    {"csharp-dwg-lib/sample_AC1009_ascii.dxf", "POLYLINE", "elevation", "a 2D POLYLINE is written from the model: its widths per vertex, its elevation as its vertices' z"},
    {"ezdxf/POLI-ALL210_12.DXF", "POLYLINE", "default_end_width", "a 2D POLYLINE is written from the model: its widths per vertex, its elevation as its vertices' z"},
    {"ezdxf/POLI-ALL210_12.DXF", "POLYLINE", "default_start_width", "a 2D POLYLINE is written from the model: its widths per vertex, its elevation as its vertices' z"},
    {"ezdxf/POLI-ALL210_12.DXF", "POLYLINE", "elevation", "a 2D POLYLINE is written from the model: its widths per vertex, its elevation as its vertices' z"},
    {"ezdxf/POLI-ALL210_12.DXF", "POLYLINE", "extrusion", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"ezdxf/POLI-ALL210_12.DXF", "POLYLINE", "thickness", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"ezdxf/POLI-ALL210_12.DXF", "POLYLINE", "vertices", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"libredwg/2000/PolyLine2D.dwg", "POLYLINE", "default_end_width", "a 2D POLYLINE is written from the model: its widths per vertex, its elevation as its vertices' z"},
    {"libredwg/2000/PolyLine2D.dwg", "POLYLINE", "default_start_width", "a 2D POLYLINE is written from the model: its widths per vertex, its elevation as its vertices' z"},
    {"libredwg/2000/PolyLine2D.dxf", "POLYLINE", "default_end_width", "a 2D POLYLINE is written from the model: its widths per vertex, its elevation as its vertices' z"},
    {"libredwg/2000/PolyLine2D.dxf", "POLYLINE", "default_start_width", "a 2D POLYLINE is written from the model: its widths per vertex, its elevation as its vertices' z"},
    {"libredwg/example_r12.dxf", "POLYLINE", "elevation", "a 2D POLYLINE is written from the model: its widths per vertex, its elevation as its vertices' z"},
    {"*", "HATCH", "associative", "a hatch is saved without links to the entities it was made from, so it says it follows none"},
    {"libredwg/r2.10/entities.dxf", "REPEAT", "count", "entities of this kind that do not build (missing block, hatch edges that do not chain, ...) are dropped"},
    {"*", "SHAPE", "count", "refers to objects, a shape file or a dimension block a save does not write: dropped and counted on open"},
    {"csharp-dwg-lib/sample_AC1018_ascii.dxf", "SOLID", "transparency", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"netdxf/sample.dxf", "SOLID", "transparency", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"libredwg/example_r13.dwg", "SOLID", "count", "the DXF twin holds arrow-head blocks the DWG file has not"},
    {"libredwg/example_r14.dwg", "SOLID", "count", "the DXF twin holds arrow-head blocks the DWG file has not"},
    {"libredwg/example_2000.dwg", "SPLINE", "control points", "the DWG keeps a spline its program fitted within a tolerance by its fit points only: drawn through them, named on open"},
    {"libredwg/example_2004.dwg", "SPLINE", "control points", "the DWG keeps a spline its program fitted within a tolerance by its fit points only: drawn through them, named on open"},
    {"libredwg/example_r13.dwg", "SPLINE", "control points", "the DWG keeps a spline its program fitted within a tolerance by its fit points only: drawn through them, named on open"},
    {"libredwg/example_r14.dwg", "SPLINE", "control points", "the DWG keeps a spline its program fitted within a tolerance by its fit points only: drawn through them, named on open"},
    {"dxf-parser/splines.dxf", "SPLINE", "control_point_tolerance", "ezdxf reads the file's second spline without its layer and tolerances (1e-10); the save keeps the file's 0.001"},
    {"dxf-parser/arcs-as-splines.dxf", "SPLINE", "degree", "splines are held in single precision without tolerances, weights or tangents"},
    {"*", "SPLINE", "flags", "splines are held in single precision without tolerances, weights or tangents"},
    {"dxf-parser/splines.dxf", "SPLINE", "layer", "splines are held in single precision without tolerances, weights or tangents"},
    {"*", "SPLINE", "start_tangent", "splines are held in single precision without tolerances, weights or tangents"},
    {"dxf-parser/api-cw750-details.dxf", "TEXT", "invisible", "linetype scale, transparency, visibility, thickness and extrusion are not held"},
    {"ezdxf/malformed/recover01.dxf", "TEXT", "style", "its texts name ROMANS, which it has no STYLE table for: the save keeps the name and adds the style, where ezdxf's recovery reads the original's as Standard"},
    {"debian/freecad-common/A4_Landscape_ISO7200.dxf", "TEXT", "style", "the standard text style is written as \"Standard\" in whatever letter case the file names it"},
    {"csharp-dwg-lib/sample_AC1009_ascii.dxf", "TEXT", "text", "a character code page 1250 lacks is written as a \\U+ escape, which ezdxf leaves as it stands"},
    {"csharp-dwg-lib/sample_AC1009_ascii.dxf", "VIEWPORT", "view_center_point", "an R12 viewport holds its view in extended data only, which ezdxf leaves unread; the save writes it in the record's own groups"},
    {"csharp-dwg-lib/sample_AC1009_ascii.dxf", "VIEWPORT", "view_height", "an R12 viewport holds its view in extended data only, which ezdxf leaves unread; the save writes it in the record's own groups"},
    {"debian/z88-data/b16_n.dxf", "VIEWPORT", "view_center_point", "an R12 viewport holds its view in extended data only, which ezdxf leaves unread; the save writes it in the record's own groups"},
    {"debian/z88-data/b16_n.dxf", "VIEWPORT", "view_height", "an R12 viewport holds its view in extended data only, which ezdxf leaves unread; the save writes it in the record's own groups"},
    {"npm-dxf-writer/drawing.dxf", "POLYLINE", "flags", "a POLYLINE its subclass and vertex flags mark 3D is saved with the 3D flag its group 70 left out"},
    {"npm-tarikjabiri-dxf/drawing.dxf", "POLYLINE", "flags", "a POLYLINE its subclass and vertex flags mark 3D is saved with the 3D flag its group 70 left out"},
    {"npm-dxf-writer/drawing.dxf", "TEXT", "text", "UTF-8 text of a file that names no code page, which ezdxf reads in code page 1252; the save escapes what code page 1250 lacks"},
    {"npm-makerjs/drawing.dxf", "TEXT", "text", "UTF-8 text of a file that names no code page, which ezdxf reads in code page 1252; the save escapes what code page 1250 lacks"},
    {"npm-tarikjabiri-dxf/drawing.dxf", "TEXT", "text", "UTF-8 text of a file that names no code page, which ezdxf reads in code page 1252; the save escapes what code page 1250 lacks"},
    {"npm-tarikjabiri-dxf/drawing.dxf", "TEXT", "style", "the standard text style is written as \"Standard\" in whatever letter case the file names it"},
    {"npm-tarikjabiri-dxf/drawing.dxf", "DIMENSION", "geometry", "the file gives its dimension no block: the save writes the block made for it"},
    {"npm-tarikjabiri-dxf/drawing.dxf", "DIMENSION", "text_midpoint", "the file gives its dimension no block: the save writes the block made for it"},
    {"*", "VIEWPORT", "id", "viewports keep their frame, view, layer and settings; their ids are numbered anew"},
    {"*", "VIEWPORT", "status", "viewports keep their frame, view, layer and settings; their ids are numbered anew"},
};
// clang-format on

bool matches(const char* pattern, const std::string& value)
{
    // The pattern is made a std::string before it is compared with "*", since comparing two char
    // pointers would compare addresses and not text. The star stands for a whole value and not for
    // a part of one.
    return value == pattern || std::string(pattern) == "*";
}

// The row that lists a difference, a row naming the file before one for
// every file; -1 when none does.
int exceptionRow(const std::string& file, const std::string& kind, const std::string& property)
{
    // Remembers a "*" row while the search goes on, because a row naming the file may stand
    // further down. For a 3DSOLID count, libredwg/example_2004.dwg gets the row of its own name,
    // and a file without such a row gets the "*" row.
    int wildcard = -1;
    for (int i = 0; i < static_cast<int>(std::size(kExceptions)); ++i) {
        const Exception& e = kExceptions[i];
        // Kind and property must both fit before the file is looked at. The property is a
        // std::string on one side, so this compares text.
        if (!matches(e.kind, kind) || e.property != property)
            continue;
        // A row naming the file ends the search at once, even when a "*" row has been seen before
        // it.
        if (e.file == file)
            return i;
        // Keeps the first "*" row only. A second one for the same kind and property would never be
        // returned, and the test would then report it as no longer needed.
        if (wildcard < 0 && matches(e.file, file))
            wildcard = i;
    }
    // Reached when no row names the file: the index of the "*" row, or still -1, which the caller
    // turns into a failure.
    return wildcard;
}

// Each test gets a temporary folder and a SavedLineTypes of its own. The latter is needed because
// freshLineTypes overwrites a list that all drawings share, which would otherwise stay changed for
// the tests that run afterwards.
class DxfCarryRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the minimum counts further down do
        // not fail where the data is absent. The check for ezdxf is left to the single tests,
        // because two of them work without Python. The tests that write their own input are
        // skipped here as well.
        if (!fs::is_directory(kTestData))
            GTEST_SKIP() << "no test data";
    }
    ScopedTempDir env;
    SavedLineTypes lineTypes;
};

} // namespace

// Works in three steps: every drawing is opened and saved and noted in a list, one Python run
// compares all the pairs of the list, and each difference reported is looked up in kExceptions.
// The check goes both ways. A difference without a row fails, and so does a row that no difference
// needed, so when a property starts to come back its row has to be removed in the same change.
TEST_F(DxfCarryRoundTrip, EveryEntityAndLayerComesBackOrIsAListedException)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    // Holds one line per drawing, with tabs between the original, the saved file, the scope and
    // the name used in kExceptions. With the list the interpreter starts once for the whole data
    // and not once per drawing.
    const fs::path listPath = env.file("entities.txt");
    std::ofstream list(listPath);
    int saved = 0;
    const std::vector<fs::path> files = roundTripDrawings(kTestData);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path& path = files[i];
        // What the saved file is compared with. A DXF file is its own original. ezdxf reads DXF,
        // so a DWG file is compared with the DXF file of the same name beside it:
        // libredwg/example_r13.dwg with libredwg/example_r13.dxf. Differences between those two
        // files themselves therefore show up too, and many rows for .dwg files are about them.
        fs::path original = path;
        std::string scope = "all";
        if (isDwg(path)) {
            original.replace_extension(".dxf");
            scope = "model";
        }
        // Has to come before the drawing is opened: the read adds the file's line types to the
        // list, and a reset after it would take them away before the save.
        freshLineTypes();
        OpenedDrawing opened(path);
        // A drawing that does not open is passed over without a failure. The minimum of saved
        // files checked after the loop keeps the test from succeeding when hardly anything opens.
        if (!opened.opened)
            continue;
        // Numbered by position, because several folders hold files of the same name, such as
        // Leader.dwg in libredwg/2004 and libredwg/r14, and every output must still be there when
        // the script runs after the loop. A drawing that did not open leaves a gap in the numbers.
        const fs::path output = env.file("out" + std::to_string(i) + ".dxf");
        ASSERT_TRUE(opened.save(output)) << path;
        // Counts the lines of the list, since nothing between here and the writing of the line
        // leaves the round. The script's closing count is held against it.
        ++saved;
        if (!fs::exists(original))
            original = output; // a DWG file without a twin: only the audit speaks
        // The last field is the name that comes back in the script's output and is looked up in
        // kExceptions. It is taken from path and not from original, so a DWG file keeps its .dwg
        // name there although its DXF twin was compared.
        list << original.string() << "\t" << output.string() << "\t" << scope << "\t"
             << fs::relative(path, kTestData).string() << "\n";
    }
    // Brings the buffered lines to disk before Python reads them. The stream lives until the end
    // of the test, so waiting for its destructor would be too late.
    list.close();
    ASSERT_GT(saved, 50);

    const std::vector<std::string> lines =
        runPythonLines("'" + kScripts + "/entity_compare.py' '" + listPath.string() + "'");
    // back() on an empty vector is undefined, so a run without any output has to end the test
    // here.
    ASSERT_FALSE(lines.empty());
    // The script's last line gives the number of pairs it compared. A run that broke off halfway
    // would report fewer differences and look better than it was; this line tells the two apart.
    // It is an EXPECT, so the differences that did arrive are still listed.
    EXPECT_EQ(lines.back(), "compared\t" + std::to_string(saved));
    // One set for each row of kExceptions, under the same index. A set, because a file can report
    // the same difference several times and should be printed once.
    std::vector<std::set<std::string>> filesOfRow(std::size(kExceptions));
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string file, kind, property;
        // A difference has three fields, and the last getline takes the rest of the line as the
        // property. The closing line has two: for "compared" and a number, file and kind are
        // filled, the third read fails and the line is passed over.
        if (!std::getline(in, file, '\t') || !std::getline(in, kind, '\t') || !std::getline(in, property))
            continue; // ezdxf's notes on what it recovered, and the count
        // With no readable original there is nothing to compare, so this is neither a failure nor
        // in need of a row. It has to be sorted out before the lookup, which would not find it.
        if (property == "original unreadable")
            continue;
        // The row's index does double duty: negative means the difference is not listed, otherwise
        // it selects the set that proves the row is still needed.
        const int row = exceptionRow(file, kind, property);
        if (row < 0)
            ADD_FAILURE() << file << ": " << kind << " " << property;
        else
            filesOfRow[static_cast<std::size_t>(row)].insert(file);
    }
    // A row nothing needs any more hides the next loss of its kind. With
    // TARVEX_SHOW_EXCEPTION_FILES set, the files each "*" row covers are
    // printed, for whoever narrows one down.
    for (std::size_t i = 0; i < std::size(kExceptions); ++i) {
        // A row counts as used only if it was returned in this run. It therefore fails when its
        // difference is gone, but also when the drawing it names is missing from the data or did
        // not open. A "*" row is credited only with files that have no row of their own, so it
        // becomes superfluous once the last of them gets one.
        const Exception& e = kExceptions[i];
        if (filesOfRow[i].empty())
            ADD_FAILURE() << "exception no longer needed: " << e.file << " " << e.kind << " " << e.property;
        else if (std::string(e.file) == "*" && std::getenv("TARVEX_SHOW_EXCEPTION_FILES"))
            for (const std::string& file : filesOfRow[i])
                std::cout << "* " << e.kind << " " << e.property << ": " << file << "\n";
    }
}

namespace {

// The first pair of two saves that differs, as "record code: a | b"; empty
// when the files are the same bytes.
std::string firstDifference(const std::string& a, const std::string& b)
{
    // DXF text is a sequence of line pairs, a group code and then its value, so both texts are
    // read two lines at a time and compared pair by pair.
    std::istringstream inA(a);
    std::istringstream inB(b);
    std::string record;
    std::string codeA, codeB, valueA, valueB;
    while (std::getline(inA, codeA) && std::getline(inA, valueA)) {
        // Here the first text still had a pair and the second has none. The opposite case ends the
        // loop and is found after it.
        if (!std::getline(inB, codeB) || !std::getline(inB, valueB))
            return "the second file is shorter";
        // A difference in the code alone is reported too, but only the first text's code is shown.
        // The last character of each quoted line is cut off, which is the carriage return left
        // when a line ending in CR LF is read up to the LF. For an empty line size() - 1 wraps to
        // a huge number, and substr still gives an empty string.
        if (codeA != codeB || valueA != valueB)
            return record + " " + codeA.substr(0, codeA.size() - 1) + ": " + valueA.substr(0, valueA.size() - 1) +
                   " | " + valueB.substr(0, valueB.size() - 1);
        // atoi skips leading blanks and stops at the first character that is no digit, so a padded
        // code with a carriage return, such as "  0" and CR, still gives 0.
        const int code = std::atoi(codeA.c_str());
        // Updated only after the pair was found equal. When two records differ in their kind
        // itself, the report therefore names the record before them, the last one both texts
        // share.
        if (code == 0 || code == 9)
            record = valueA.substr(0, valueA.size() - 1);
    }
    // The first text has run out of pairs. Any line left in the second means it goes on further.
    if (std::getline(inB, codeB))
        return "the second file is longer";
    // getline hides whether the last line ended in a line feed, so equal pairs do not prove equal
    // bytes. The whole texts decide, and the empty string stands for no difference.
    return a == b ? "" : "the files differ after their last record";
}

} // namespace

// A first save may change what the input held, which is why the test above has a table of
// exceptions. What the save wrote has to be stable: read and saved once more, it must give the
// same bytes, with no exceptions. This needs no Python, so it runs without ezdxf.
TEST_F(DxfCarryRoundTrip, SavingWhatASaveWroteWritesTheSameFile)
{
    int compared = 0;
    for (const fs::path& path : roundTripDrawings(kTestData)) {
        freshLineTypes();
        OpenedDrawing first(path);
        if (!first.opened)
            continue;
        // The same two names serve for each drawing. That works because both files are compared
        // before the next round writes over them.
        const fs::path once = env.file("once.dxf");
        const fs::path twice = env.file("twice.dxf");
        ASSERT_TRUE(first.save(once)) << path;
        // Without this second reset the list would still hold the line types the first read added.
        // The second read would then start from another state than the first, and a line type lost
        // in the save could go unnoticed.
        freshLineTypes();
        OpenedDrawing second(once);
        // Unlike an input drawing, which may be refused and passed over, a file written by the
        // save has to open, so a refusal here is a failure.
        ASSERT_TRUE(second.opened) << path;
        ASSERT_TRUE(second.save(twice)) << path;
        ++compared;
        const std::string name = fs::relative(path, kTestData).string();
        const std::string difference = firstDifference(readAll(once), readAll(twice));
        // An EXPECT, so the loop goes on and one run names every drawing that is not stable, each
        // with the first pair that differs.
        EXPECT_TRUE(difference.empty()) << name << ": the second save differs at " << difference;
    }
    // Drawings that did not open were passed over in silence, so without a minimum the test could
    // succeed having compared nothing.
    EXPECT_GT(compared, 50);
}

// The ATTRIBs of an INSERT come back after it with their values.
TEST_F(DxfCarryRoundTrip, AttributesFollowTheirInsertWithTheirValues)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    // Relies on one drawing of the test data, so the test is skipped where the folder exists but
    // this file does not.
    const fs::path path = kTestData / "ezdxf/multi_insert_with_attribs.dxf";
    if (!fs::exists(path))
        GTEST_SKIP() << path;
    freshLineTypes();
    OpenedDrawing opened(path);
    ASSERT_TRUE(opened.opened);
    const std::string saved = env.file("attribs.dxf");
    ASSERT_TRUE(opened.save(saved));
    const std::string script = env.file("attribs.py");
    // The unnamed stream is destroyed at the end of the statement, which closes the script before
    // Python opens it. The script prints one line per INSERT with its block name, its place
    // rounded to six decimals and the tag and text of each ATTRIB, then the number of audit
    // errors.
    std::ofstream(script) << "import sys, ezdxf\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "for i in doc.modelspace().query('INSERT'):\n"
                             "    print(i.dxf.name, i.dxf.insert.round(6), [(a.dxf.tag, a.dxf.text) for a in i.attribs])\n"
                             "print('audit', len(doc.audit().errors))\n";
    // The same script reads the input and the saved file, so the two lists can be compared as they
    // are, without expected values written here. The single quotes keep a path with spaces one
    // argument.
    const std::vector<std::string> before = runPythonLines("'" + script + "' '" + path.string() + "'");
    const std::vector<std::string> after = runPythonLines("'" + script + "' '" + saved + "'");
    // One INSERT and the audit line at least. Otherwise two runs that both printed nothing would
    // count as equal.
    ASSERT_GE(before.size(), 2u);
    // Makes sure the input has attributes to lose: if the first INSERT showed none, the comparison
    // below would hold even if the save dropped them all.
    EXPECT_NE(before.front().find("XPOS"), std::string::npos) << before.front();
    // Compares order as well as content, and with the last line also the audit: the saved file
    // must have exactly as many errors as the input.
    EXPECT_EQ(after, before);
}

namespace {

// A drawing with records the model does not build: in order among lines in
// model space (a SOLID with data of an application the file never
// registered), in paper space, in a block, ATTRIBs after their INSERT, and
// what is not read: a MULTILEADER naming its style object (a save could not
// keep it valid), an INSERT of a missing block with its ATTRIB, an ATTRIB
// without an INSERT.
const char* const kCarriedFixture =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
    "0\nLAYER\n2\nWalls\n70\n0\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n8\n0\n2\nTAG\n70\n2\n10\n0\n20\n0\n30\n0\n"
    "0\nATTDEF\n5\n40\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n0\n30\n0\n40\n1\n1\n?\n"
    "7\nRomans\n100\nAcDbAttributeDefinition\n3\nName?\n2\nNAME\n70\n0\n"
    "0\nSOLID\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n13\n1\n23\n1\n33\n0\n"
    "0\nENDBLK\n8\n0\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
    "0\nSOLID\n5\nA0\n102\n{ACAD_REACTORS\n330\nFF\n102\n}\n330\n1F\n8\nWalls\n62\n3\n"
    "10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n12\n0\n22\n2\n32\n0\n13\n2\n23\n2\n33\n0\n"
    "1001\nOTHERAPP\n1000\nkept\n"
    "0\nLINE\n8\n0\n10\n5\n20\n5\n30\n0\n11\n6\n21\n5\n31\n0\n"
    "0\nINSERT\n8\n0\n66\n1\n2\nTAG\n10\n3\n20\n4\n30\n0\n"
    "0\nATTRIB\n8\nWalls\n10\n3\n20\n4\n30\n0\n40\n1\n1\nDoor 7\n2\nNAME\n70\n0\n"
    "0\nSEQEND\n8\n0\n"
    "0\nXLINE\n8\nNowhere\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
    "0\nMULTILEADER\n8\n0\n340\n12E\n"
    "0\nINSERT\n8\n0\n66\n1\n2\nMISSING\n10\n0\n20\n0\n30\n0\n"
    "0\nATTRIB\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\ngone\n2\nX\n70\n0\n0\nSEQEND\n8\n0\n"
    "0\nATTRIB\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nlost\n2\nX\n70\n0\n"
    "0\nRAY\n67\n1\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
    "0\nENDSEC\n0\nEOF\n";

// Lists each space in file order, so a record that came back in the wrong place shows just as a
// lost one does. For SOLID and XLINE it also prints whether the layer is in the layer table, and
// for the block's first entity, the ATTDEF, whether its text style is in the style table. The
// fixture defines neither the layer Nowhere nor the style Romans, so both answers are True only if
// the save adds them.
const char* const kCarriedShow = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
print("model", [e.dxftype() for e in msp])
print("paper", [e.dxftype() for e in doc.layout("Layout1")])
print("block", [e.dxftype() for e in doc.blocks.get("TAG")])
for e in msp:
    if e.dxftype() in ("SOLID", "XLINE"):
        print(e.dxftype(), e.dxf.layer, e.dxf.color, e.has_xdata("OTHERAPP"), doc.layers.has_entry(e.dxf.layer))
for i in msp.query("INSERT"):
    print("attribs", [(a.dxf.tag, a.dxf.text, a.dxf.layer) for a in i.attribs])
print("style", doc.blocks.get("TAG")[0].dxf.style in doc.styles)
print("audit", [str(e.message) for e in doc.audit().errors])
)PY";

} // namespace

TEST_F(DxfCarryRoundTrip, RecordsTheDrawingDoesNotBuildAreWrittenBackInTheirPlace)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const fs::path input = env.file("carried.dxf");
    // Written through an unnamed stream, so the file is complete and closed before readDxfDrawing
    // opens it in the lines below.
    std::ofstream(input) << kCarriedFixture;

    freshLineTypes();
    DrawingData drawing;
    // The reader is handed this layout for the paper space of the file. The fixture's RAY has
    // group 67 set to 1, which places it there, and the script later finds it in Layout1.
    LayoutSpace& layout = drawing.addLayout();
    const DxfReadResult result = readDxfDrawing(input, drawing, defaultDxfHost(), &layout);
    ASSERT_TRUE(result.opened());
    // Two ATTRIBs are named: the one behind the INSERT of MISSING, which falls with its INSERT,
    // and the one that follows no INSERT at all. The ATTRIB with "Door 7" is not among them,
    // because its INSERT of TAG is kept.
    EXPECT_EQ(result.notRead.list(), L"2 ATTRIB, 1 INSERT, 1 MULTILEADER");
    // What could not be read has just been named. The records that were read, such as the SOLIDs,
    // the XLINE and the RAY, are written back, so no further loss may be announced for the save.
    EXPECT_TRUE(result.notKeptOnSave.empty());

    const fs::path saved = env.file("saved.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error));
    const std::string script = env.file("show.py");
    std::ofstream(script) << kCarriedShow;
    // The SOLID has layer Walls, colour 3 from its group 62 and the data of OTHERAPP, hence True.
    // The XLINE has no group 62, which ezdxf shows as 256, ByLayer, and no extended data, hence
    // False. In the first line the SOLID must stand between the two LINEs as in the fixture; the
    // MULTILEADER and the INSERT of MISSING are absent. The empty audit matters because the
    // fixture's SOLID names handles, FF and 1F, that no record of the file has.
    const std::vector<std::string> expected = {
        "model ['LINE', 'SOLID', 'LINE', 'INSERT', 'XLINE']",
        "paper ['RAY']",
        "block ['ATTDEF', 'SOLID']",
        "SOLID Walls 3 True True",
        "XLINE Nowhere 256 False True",
        "attribs [('NAME', 'Door 7', 'Walls')]",
        "style True",
        "audit []",
    };
    // Compares the whole output at once, so an additional entity in any of the three lists fails
    // as surely as a missing one.
    EXPECT_EQ(runPythonLines("'" + script + "' '" + saved.string() + "'"), expected);
}

// The counterpart of the test above: what the model builds itself must not be carried as well,
// since carried records are written back and the save would then hold the entity twice.
TEST_F(DxfCarryRoundTrip, APlainDrawingCarriesNothing)
{
    const fs::path input = env.file("lines.dxf");
    // Only an ENTITIES section, without tables or blocks, so nothing but the LINE and the POLYLINE
    // could give the drawing something to carry.
    std::ofstream(input) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"
                            "0\nPOLYLINE\n8\n0\n66\n1\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n0\nVERTEX\n8\n0\n10\n1\n20\n0\n"
                            "0\nSEQEND\n8\n0\n0\nENDSEC\n0\nEOF\n";
    DrawingData drawing;
    const DxfReadResult result = readDxfDrawing(input, drawing, defaultDxfHost(), nullptr);
    ASSERT_TRUE(result.opened());
    EXPECT_TRUE(drawing.carried.empty());
    // An empty carried list alone could also mean that records were dropped. Together with this
    // check and the count below it shows that they were built.
    EXPECT_TRUE(result.notRead.empty());
    // The LINE and the POLYLINE. The two VERTEX records and the SEQEND are part of the POLYLINE
    // and must not count as entities of their own.
    EXPECT_EQ(drawing.model.entities.size(), 2u);
}
