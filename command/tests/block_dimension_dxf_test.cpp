/*
 * Builds a drawing through typed and picked commands, saves it as DXF and has ezdxf read it back
 * in a Python script. The script prints the audit result and one line for each entity of model
 * space and of block B1, and the test compares that output with a fixed list. The drawing holds a
 * text, a line, an insertion of the block made from that line, and a linear dimension. The test is
 * skipped where ezdxf is not available.
 */
#include "../../files/tests/ezdxf_runner.h"

#include "app_state.h"
#include "command_session.h"
#include "dimension.h"
#include "dxf_dimension_blocks.h"
#include "dxf_writer.h"
#include "line.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What ezdxf reads back: the audit's error count, then one line per entity
// of model space and of block B1, numbers with three decimals.
const char* const DescribeScript = R"(import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("audit errors", len(auditor.errors), "fixes", len(auditor.fixes))
def xy(p):
    return "%.3f,%.3f" % (p[0], p[1])
for e in doc.modelspace():
    t = e.dxftype()
    if t == "TEXT":
        print("TEXT", e.dxf.text, xy(e.dxf.insert), "%.3f" % e.dxf.height)
    elif t == "INSERT":
        print("INSERT", e.dxf.name, xy(e.dxf.insert))
    elif t == "DIMENSION":
        print("DIMENSION", e.dxf.dimtype & 15, xy(e.dxf.defpoint2), xy(e.dxf.defpoint3), xy(e.dxf.defpoint),
              e.dxf.geometry in doc.blocks)
    else:
        print(t)
for e in doc.blocks.get("B1"):
    print("B1", e.dxftype())
)";

TEST(BlockDimensionDxf, SavedDrawingReadsBackWithEzdxf)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    CommandSession s;
    for (const wchar_t* line : {L"TEXT", L"Hello world", L"5,5", L"2.5", L""})
        s.type(line);

    auto l = makePooledEntity<mmLine>();
    l->addPoint(mmPoint(10, 5, 0));
    l->addPoint(mmPoint(20, 5, 0));
    mmLine& line = s.add(l);
    s.type(L"BLOCK");
    // The line is selected while BLOCK waits for objects; the empty text that follows ends the
    // selection.
    s.view.addToSelection(line.id, true);
    for (const wchar_t* text : {L"", L"10,5", L"B1", L"INSERT", L"B1", L"30,30"})
        s.type(text);

    // DIMLINEAR by picks: the clicks place the origins as the view does.
    s.type(L"DIMLINEAR");
    auto* d = dynamic_cast<mmDimension*>(appState().tempEntity);
    ASSERT_NE(d, nullptr);
    d->vertices[0] = mmPoint(0, 0, 0);
    s.line.runLine(L" ", true);
    d->vertices[1] = mmPoint(10, 6, 0);
    d->P0 = d->P5 = d->vertices[0];
    d->P1 = d->P4 = d->vertices[1];
    s.view.linearDimHorizontal = 1;
    // Built after both origins are set, so that the dimension is laid out from them before the
    // last pick places it.
    d->build(s.view.glyphTable, s.view.greyLevel, 0, 0);
    s.line.runLine(L" ", true);
    s.pointAt(5, 12);
    s.line.runLine(L" ", true);
    ASSERT_EQ(s.view.commandId, 0);

    ScopedTempDir dir;
    const std::filesystem::path saved = dir.file("saved.dxf");
    // The drawing's dimension blocks are made at saving, as the document does.
    buildDimensionBlocks(s.drawing, s.view.glyphTable);
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, s.drawing, nullptr, error)) << testing::PrintToString(error);
    int exitCode = -1;
    const std::vector<std::string> lines = runEzdxfScript(dir.path(), DescribeScript, saved, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
    // The dimension's last point, 10,12, has the x of the second origin and the y of the pointer
    // at (5, 12). True means that its geometry block is in the file. LINE appears twice because
    // the original stays in model space beside the block's copy.
    const std::vector<std::string> expected = {
        "audit errors 0 fixes 0",
        "TEXT Hello world 5.000,5.000 2.500",
        "LINE",
        "INSERT B1 30.000,30.000",
        "DIMENSION 0 0.000,0.000 10.000,6.000 10.000,12.000 True",
        "B1 LINE",
    };
    // Whole lists are compared, so an extra entity or a changed order fails as well.
    EXPECT_EQ(lines, expected);
}

} // namespace
