// Blocks whose base point is not the origin, opened and saved: every entity
// of the block comes back where the file had it, and the block keeps its
// base point, so an INSERT still shows the block where it was.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTestData = TARVEX_TESTDATA_DIR;

// Per block (of the file's own, not a layout's or a dimension's): its base
// point, then each entity's kind and defining points, rounded to 1e-6.
const char* const kBlockGeometry = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
r = lambda v: tuple(round(c, 6) + 0.0 for c in v)
for block in doc.blocks:
    if block.block_record.is_any_layout or block.name.upper().startswith("*D"):
        continue
    print(block.name, "base", r(block.block.dxf.base_point))
    for e in block:
        t = e.dxftype()
        if t == "LINE":
            g = [r(e.dxf.start), r(e.dxf.end)]
        elif t == "LWPOLYLINE":
            # In world coordinates: a save places mirrored entities there.
            turn = 1 if e.dxf.extrusion[2] > 0 else -1
            g = [r(p) for p in e.vertices_in_wcs()] + [round(turn * p[2], 6) for p in e.get_points("xyb")]
        elif t in ("ARC", "CIRCLE"):
            g = [r(e.ocs().to_wcs(e.dxf.center)), round(e.dxf.radius, 6)]
        elif t == "INSERT":
            g = [e.dxf.name, r(e.ocs().to_wcs(e.dxf.insert))]
        elif t == "TEXT" and (e.dxf.halign or e.dxf.valign):
            g = [r(e.dxf.align_point)]  # the start point of an aligned text is worked out
        elif t in ("TEXT", "MTEXT"):
            g = [r(e.dxf.insert)]
        elif t == "POINT":
            g = [r(e.dxf.location)]
        else:
            g = []
        print(" ", t, g)
print("inserts", [(i.dxf.name, r(i.ocs().to_wcs(i.dxf.insert))) for i in doc.modelspace().query("INSERT")])
print("audit", len(doc.audit().errors))
)PY";

// A block "Frame" based at (10, 5, 2) holding a line, a polyline with an arc,
// a circle and a point, inserted twice.
const char* const kBasedBlockFixture =
    "0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n8\n0\n2\nFrame\n70\n0\n10\n10\n20\n5\n30\n2\n"
    "0\nLINE\n8\n0\n10\n10\n20\n5\n30\n2\n11\n20\n21\n5\n31\n2\n"
    "0\nLWPOLYLINE\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyline\n90\n3\n70\n0\n10\n10\n20\n5\n10\n20\n20\n5\n42\n1\n10\n20\n20\n15\n"
    "0\nCIRCLE\n8\n0\n10\n15\n20\n10\n30\n2\n40\n3\n"
    "0\nPOINT\n8\n0\n10\n12\n20\n7\n30\n2\n"
    "0\nENDBLK\n8\n0\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nINSERT\n8\n0\n2\nFrame\n10\n0\n20\n0\n30\n0\n"
    "0\nINSERT\n8\n0\n2\nFrame\n10\n100\n20\n50\n30\n0\n"
    "0\nENDSEC\n0\nEOF\n";

class DxfBlockBasePoint : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ezdxfAvailable())
            GTEST_SKIP() << "ezdxf is not installed";
    }

    std::vector<std::string> geometryOf(const fs::path& dxf)
    {
        const fs::path script = env.file("block_geometry.py");
        std::ofstream(script) << kBlockGeometry;
        return runPythonLines("'" + script.string() + "' '" + dxf.string() + "'");
    }

    // What ezdxf reads in the file, then in the file opened and saved.
    void expectSavedAsRead(const fs::path& input, const std::string& label)
    {
        OpenedDrawing opened(input);
        ASSERT_TRUE(opened.opened) << label;
        const fs::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved)) << label;
        std::vector<std::string> read = geometryOf(input);
        std::vector<std::string> written = geometryOf(saved);
        ASSERT_GE(read.size(), 3u) << label;
        // A saved file that needed no repair, whatever the input needed.
        EXPECT_EQ(written.back(), "audit 0") << label;
        read.pop_back();
        written.pop_back();
        // The first line that differs says which entity moved.
        ASSERT_EQ(written.size(), read.size()) << label;
        for (std::size_t i = 0; i < read.size(); ++i)
            if (written[i] != read[i]) {
                EXPECT_EQ(written[i], read[i]) << label << ", line " << i;
                break;
            }
    }

    ScopedTempDir env;
    SavedLineTypes lineTypes;
};

} // namespace

TEST_F(DxfBlockBasePoint, EntitiesOfABlockBasedOffTheOriginAreWrittenWhereTheFileHadThem)
{
    const fs::path input = env.file("based.dxf");
    std::ofstream(input) << kBasedBlockFixture;
    expectSavedAsRead(input, "fixture");
}

TEST_F(DxfBlockBasePoint, CorpusDrawingsWithBasedBlocksComeBackAsRead)
{
    const char* const files[] = {
        "skymakerolof-dxf/floorplan.dxf", // a 885-entity block based at (-160, -427)
        "libredwg/r2.10/entities.dxf",    // two one-line blocks of the oldest format
    };
    for (const char* name : files) {
        const fs::path path = kTestData / name;
        if (!fs::exists(path))
            GTEST_SKIP() << path;
        expectSavedAsRead(path, name);
    }
}
