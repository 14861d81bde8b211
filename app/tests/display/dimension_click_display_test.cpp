// DIMLINEAR placed by three real clicks on the view.
#include "mouse_on_screen.h"
#include "shown_drawing.h"
#include "dimension.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DimensionOnScreen, ThreeClicksPlaceALinearDimension)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "dimension.dxf"));
    shown.zoomTo(-4.0, -4.0, 16.0, 16.0);
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    // A click lands on a pixel: the point it gives is within a pixel or two
    // of the one aimed at.
    const int across = mouse.pixelOf(20.0, 0.0).x() - mouse.pixelOf(0.0, 0.0).x();
    ASSERT_GT(across, 100);
    const double slack = 2.0 * 20.0 / across;

    mouse.enter(QStringLiteral("DIMLINEAR"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(0.0, 0.0)));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(10.0, 6.0)));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(5.0, 12.0)));
    EXPECT_EQ(shown.view->commandId, 0);

    const mmDimension* dimension = nullptr;
    for (const auto& entity : shown.child->drawing.model.entities)
        if (!entity->erased)
            if (const auto* found = dynamic_cast<const mmDimension*>(entity.get()))
                dimension = found;
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(dimension->kind, DimensionLinear);
    EXPECT_NEAR(dimension->P0.x, 0.0, slack);
    EXPECT_NEAR(dimension->P0.y, 0.0, slack);
    EXPECT_NEAR(dimension->P1.x, 10.0, slack);
    EXPECT_NEAR(dimension->P1.y, 6.0, slack);
    EXPECT_NEAR(dimension->P4.x, 10.0, slack);
    EXPECT_NEAR(dimension->P4.y, 12.0, slack);
}

} // namespace
