// A viewport clipped by a boundary entity: the reader links the entity its
// record names (only while the record turns such clipping on), and a save
// names the boundary's new handle, whichever of the two the sheet holds
// first. ezdxf writes the input and reads the saved file back.

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "entity_types.h"
#include "ezdxf_runner.h"
#include "temp_environment.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One layout a case: a viewport 100 x 60 about (100, 100) and the entity
// its record names, made before or after it.
const char* const kMake = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2000")
doc.modelspace().add_circle((0, 0), 30)
def case(name, make, clipping=True, boundary_first=True):
    layout = doc.layouts.new(name)
    shape = make(layout) if boundary_first else None
    vp = layout.add_viewport(center=(100, 100), size=(100, 60), view_center_point=(0, 0), view_height=60)
    if not boundary_first:
        shape = make(layout)
    vp.dxf.clipping_boundary_handle = shape.dxf.handle if shape else "FFFFF"
    if clipping:
        vp.dxf.flags = vp.dxf.flags | 0x10000
square = [(60, 80), (140, 80), (140, 120), (60, 120)]
case("Polygon", lambda l: l.add_lwpolyline(square, close=True))
case("CircleAfter", lambda l: l.add_circle((100, 100), 25), boundary_first=False)
case("Ellipse", lambda l: l.add_ellipse((100, 100), major_axis=(45, 0), ratio=0.5))
def closed_spline(l):
    s = l.add_spline([(60, 100), (100, 75), (140, 100), (100, 125), (60, 100)])
    s.closed = True
    return s
case("Spline", closed_spline)
case("ClippingOff", lambda l: l.add_lwpolyline(square, close=True), clipping=False)
case("OpenPolyline", lambda l: l.add_lwpolyline(square))
case("Missing", lambda l: None)
doc.saveas(sys.argv[1])
)PY";

// Per layout, each viewport other than the sheet's own (id 1): what its boundary
// handle names in the same layout, with the clipping bit.
const char* const kShow = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for name in sorted(doc.layouts.names()):
    if name == "Model":
        continue
    layout = doc.layouts.get(name)
    for vp in layout.query("VIEWPORT[id>1]"):
        handle = vp.dxf.get("clipping_boundary_handle", "0")
        found = doc.entitydb.get(handle)
        kind = found.dxftype() if found is not None and found in layout else "none"
        print(name, kind if vp.dxf.flags & 0x10000 else "off")
)PY";

class DxfViewportClip : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ezdxfAvailable())
            GTEST_SKIP() << "ezdxf is not installed";
        std::ofstream(dir.file("make.py")) << kMake;
        std::ofstream(dir.file("show.py")) << kShow;
    }

    std::vector<std::string> shown(const std::string& path)
    {
        return runPythonLines("'" + dir.file("show.py") + "' '" + path + "'");
    }

    ScopedTempDir dir;
};

// The kind of the boundary entity a layout's one viewport clips by, or "none".
std::string clipKind(const LayoutSpace& layout)
{
    for (const int32_t id : layout.viewportIds) {
        const mmObject* entity = FindEntity(layout, id);
        if (!entity || entity->typeCode != EntityTypeViewport)
            continue;
        const mmObject* boundary = viewportClipBoundary(layout, *static_cast<const mmViewport*>(entity));
        if (!boundary)
            return "none";
        switch (boundary->typeCode) {
        case EntityTypePolyline: return "polyline";
        case EntityTypeCircle: return "circle";
        case EntityTypeEllipse: return "ellipse";
        case EntityTypeSpline: return "spline";
        default: return "other";
        }
    }
    return "no viewport";
}

} // namespace

TEST_F(DxfViewportClip, BoundariesAreLinkedOnReadingAndNamedAgainOnSaving)
{
    const std::string input = dir.file("made.dxf");
    runPythonLines("'" + dir.file("make.py") + "' '" + input + "'");

    DrawingData drawing;
    LayoutSpace& first = drawing.addLayout();
    ASSERT_TRUE(readDxfDrawing(input, drawing, defaultDxfHost(), &first).opened());

    struct Row {
        const wchar_t* layout;
        const char* linked; // after reading
        const char* saved;  // what ezdxf finds in the saved file
    };
    const Row rows[] = {
        {L"Polygon", "polyline", "Polygon LWPOLYLINE"},
        {L"CircleAfter", "circle", "CircleAfter CIRCLE"},
        {L"Ellipse", "ellipse", "Ellipse ELLIPSE"},
        {L"Spline", "spline", "Spline SPLINE"},
        {L"ClippingOff", "none", "ClippingOff off"},
        {L"OpenPolyline", "none", "OpenPolyline off"},
        {L"Missing", "none", "Missing off"},
    };
    std::vector<std::string> expected;
    for (const Row& row : rows) {
        const LayoutSpace* layout = nullptr;
        for (int32_t i = 0; i < drawing.layoutCount(); ++i)
            if (drawing.layout(i) && drawing.layout(i)->name == row.layout)
                layout = drawing.layout(i);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(clipKind(*layout), row.linked) << row.saved;
        expected.push_back(row.saved);
    }
    std::sort(expected.begin(), expected.end());

    const std::string saved = dir.file("saved.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error)) << std::string(error.begin(), error.end());
    std::vector<std::string> lines = shown(saved);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, expected);
    const std::vector<std::string> audit = runPythonLines(
        "-c 'import sys, ezdxf; print(len(ezdxf.readfile(sys.argv[1]).audit().errors))' '" + saved + "'");
    EXPECT_EQ(audit, std::vector<std::string>({"0"}));
}

// A real drawing: its four clipped viewports keep their boundaries through a
// save (polylines with and without arcs, an ellipse).
TEST_F(DxfViewportClip, TextInViewportsKeepsItsBoundaries)
{
    const std::filesystem::path input =
        std::filesystem::path(TARVEX_TESTDATA_DIR) / "ezdxf" / "text_in_viewports.dxf";
    if (!std::filesystem::exists(input))
        GTEST_SKIP() << "no " << input;
    DrawingData drawing;
    LayoutSpace& first = drawing.addLayout();
    ASSERT_TRUE(readDxfDrawing(input.string(), drawing, defaultDxfHost(), &first).opened());
    const std::string saved = dir.file("saved.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error));
    std::vector<std::string> lines = shown(saved);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"Layout1 ELLIPSE", "Layout1 LWPOLYLINE", "Layout1 LWPOLYLINE",
                                               "Layout1 LWPOLYLINE", "Layout1 off", "Layout1 off"}));
}
