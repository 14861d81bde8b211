// The ATTRIBs of a DWG drawing's INSERTs belong to them: an INSERT moved
// after opening takes its attributes along into the saved file.

#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"
#include "block_ref.h"
#include "dwg_test_support.h"
#include "temp_environment.h"
#include "view_context.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Per ATTRIB of the second file: its tag and how far it lies from the same
// ATTRIB of the first, in the order of the INSERTs.
const char* const kShift = R"PY(
import sys, ezdxf
def points(path):
    return [(a.dxf.tag, a.dxf.insert) for i in ezdxf.readfile(path).modelspace().query("INSERT") for a in i.attribs]
for (tag, before), (_, after) in zip(points(sys.argv[1]), points(sys.argv[2])):
    print(tag, round(after[0] - before[0], 9), round(after[1] - before[1], 9))
)PY";

} // namespace

TEST(DwgAttributesMove, AMovedInsertTakesItsAttributesIntoTheSavedFile)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const fs::path example = testdata("libredwg/example_2000.dwg");
    if (!fs::exists(example))
        GTEST_SKIP() << "no test data";
    ScopedTempDir env;
    SavedLineTypes keep;
    OpenedDrawing as_read(example);
    ASSERT_TRUE(as_read.opened);
    ASSERT_TRUE(as_read.save(env.file("read.dxf")));
    OpenedDrawing moved(example);
    ASSERT_TRUE(moved.opened);
    const ViewContext view;
    for (const EntityPtr& entity : moved.drawing.model.entities)
        if (entity->typeCode == EntityTypeBlockRef)
            entity->move(10.0, 5.0, view);
    ASSERT_TRUE(moved.save(env.file("moved.dxf")));

    std::ofstream(env.file("shift.py")) << kShift;
    const std::vector<std::string> lines =
        runPythonLines("'" + env.file("shift.py") + "' '" + env.file("read.dxf") + "' '" + env.file("moved.dxf") + "'");
    EXPECT_EQ(lines, (std::vector<std::string>{"ETIKEDO 10.0 5.0", "ETIKEDO 10.0 5.0"}));
}
