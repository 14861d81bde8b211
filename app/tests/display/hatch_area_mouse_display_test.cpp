// A pattern hatch of two outer loops, the first with a hole, read from a
// file and taken with the real mouse: a click between its pattern lines in
// the second loop selects it, as does a crossing window reaching into its
// area; a crossing window inside the hole or between the loops does not.
#include "pointer_pick_rows.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// One closed polyline path of a HATCH: the square (x0, y0)-(x1, y1).
std::string squarePath(int flags, int x0, int y0, int x1, int y1)
{
    std::string path = " 92\n" + std::to_string(flags) + "\n 72\n0\n 73\n1\n 93\n4\n";
    const int corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (const auto& c : corners)
        path += " 10\n" + std::to_string(c[0]) + "\n 20\n" + std::to_string(c[1]) + "\n";
    return path + " 97\n0\n";
}

// ANSI31 at scale 8 (lines 25.4 apart) over the square (0, 0)-(100, 100)
// with the hole (30, 30)-(70, 70), and the square (150, 0)-(250, 100).
std::string twoLoopHatch()
{
    return "  0\nHATCH\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n210\n0\n220\n0\n230\n1\n  2\nANSI31\n 70\n0\n 71\n0\n"
           " 91\n3\n" +
           squarePath(3, 0, 0, 100, 100) + squarePath(2, 30, 30, 70, 70) + squarePath(3, 150, 0, 250, 100) +
           " 75\n0\n 76\n1\n 52\n0\n 41\n8\n 77\n0\n 78\n1\n 53\n45\n 43\n0\n 44\n0\n 45\n-17.96\n 46\n17.96\n"
           " 79\n0\n 98\n0\n";
}

TEST(HatchAreaWithTheMouse, ClicksAndCrossingWindowsTakeItWhereItsAreaIs)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "hatch.dxf", emptyDxfWith(twoLoopHatch())));
    shown.zoomTo(-50.0, -100.0, 300.0, 200.0);
    EntitySpace* space = shown.view->activeSpace();
    ASSERT_NE(space, nullptr);
    ASSERT_EQ(space->entities.size(), 1u);
    ASSERT_EQ(space->entities.front()->typeCode, EntityTypeHatch);
    const int32_t hatch = space->entities.front()->id;
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);

    const PointerPickRow rows[] = {
        // Halfway between two pattern lines (35.92 apart along x, one through
        // the origin): nowhere near one.
        {"a click in the second loop between the lines", 200, 74.28, false, 0, 0, true},
        {"a crossing window from the right into the second loop", 270, 60, true, 220, 40, true},
        {"a crossing window inside the hole", 60, 60, true, 40, 40, false},
        {"a crossing window from the hole into the fill", 60, 60, true, 20, 40, true},
        {"a crossing window between the loops", 140, 60, true, 110, 40, false},
        {"a window from between the loops into the second", 110, 40, true, 185, 60, false},
    };
    for (const PointerPickRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(clickPickRow(mouse, shown.view, row));
        if (row.selected)
            EXPECT_EQ(space->selection.ids(), std::set<int32_t>{hatch});
        else
            EXPECT_TRUE(space->selection.empty());
        ASSERT_NO_FATAL_FAILURE(dropPick(shown, space));
    }
}

} // namespace
