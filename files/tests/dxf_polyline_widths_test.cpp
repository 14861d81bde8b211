// Polyline widths and the linetype generation flag, read from a file and
// written back: what ezdxf reads from the saved file is what the file said.

#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "ezdxf_runner.h"
#include "polyline.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Wraps records in a bare ENTITIES section, with no header or tables. The records must end with a
// newline, because the group code of ENDSEC follows them directly.
std::string inEntities(const std::string& records)
{
    return "0\nSECTION\n2\nENTITIES\n" + records + "0\nENDSEC\n0\nEOF\n";
}

// Prints one line per entity and the audit's error count last. A POLYLINE vertex without widths of
// its own is shown with the header's default widths, and a literal 0.0 stands where an LWPOLYLINE
// has its constant width, so both kinds share one layout.
const char* const kShow = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() == "POLYLINE":
        s, w = e.dxf.get("default_start_width", 0.0), e.dxf.get("default_end_width", 0.0)
        points = [tuple(round(float(n), 6) for n in (v.dxf.location.x, v.dxf.location.y, v.dxf.get("start_width", s),
                                                     v.dxf.get("end_width", w), v.dxf.get("bulge", 0.0)))
                  for v in e.vertices]
        print(e.dxftype(), e.dxf.flags, 0.0, points)
        continue
    points = [tuple(round(v, 6) for v in p) for p in e.get_points("xyseb")]
    print(e.dxftype(), e.dxf.flags, round(float(e.dxf.const_width), 6), points)
print("audit", len(doc.audit().errors))
)PY";

// One polyline as DXF records, with what the model must hold after reading it and what ezdxf must
// print after the save.
struct Case {
    const char* name;
    std::string records;
    bool hasWidths;       // the model holds widths
    bool generation;      // the model holds the linetype generation flag
    std::string saved;    // what ezdxf reads back, before the audit line
};

// Group 70 adds up flags: 1 is closed and 128 is linetype generation, so 129 sets both. Groups 40,
// 41 and 42 belong to the vertex whose 10 and 20 come before them.
std::vector<Case> cases()
{
    // Group 90 announces three vertices, so each case built on this prefix has to list three
    // points.
    const std::string lw = "0\nLWPOLYLINE\n8\n0\n90\n3\n";
    return {
        {"no widths", lw + "70\n0\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n5\n", false, false,
         "LWPOLYLINE 0 0.0 [(0.0, 0.0, 0.0, 0.0, 0.0), (10.0, 0.0, 0.0, 0.0, 0.0), (10.0, 5.0, 0.0, 0.0, 0.0)]"},
        {"constant width", lw + "70\n0\n43\n0.5\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n5\n", true, false,
         "LWPOLYLINE 0 0.5 [(0.0, 0.0, 0.0, 0.0, 0.0), (10.0, 0.0, 0.0, 0.0, 0.0), (10.0, 5.0, 0.0, 0.0, 0.0)]"},
        {"tapering vertex with a bulge",
         lw + "70\n0\n10\n0\n20\n0\n40\n1\n41\n2\n42\n0.5\n10\n10\n20\n0\n10\n10\n20\n5\n40\n0.25\n", true, false,
         "LWPOLYLINE 0 0.0 [(0.0, 0.0, 1.0, 2.0, 0.5), (10.0, 0.0, 0.0, 0.0, 0.0), (10.0, 5.0, 0.25, 0.0, 0.0)]"},
        {"closed, generated linetype, both widths",
         lw + "70\n129\n43\n0.1\n10\n0\n20\n0\n40\n3\n41\n3\n10\n10\n20\n0\n10\n10\n20\n5\n", true, true,
         "LWPOLYLINE 129 0.1 [(0.0, 0.0, 3.0, 3.0, 0.0), (10.0, 0.0, 0.0, 0.0, 0.0), (10.0, 5.0, 0.0, 0.0, 0.0)]"},
        // A 2D POLYLINE's header widths stand for every vertex without its
        // own; it is saved as a POLYLINE again.
        {"2D POLYLINE with header widths",
         "0\nPOLYLINE\n8\n0\n66\n1\n70\n128\n40\n2\n41\n1\n"
         "0\nVERTEX\n8\n0\n10\n0\n20\n0\n0\nVERTEX\n8\n0\n10\n10\n20\n0\n40\n0\n41\n4\n"
         "0\nVERTEX\n8\n0\n10\n10\n20\n5\n0\nSEQEND\n8\n0\n",
         true, true,
         "POLYLINE 128 0.0 [(0.0, 0.0, 2.0, 1.0, 0.0), (10.0, 0.0, 0.0, 4.0, 0.0), (10.0, 5.0, 2.0, 1.0, 0.0)]"},
    };
}

} // namespace

// The model is checked first and the saved file second. The cases share the file names in one
// directory, so each case overwrites the files of the one before it.
TEST(DxfPolylineWidths, ReadIntoTheModelAndWrittenBack)
{
    ScopedTempDir dir;
    for (const Case& c : cases()) {
        const std::string input = dir.file("in.dxf");
        // The unnamed stream is closed at the end of the statement, which puts the text on disk
        // before the reader opens it.
        std::ofstream(input) << inEntities(c.records);
        DrawingData drawing;
        ASSERT_TRUE(readDxfDrawing(input, drawing, defaultDxfHost(), nullptr).opened()) << c.name;
        ASSERT_EQ(drawing.model.entities.size(), 1u) << c.name;
        const auto* polyline = dynamic_cast<const mmPolyline*>(drawing.model.entities.front().get());
        ASSERT_NE(polyline, nullptr) << c.name;
        // A polyline without widths holds a null pointer here, not a list of zeros.
        EXPECT_EQ(polyline->widths.get() != nullptr, c.hasWidths) << c.name;
        EXPECT_EQ(polyline->linetypeGeneration, c.generation) << c.name;

        // Without ezdxf only the save is left untested. A skip here would end the test after its
        // first case and leave the others unread.
        if (!ezdxfAvailable())
            continue;
        const std::string saved = dir.file("saved.dxf");
        std::wstring error;
        ASSERT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error)) << c.name;
        const std::string script = dir.file("show.py");
        std::ofstream(script) << kShow;
        // The script prints the audit line after the entities, so an error count other than 0 or a
        // further entity fails the comparison too.
        const std::vector<std::string> expected = {c.saved, "audit 0"};
        EXPECT_EQ(runPythonLines("'" + script + "' '" + saved + "'"), expected) << c.name;
    }
}

// The first vertex has width 1 of its own beside the constant 0.5. With a third vertex added, the
// widths read for two vertices no longer fit, and the save is expected to drop them and keep 0.5.
TEST(DxfPolylineWidths, AnEditThatChangesTheVertexCountKeepsOnlyTheConstantWidth)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir dir;
    const std::string input = dir.file("in.dxf");
    std::ofstream(input) << inEntities("0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n43\n0.5\n"
                                       "10\n0\n20\n0\n40\n1\n41\n1\n10\n10\n20\n0\n");
    DrawingData drawing;
    ASSERT_TRUE(readDxfDrawing(input, drawing, defaultDxfHost(), nullptr).opened());
    auto* polyline = dynamic_cast<mmPolyline*>(drawing.model.entities.front().get());
    ASSERT_NE(polyline, nullptr);
    // The new vertex gets a bulge by hand to keep one bulge per vertex. The widths are left as
    // they were read, which makes the mismatch this test is about.
    polyline->addPoint(mmPoint(10, 5, 0));
    polyline->bulges.push_back(0.0);

    const std::string saved = dir.file("saved.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error));
    const std::string script = dir.file("show.py");
    std::ofstream(script) << kShow;
    // The first vertex shows 0.0 where the input said 1, while the constant width 0.5 is still
    // there.
    const std::vector<std::string> expected = {
        "LWPOLYLINE 0 0.5 [(0.0, 0.0, 0.0, 0.0, 0.0), (10.0, 0.0, 0.0, 0.0, 0.0), (10.0, 5.0, 0.0, 0.0, 0.0)]",
        "audit 0"};
    EXPECT_EQ(runPythonLines("'" + script + "' '" + saved + "'"), expected);
}
