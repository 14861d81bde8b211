// Edits with heights typed into the running program on a drawing of every
// kind at survey coordinates round z 120: Ctrl+A, MOVE to "@10,5,3" or SCALE
// about a base with z, ROTATE or MIRROR, Ctrl+S; ezdxf finds every point where its own
// transform of the drawing puts it, heights included.
#include "ctrl_s_save.h"
#include "first_view.h"
#include "running_program.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct TypedRow {
    const char* name; // as the compare script names the edit
    std::vector<const char*> lines;
};

const TypedRow Rows[] = {
    {"move", {"MOVE", "500000,5500000,120", "@10,5,3"}},
    {"scale0.1", {"SCALE", "500000,5500000,120", "0.1"}},
    {"scale10low", {"SCALE", "500000,5500000,100", "10"}},
    {"rotate", {"ROTATE", "500000,5500000,120", "30"}},
    // The axis at 60 degrees through the base.
    {"mirror", {"MIRROR", "500000,5500000,120", "500005,5500008.660254037844386,120"}},
};

void PrintTo(const TypedRow& row, std::ostream* out)
{
    *out << row.name;
}

class SurveyZEditsOnScreen : public ::testing::TestWithParam<TypedRow> {};

TEST_P(SurveyZEditsOnScreen, SavedPointsKeepTheirHeights)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    const std::string data = TARVEX_EDIT_TEST_DATA;
    const std::string made = run.files.file("made.dxf");
    const std::string edited = run.files.file("edited.dxf");
    ASSERT_EQ(pythonScriptPrints(data + "/survey_kinds.py", "'" + made + "'"), "");
    ASSERT_EQ(pythonScriptPrints(data + "/survey_kinds.py", "'" + edited + "'"), "");

    FirstView shown;
    CMainFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, edited, frame, shown));
    shown.widget->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_A, Qt::ControlModifier);
    ASSERT_GT(shown.view->getSelectedCount(), 20);
    for (const char* line : GetParam().lines)
        enterLine(frame, shown.widget, QString::fromLatin1(line));
    ASSERT_EQ(shown.view->commandId, 0);
    saveWithCtrlS(run, frame, shown.widget, shown.child->document());

    EXPECT_EQ(pythonScriptPrints(data + "/survey_kinds_compare.py",
                                 "'" + made + "' '" + edited + "' " + GetParam().name),
              "");
}

INSTANTIATE_TEST_SUITE_P(Edits, SurveyZEditsOnScreen, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<TypedRow>& info) {
                             std::string name = info.param.name;
                             return name == "scale0.1" ? std::string("scale_tenth") : name;
                         });

} // namespace
