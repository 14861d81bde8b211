// A SOLID in the running program, taken with the real mouse: a click inside
// its fill selects it, and so does a crossing window (right to left) drawn
// into its fill, while a window (left to right) over the same part does not;
// LIST then names what was taken.
#include "pointer_pick_rows.h"
#include "panes_command_window.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A SOLID filling the square (0, 0)-(100, 100); corners in the file's order.
const char* const SquareSolid = "  0\nSOLID\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n100\n 21\n0\n 31\n0\n"
                                " 12\n0\n 22\n100\n 32\n0\n 13\n100\n 23\n100\n 33\n0\n";

TEST(FilledFaceWithTheMouse, ClicksAndWindowsTakeTheSolidByItsFill)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "solid.dxf", emptyDxfWith(SquareSolid)));
    shown.zoomTo(-60.0, -60.0, 160.0, 160.0);
    CCustomEdit2& line = shown.frame->commandDialog->model();
    const auto history = [&] { return QString::fromStdWString(line.history).toStdString(); };
    EntitySpace* space = shown.view->activeSpace();
    ASSERT_NE(space, nullptr);
    ASSERT_EQ(space->entities.size(), 1u);
    const int32_t solid = space->entities.front()->id;
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);

    const PointerPickRow rows[] = {
        {"a click inside the fill", 40, 60, false, 0, 0, true},
        {"a crossing window from the right into the fill", 140, 70, true, 60, 30, true},
        {"a window from the left into the fill", -40, 30, true, 60, 70, false},
        {"a crossing window beside the solid", 140, 70, true, 120, 30, false},
    };
    for (const PointerPickRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(clickPickRow(mouse, shown.view, row));
        if (!row.selected) {
            EXPECT_TRUE(space->selection.empty());
        } else {
            EXPECT_EQ(space->selection.ids(), std::set<int32_t>{solid});
            const std::size_t listed = line.history.size();
            mouse.enter(QStringLiteral("LIST"));
            EXPECT_NE(line.history.find(L"Object type: SOLID", listed), std::wstring::npos) << history();
        }
        ASSERT_NO_FATAL_FAILURE(dropPick(shown, space));
    }
}

} // namespace
