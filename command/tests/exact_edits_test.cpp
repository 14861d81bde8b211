// Edits stay exact: a drawing ezdxf made with every kind about the origin or
// about the site (1e6, 2e6) is edited by typed commands and saved; ezdxf
// finds every point within 1e-9 of where the edit's map puts it. Then MOVE
// to a typed point with a z raises what it moves, a reference's attribute
// along with it.
#include "../../files/tests/ezdxf_runner.h"

#include "block_ref.h"
#include "command_session.h"
#include "dxf_dimension_blocks.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "edit_kind_scripts.h"
#include "edit_row_check.h"
#include "line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class ExactEdits : public ::testing::TestWithParam<EditRow> {};

TEST_P(ExactEdits, SavedPointsLieWhereTheMapPutsThem)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const EditRow& row = GetParam();
    ScopedTempDir dir;
    const std::filesystem::path made = dir.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), makeKindsAtSiteScript(row.siteX, row.siteY), made));

    CommandSession s;
    ASSERT_TRUE(readDxfDrawing(made, s.drawing, defaultDxfHost(), nullptr, &s.drawing.imageDefs,
                               &s.drawing.imageHandles)
                    .opened());
    s.view.selectAll();
    for (const wchar_t* line : row.lines)
        s.type(line);
    ASSERT_EQ(s.view.commandId, 0) << s.historyTail(400);

    const std::filesystem::path saved = dir.file("saved.dxf");
    buildDimensionBlocks(s.drawing, s.view.glyphTable);
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, s.drawing, &s.drawing.imageDefs, error)) << testing::PrintToString(error);
    expectEditRowCheckSaysOk(dir.path(), CheckEditedKindsScript, made, saved, row);
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndEdits, ExactEdits, ::testing::ValuesIn(exactEdits()),
    [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

TEST(MoveInZ, ATypedZRaisesWhatMovesAndTheAttributesWithTheReference)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    ScopedTempDir dir;
    const std::filesystem::path made = dir.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), makeKindsAtSiteScript(0, 0), made));
    CommandSession s;
    ASSERT_TRUE(readDxfDrawing(made, s.drawing, defaultDxfHost(), nullptr, &s.drawing.imageDefs,
                               &s.drawing.imageHandles)
                    .opened());
    s.view.selectAll();
    s.typeAll({L"MOVE", L"0,0,0", L"@1,2,3"});
    ASSERT_EQ(s.view.commandId, 0) << s.historyTail(400);
    // Everything the map x + 1, y + 2, z + 3 takes but the hatch, which a
    // file keeps flat.
    const mmLine* line = nullptr;
    const mmBlockRef* reference = nullptr;
    for (const EntityPtr& e : s.drawing.model.entities) {
        if (e->typeCode == EntityTypeLine)
            line = static_cast<const mmLine*>(e.get());
        if (e->typeCode == EntityTypeBlockRef)
            reference = static_cast<const mmBlockRef*>(e.get());
    }
    ASSERT_TRUE(line && reference);
    EXPECT_DOUBLE_EQ(line->vertices[0].x, 11.0);
    EXPECT_DOUBLE_EQ(line->vertices[0].y, 12.0);
    EXPECT_DOUBLE_EQ(line->vertices[0].z, 4.0);
    EXPECT_DOUBLE_EQ(reference->vertices[0].z, 7.0);

    const std::filesystem::path saved = dir.file("saved.dxf");
    buildDimensionBlocks(s.drawing, s.view.glyphTable);
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, s.drawing, &s.drawing.imageDefs, error)) << testing::PrintToString(error);
    const std::string script = "import ezdxf,sys\n"
                               "m=ezdxf.readfile(sys.argv[1]).modelspace()\n"
                               "r=m.query('INSERT')[0]\n"
                               "print('%g %g %g' % (m.query('ARC')[0].dxf.center.z, r.dxf.insert.z,"
                               " r.attribs[0].dxf.align_point.z))\n";
    int exitCode = -1;
    EXPECT_EQ(runEzdxfScript(dir.path(), script, saved, exitCode), std::vector<std::string>{"3 7 7"});
    EXPECT_EQ(exitCode, 0);
}

} // namespace
