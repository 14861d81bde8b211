// A layout viewport showing a plan at survey coordinates, edited on its sheet
// by typed commands: a move takes the frame along and leaves the view of the
// model exactly as it was, also after the view is drawn again; ROTATE and
// SCALE say that they leave the frame alone; UNDO and REDO give back either
// file. ezdxf reads the saves.
#include "../../files/tests/ezdxf_runner.h"

#include "command_session.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "system_variables.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Layout1 holds one viewport 240 x 180 mm with its centre at (150, 110) of
// the sheet, showing 700 units of height about (641310.5, 5820432.25).
const char* const MakeScript = R"(import sys
import ezdxf
doc = ezdxf.new('R2000')
doc.modelspace().add_line((641000, 5820000), (641600, 5820800))
doc.layouts.get('Layout1').add_viewport(center=(150, 110), size=(240, 180),
                                        view_center_point=(641310.5, 5820432.25), view_height=700)
doc.saveas(sys.argv[1])
)";

// The viewport of Layout1 as the file gives it.
const char* const ViewportScript = R"(import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
r = lambda v: '%.17g' % v
for v in doc.layouts.get('Layout1').query('VIEWPORT'):
    if v.dxf.id == 1:
        continue
    print(r(v.dxf.center[0]), r(v.dxf.center[1]), r(v.dxf.width), r(v.dxf.height),
          r(v.dxf.view_center_point[0]), r(v.dxf.view_center_point[1]), r(v.dxf.view_height))
)";

struct SavedViewport {
    double centreX = 0, centreY = 0, width = 0, height = 0;
    double viewX = 0, viewY = 0, viewHeight = 0;
};

std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct EditRow {
    const char* name;
    std::vector<const wchar_t*> typed;
    // Where the frame's centre goes; the view stays in every row.
    double centreX, centreY;
    // What the command window says about the viewport; empty: nothing.
    const wchar_t* warning;
};

void PrintTo(const EditRow& row, std::ostream* os)
{
    *os << row.name;
}

const EditRow Rows[] = {
    {"move_right", {L"MOVE", L"0,0", L"@10,0"}, 160, 110, L""},
    {"move_slanted", {L"MOVE", L"20,30", L"@7.25<45"}, 150 + 7.25 * std::sqrt(0.5), 110 + 7.25 * std::sqrt(0.5),
     L""},
    {"rotate", {L"ROTATE", L"0,0", L"30"}, 150, 110, L"Warning: 1 viewport is not rotated"},
    {"scale", {L"SCALE", L"0,0", L"2"}, 150, 110, L"Warning: 1 viewport is not scaled"},
};

class LayoutViewportEdit : public ::testing::TestWithParam<EditRow> {
protected:
    void save(const std::filesystem::path& path)
    {
        // What a repaint does before every save in the program.
        s.view.updateTransforms();
        std::wstring error;
        ASSERT_TRUE(s.saveDxf(path, error)) << testing::PrintToString(error);
    }

    SavedViewport saved(const std::filesystem::path& path)
    {
        int exitCode = 0;
        const std::vector<std::string> lines = runEzdxfScript(dir.path(), ViewportScript, path, exitCode);
        EXPECT_EQ(exitCode, 0) << testing::PrintToString(lines);
        SavedViewport v;
        EXPECT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        if (lines.size() == 1) {
            std::istringstream in(lines[0]);
            in >> v.centreX >> v.centreY >> v.width >> v.height >> v.viewX >> v.viewY >> v.viewHeight;
        }
        return v;
    }

    ScopedTempDir dir;
    CommandSession s;
};

TEST_P(LayoutViewportEdit, TheFrameGoesWhereTheEditPutsItAndTheViewStaysExact)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const EditRow& row = GetParam();
    const std::filesystem::path made = dir.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), MakeScript, made));
    LayoutSpace& first = s.drawing.addLayout();
    ASSERT_TRUE(readDxfDrawing(made, s.drawing, defaultDxfHost(), &first, &s.drawing.imageDefs,
                               &s.drawing.imageHandles)
                    .opened());
    LayoutSpace* layout = nullptr;
    for (int32_t i = 0; i < s.drawing.layoutCount(); ++i)
        if (s.drawing.layout(i)->name == L"Layout1")
            layout = s.drawing.layout(i);
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->viewportIds.size(), 1u);
    s.view.isLayout = true;
    s.view.layout = layout;
    s.view.paperSpaceActive = true;
    s.view.currentViewportId = layout->viewportIds[0];
    s.view.currentViewportIndex = 0;
    const std::filesystem::path firstSave = dir.file("first.dxf");
    ASSERT_NO_FATAL_FAILURE(save(firstSave));
    const SavedViewport before = saved(firstSave);
    ASSERT_EQ(before.viewX, 641310.5);
    ASSERT_EQ(before.viewHeight, 700.0);

    SetSysVarInt(L"CMDECHO", 0);
    s.view.selectAll();
    ASSERT_EQ(s.view.getSelectedCount(), 1);
    for (const wchar_t* text : row.typed)
        s.type(text);
    ASSERT_EQ(s.view.commandId, 0) << s.historyTail(400);
    const std::wstring said = s.historyTail(400) + s.line.lastMessage + s.line.pendingMessage;
    if (*row.warning)
        EXPECT_NE(said.find(row.warning), std::wstring::npos) << testing::PrintToString(said);
    else
        EXPECT_EQ(said.find(L"viewport"), std::wstring::npos) << testing::PrintToString(said);

    const std::filesystem::path edited = dir.file("edited.dxf");
    ASSERT_NO_FATAL_FAILURE(save(edited));
    // Drawn once more: the view the pan gives is still the same.
    const std::filesystem::path again = dir.file("again.dxf");
    ASSERT_NO_FATAL_FAILURE(save(again));
    for (const auto& path : {edited, again}) {
        const SavedViewport after = saved(path);
        EXPECT_NEAR(after.centreX, row.centreX, 1e-9);
        EXPECT_NEAR(after.centreY, row.centreY, 1e-9);
        EXPECT_EQ(after.width, 240.0);
        EXPECT_EQ(after.height, 180.0);
        EXPECT_EQ(after.viewX, 641310.5);
        EXPECT_EQ(after.viewY, 5820432.25);
        EXPECT_EQ(after.viewHeight, 700.0);
    }

    s.type(L"UNDO");
    const std::filesystem::path undone = dir.file("undone.dxf");
    ASSERT_NO_FATAL_FAILURE(save(undone));
    EXPECT_TRUE(fileBytes(undone) == fileBytes(firstSave)) << "UNDO must give back the file as first saved";

    s.type(L"REDO");
    const std::filesystem::path redone = dir.file("redone.dxf");
    ASSERT_NO_FATAL_FAILURE(save(redone));
    EXPECT_TRUE(fileBytes(redone) == fileBytes(edited)) << "REDO must give back the edited file";
}

INSTANTIATE_TEST_SUITE_P(Edits, LayoutViewportEdit, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

} // namespace
