// An INSERT's attributes go with every edit of it: a drawing made by ezdxf
// holds an INSERT with two ATTRIBs (one left-aligned, one middle-aligned);
// it is opened, selected, edited by typed commands and saved, and ezdxf reads
// the ATTRIBs where the edit puts them, on the INSERTs the file then holds.
#include "../../files/tests/ezdxf_runner.h"

#include "command_session.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "edit_kind_scripts.h"
#include "edit_row_check.h"
#include "insert_attribute_scripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class InsertAttributesEdit : public ::testing::TestWithParam<EditRow> {};

TEST_P(InsertAttributesEdit, SavedAttributesLieWhereTheEditPutsThem)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const EditRow& row = GetParam();
    ScopedTempDir dir;
    const std::filesystem::path made = dir.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), MakeInsertWithAttributes, made));

    CommandSession s;
    ASSERT_TRUE(readDxfDrawing(made, s.drawing, defaultDxfHost(), nullptr).opened());
    s.view.selectAll();
    for (const wchar_t* line : row.lines)
        s.type(line);
    ASSERT_EQ(s.view.commandId, 0) << s.historyTail(400);

    const std::filesystem::path saved = dir.file("saved.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, s.drawing, nullptr, error)) << testing::PrintToString(error);
    expectEditRowCheckSaysOk(dir.path(), CheckAttributes, made, saved, row);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, InsertAttributesEdit, ::testing::ValuesIn(attributeEdits()),
    [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

} // namespace
