// The real pointer on the crossing of two lines at z 120, at survey
// coordinates, during LINE: the intersection snap takes their height, and
// the line drawn from it starts there.
#include "app_state.h"
#include "first_view.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "settings_store.h"
#include "shown_drawing.h"

#include <gtest/gtest.h>

namespace {

TEST(SnapHeightOnScreen, TheCrossingOfTwoLinesAtAHeightIsTakenAtThatHeight)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    // Two lines at z 120 crossing at (500050, 4000020), away from their
    // middles, which would take the snap first.
    ASSERT_TRUE(shown.open(run, "crossing.dxf",
                           emptyDxfWith("  0\nLINE\n  8\n0\n 10\n500000\n 20\n4000020\n 30\n120\n 11\n500140\n"
                                        " 21\n4000020\n 31\n120\n"
                                        "  0\nLINE\n  8\n0\n 10\n500050\n 20\n4000000\n 30\n120\n 11\n500050\n"
                                        " 21\n4000060\n 31\n120\n")));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    CMyView* view = shown.view;
    shown.zoomTo(499980.0, 3999990.0, 500120.0, 4000050.0);
    ASSERT_TRUE(appState().osnapOn);

    mouse.enter(QStringLiteral("line"));
    const QPoint near = mouse.pixelOf(500050.0, 4000020.0) + QPoint(3, 2);
    ASSERT_TRUE(waitFor([&] {
        shown.widget->window()->raise();
        QTest::mouseMove(shown.widget, near);
        return view->snapInfo.kind == SnapKindIntersection;
    }));
    EXPECT_DOUBLE_EQ(view->snapInfo.z, 120.0);
    ASSERT_TRUE(mouse.click(near));
    mouse.enter(QStringLiteral("@10,0"));
    mouse.enter(QString());
    ASSERT_TRUE(waitFor([&] { return view->commandId == 0; }));

    const auto& entities = shown.child->drawing.model.entities;
    ASSERT_EQ(entities.size(), 3u);
    const mmObject& drawn = *entities.back();
    EXPECT_NEAR(drawn.vertices[0].x, 500050.0, 1e-6);
    EXPECT_NEAR(drawn.vertices[0].y, 4000020.0, 1e-6);
    EXPECT_DOUBLE_EQ(drawn.vertices[0].z, 120.0);
    EXPECT_DOUBLE_EQ(drawn.vertices[1].z, 120.0);
}

} // namespace
