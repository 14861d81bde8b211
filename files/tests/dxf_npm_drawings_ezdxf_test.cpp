// Drawings of three JavaScript DXF libraries (testdata/npm-*): opened and
// saved, the save read by ezdxf holds the texts, heights, z values, flags
// and header values the file gave.

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "ezdxf_runner.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kTestData = TARVEX_TESTDATA_DIR;

// Prints the header, up to three layers and then the entities in modelspace order, one line each.
// The test compares them as an ordered list, so a changed order fails just as a changed value
// does. A layer the file lacks prints nothing, which is why the first drawing expects no line for
// "texts"; entities of other kinds print nothing either. In a polyline's line, flags & 1 is the
// closed bit, followed by the vertex points and the vertex flags.
const char* const kShow = R"PY(
import sys, ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode
doc = ezdxf.readfile(sys.argv[1])
# None of the files names its current linetype, text, dimension or
# multiline style: the format's defaults, not a table's first entry.
names = ("$CLAYER", "$INSUNITS", "$CELTYPE", "$TEXTSTYLE", "$DIMSTYLE", "$CMLSTYLE")
print("header", *(doc.header.get(name) for name in names))
for name in ("0", "center", "texts"):
    if name in doc.layers:
        layer = doc.layers.get(name)
        print("layer", name, layer.dxf.color)
for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "TEXT":
        print("text", decode_dxf_unicode(e.dxf.text), e.dxf.height, e.dxf.insert.z)
    elif kind == "POLYLINE":
        print("polyline", "3D" if e.is_3d_polyline else "2D", e.dxf.flags & 1,
              [tuple(v.dxf.location) for v in e.vertices], [v.dxf.flags for v in e.vertices])
    elif kind == "LWPOLYLINE":
        print("lwpolyline", e.closed, [tuple(p) for p in e.get_points("xyb")])
    elif kind == "LINE":
        print("line", tuple(e.dxf.start), tuple(e.dxf.end))
    elif kind in ("CIRCLE", "ARC"):
        print(kind.lower(), tuple(e.dxf.center), e.dxf.radius)
)PY";

// The path is relative to kTestData; the lines stand in the order kShow prints them.
struct Drawing {
    const char* file;
    std::vector<std::string> saved;
};

// The literal is cut after some escapes because a hex escape takes in every hex digit that follows
// it: \x98 directly before 25 would be read as the single escape \x9825. The leading word is the
// one kShow prints before a text; height and z are appended where the constant is used.
const char* const kText = "text \xC3\x98" "25 \xC2\xB1" "0,1 \xC2\xB0" "C Gr\xC3\xB6\xC3\x9F" "e \xE6\xB8\xA9\xE5\xBA\xA6";
const char* const kSpacePolyline =
    "polyline 3D 0 [(0.0, 0.0, 0.0), (10.0, 0.0, 5.0), (10.0, 10.0, 12.5)] [32, 32, 32]";

// Opened as File Open does, saved, and what the script prints of the save.
std::vector<std::string> openedAndSaved(const std::string& file, const char* script)
{
    DrawingData drawing;
    LayoutSpace& layout = drawing.addLayout();
    // EXPECT and not ASSERT, whose bare return does not compile in a function with a result. After
    // a failure the steps below still run.
    EXPECT_TRUE(readDxfDrawing(kTestData / file, drawing, defaultDxfHost(), &layout, &drawing.imageDefs,
                               &drawing.imageHandles)
                    .opened());
    ScopedTempDir dir;
    const std::string saved = dir.file("saved.dxf");
    std::wstring error;
    EXPECT_TRUE(writeDxfDrawing(saved, drawing, &drawing.imageDefs, error));
    // Starts at a failing value, so the check below needs a run that sets it to 0.
    int exitCode = -1;
    std::vector<std::string> lines = runEzdxfScript(dir.path(), script, saved, exitCode);
    EXPECT_EQ(exitCode, 0) << testing::PrintToString(lines);
    return lines;
}

} // namespace

TEST(DxfNpmDrawings, ASaveKeepsWhatTheLibraryWrote)
{
    // Without the test data or ezdxf the test is skipped, not failed. Only this folder is looked
    // for, though the rows also read from two others.
    if (!std::filesystem::exists(kTestData / "npm-makerjs"))
        GTEST_SKIP() << "test data not found";
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    // The first drawing has its outline as a closed 2D polyline of four vertices, the other two as
    // a closed light polyline of three. Only in the third does the second vertex carry a bulge,
    // 0.5. In the header line, 0 is the current layer and 4 the value of $INSUNITS.
    const std::vector<Drawing> drawings = {
        {"npm-makerjs/drawing.dxf",
         {"header 0 4 ByLayer Standard Standard Standard", "layer 0 7", "layer center 2",
          "polyline 2D 1 [(0.0, 60.0, 0.0), (40.0, 60.0, 0.0), (40.0, 90.0, 0.0), (0.0, 90.0, 0.0)] [0, 0, 0, 0]",
          "line (0.0, 0.0, 0.0) (100.0, 50.0, 0.0)", "circle (60.0, 20.0, 0.0) 15.0", "arc (60.0, 20.0, 0.0) 25.0", std::string(kText) + " 3.5 0.0"}},
        {"npm-dxf-writer/drawing.dxf",
         {"header 0 4 ByLayer Standard Standard Standard", "layer 0 7", "layer center 2", "layer texts 1",
          "line (0.0, 0.0, 0.0) (100.0, 50.0, 0.0)", "lwpolyline True [(0.0, 60.0, 0.0), (40.0, 60.0, 0.0), (40.0, 90.0, 0.0)]", kSpacePolyline,
          "circle (60.0, 20.0, 0.0) 15.0", "arc (60.0, 20.0, 0.0) 25.0", std::string(kText) + " 3.5 0.0",
          "text plain note 5.0 0.0"}},
        {"npm-tarikjabiri-dxf/drawing.dxf",
         {"header 0 4 ByLayer Standard Standard Standard", "layer 0 7", "layer center 2", "layer texts 1",
          "line (0.0, 0.0, 0.0) (100.0, 50.0, 0.0)", "lwpolyline True [(0.0, 60.0, 0.0), (40.0, 60.0, 0.5), (40.0, 90.0, 0.0)]", kSpacePolyline,
          "circle (60.0, 20.0, 0.0) 15.0", "arc (60.0, 20.0, 0.0) 25.0", std::string(kText) + " 3.5 0.0",
          "text plain note 5.0 0.0"}},
    };
    for (const Drawing& d : drawings)
        EXPECT_EQ(openedAndSaved(d.file, kShow), d.saved) << d.file;
}

TEST(DxfNpmDrawings, EachImageKeepsItsDefinitionAndAHatchWithoutPathsItsPattern)
{
    if (!std::filesystem::exists(kTestData / "npm-tarikjabiri-dxf"))
        GTEST_SKIP() << "test data not found";
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    // The first line counts the definitions in the file and then the different ones the images
    // refer to. For each image the script follows its reactor handle and prints two checks: the
    // reactor is owned by the image, and the image's definition lists that reactor.
    const char* const show = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
images = doc.modelspace().query("IMAGE")
print("definitions", len(doc.objects.query("IMAGEDEF")), len({i.dxf.image_def_handle for i in images}))
for image in images:
    d = image.image_def.dxf
    reactor = doc.entitydb[image.dxf.image_def_reactor_handle]
    print("image", d.filename, tuple(d.image_size), tuple(d.pixel_size), d.loaded, d.resolution_units,
          reactor.dxf.owner == image.dxf.handle, reactor.dxf.handle in image.image_def.get_reactors())
h = doc.modelspace().query("HATCH")[0]
print("hatch", h.dxf.hatch_style, h.dxf.pattern_type, h.dxf.pattern_name, h.dxf.pattern_angle, h.dxf.pattern_scale)
print("audit", [e.message for e in doc.audit().errors])
)PY";
    // Both images show site.png at the same size, so a save that merged definitions by file name
    // would no longer give "2 2".
    EXPECT_EQ(openedAndSaved("npm-tarikjabiri-dxf/images_hatch.dxf", show),
              (std::vector<std::string>{
                  "definitions 2 2",
                  "image site.png (600.0, 400.0, 0.0) (1.0, 1.0, 0.0) 1 0 True True",
                  "image site.png (600.0, 400.0, 0.0) (1.0, 1.0, 0.0) 1 0 True True",
                  "hatch 1 1 ANSI31 45.0 2.0",
                  "audit []",
              }));
}
