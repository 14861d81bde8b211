// Every kind a drawing holds through the selection edits: a drawing made by
// ezdxf with one entity of each kind is opened, everything is selected and
// one edit is typed; the saved file must hold every entity where the edit
// puts it, as ezdxf computes it from the drawing it made.
#include "../../files/tests/ezdxf_runner.h"

#include "command_session.h"
#include "dxf_context.h"
#include "dxf_dimension_blocks.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "edit_kind_scripts.h"
#include "edit_row_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class EditEveryKind : public ::testing::TestWithParam<EditRow> {};

TEST_P(EditEveryKind, SavedEntitiesLieWhereTheEditPutsThem)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const EditRow& row = GetParam();
    ScopedTempDir dir;
    const std::filesystem::path made = dir.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), MakeEveryKindScript, made));

    CommandSession s;
    ASSERT_TRUE(readDxfDrawing(made, s.drawing, defaultDxfHost(), nullptr, &s.drawing.imageDefs,
                               &s.drawing.imageHandles)
                    .opened());
    s.view.selectAll();
    for (const wchar_t* line : row.lines)
        s.type(line);
    ASSERT_EQ(s.view.commandId, 0) << s.historyTail(400);
    // Nothing stays behind: SOLID and TRACE are edited like the rest.
    EXPECT_EQ(s.historyTail(2000).find(L"SOLID or TRACE"), std::wstring::npos) << s.historyTail(2000);

    const std::filesystem::path saved = dir.file("saved.dxf");
    buildDimensionBlocks(s.drawing, s.view.glyphTable);
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, s.drawing, &s.drawing.imageDefs, error)) << testing::PrintToString(error);
    expectEditRowCheckSaysOk(dir.path(), CheckEditedKindsScript, made, saved, row);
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

} // namespace
