// Every kind a drawing holds through the selection edits: a drawing made by
// ezdxf with one entity of each kind is opened, everything is selected and
// one edit is typed; the saved file must hold every entity where the edit
// puts it, as ezdxf computes it from the drawing it made. Edits stay exact:
// about the origin and about the site (1e6, 2e6) every point lies within
// 1e-9 of where the edit's map puts it, and MOVE to a typed point with a z
// raises what it moves, a reference's attribute along with it.
#include "../../files/tests/ezdxf_runner.h"

#include "block_ref.h"
#include "command_session.h"
#include "dxf_context.h"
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

// Opens the drawing the ezdxf script makes in the folder, selects
// everything and types the lines; then saves it as saved.dxf there.
void editMadeDrawing(const std::filesystem::path& folder, const std::string& makeScript,
                     const std::vector<const wchar_t*>& lines, CommandSession& s)
{
    const std::filesystem::path made = folder / "made.dxf";
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(folder, makeScript, made));
    ASSERT_TRUE(readDxfDrawing(made, s.drawing, defaultDxfHost(), nullptr, &s.drawing.imageDefs,
                               &s.drawing.imageHandles)
                    .opened());
    s.view.selectAll();
    for (const wchar_t* line : lines)
        s.type(line);
    ASSERT_EQ(s.view.commandId, 0) << s.historyTail(400);
    buildDimensionBlocks(s.drawing, s.view.glyphTable);
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(folder / "saved.dxf", s.drawing, &s.drawing.imageDefs, error))
        << testing::PrintToString(error);
}

// The row typed on the made drawing; the check script must find the saved
// drawing as the row's map makes it.
void expectRowSaved(const std::string& makeScript, const EditRow& row)
{
    ScopedTempDir dir;
    CommandSession s;
    ASSERT_NO_FATAL_FAILURE(editMadeDrawing(dir.path(), makeScript, row.lines, s));
    // Nothing stays behind: SOLID and TRACE are edited like the rest.
    EXPECT_EQ(s.historyTail(2000).find(L"SOLID or TRACE"), std::wstring::npos) << s.historyTail(2000);
    expectEditRowCheckSaysOk(dir.path(), CheckEditedKindsScript, dir.file("made.dxf"), dir.file("saved.dxf"), row);
}

class EditEveryKind : public ::testing::TestWithParam<EditRow> {};

TEST_P(EditEveryKind, SavedEntitiesLieWhereTheEditPutsThem)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    expectRowSaved(MakeEveryKindScript, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditEveryKind,
    ::testing::ValuesIn(everyKindEdits()),
    [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

// Mirrors across other lines: the middle-aligned text, height 2, and the
// turned image land on their mirror images as well.
std::vector<EditRow> slantedMirrors()
{
    return {EditRow{"across_the_x_axis", {L"MIRROR", L"0,0", L"1,0"}, 1, 0, 0, -1, 0, 0, 1, true},
            EditRow{"across_the_diagonal", {L"MIRROR", L"0,0", L"1,1"}, 0, 1, 1, 0, 0, 0, 1, true}};
}

INSTANTIATE_TEST_SUITE_P(
    Mirrors, EditEveryKind, ::testing::ValuesIn(slantedMirrors()),
    [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

class ExactEdits : public ::testing::TestWithParam<EditRow> {};

TEST_P(ExactEdits, SavedPointsLieWhereTheMapPutsThem)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const EditRow& row = GetParam();
    expectRowSaved(makeKindsAtSiteScript(row.siteX, row.siteY), row);
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndEdits, ExactEdits, ::testing::ValuesIn(exactEdits()),
    [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

TEST(MoveInZ, ATypedZRaisesWhatMovesAndTheAttributesWithTheReference)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    ScopedTempDir dir;
    CommandSession s;
    ASSERT_NO_FATAL_FAILURE(editMadeDrawing(dir.path(), makeKindsAtSiteScript(0, 0), {L"MOVE", L"0,0,0", L"@1,2,3"}, s));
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
    // The arc from 0, the reference and its attribute from 4.
    const std::string script = "import ezdxf,sys\n"
                               "m=ezdxf.readfile(sys.argv[1]).modelspace()\n"
                               "r=m.query('INSERT')[0]\n"
                               "print('%g %g %g' % (m.query('ARC')[0].dxf.center.z, r.dxf.insert.z,"
                               " r.attribs[0].dxf.align_point.z))\n";
    int exitCode = -1;
    EXPECT_EQ(runEzdxfScript(dir.path(), script, dir.file("saved.dxf"), exitCode),
              std::vector<std::string>{"3 7 7"});
    EXPECT_EQ(exitCode, 0);
}

} // namespace
