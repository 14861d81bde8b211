// The layout tab of a new drawing gets its GL framebuffer when the user first
// shows it, not at start: until then it has no context, and once clicked it
// shows its sheet with the default viewport like any other layout.
#include "../app_fixture.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "first_view.h"
#include "main_frame.h"
#include "my_view.h"
#include "screen_conversion.h"
#include "shown_drawing.h"
#include "viewport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

bool isWhite(QRgb p)
{
    return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240;
}

QPoint sheetPixel(const CMyView& layout, double x, double y)
{
    int px = 0, py = 0;
    worldToScreen(x, y, px, py, layout.paperTransform);
    return {px, py};
}

bool drawnNear(const QImage& image, QPoint p, int reach)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (image.valid(p.x() + dx, p.y() + dy) && !isWhite(image.pixel(p.x() + dx, p.y() + dy)))
                return true;
    return false;
}

TEST(LayoutBuffersOnScreen, TheLayoutTabGetsItsFramebufferWhenFirstShown)
{
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no display with GL";
    AppFixture run;
    ASSERT_TRUE(run.start());
    CMainFrame* frame = run.app->mainFrame();
    frame->showNormal();
    frame->resize(1100, 850);
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
    CChildFrame* child = first.child;
    ASSERT_EQ(child->views.size(), 2u);

    // Set up at start, yet never shown: no context, so no framebuffer.
    CMyView* layout = child->views[1];
    EXPECT_TRUE(layout->isLayout);
    EXPECT_EQ(child->currentTab, 0);
    auto* layoutWidget = qobject_cast<DrawingViewWidget*>(child->widgetOfView(layout));
    ASSERT_NE(layoutWidget, nullptr);
    EXPECT_EQ(layoutWidget->context(), nullptr);
    ASSERT_NE(first.widget, nullptr);
    EXPECT_NE(qobject_cast<DrawingViewWidget*>(first.widget)->context(), nullptr);

    // The user's click on the tab shows the sheet and its viewport frame.
    const QImage picture = clickDrawingTab(frame, child, 1);
    ASSERT_FALSE(picture.isNull());
    EXPECT_NE(layoutWidget->context(), nullptr);
    ASSERT_EQ(layout->layout->viewportIds.size(), 1u);
    const auto* viewport = static_cast<const mmViewport*>(FindEntity(*layout->layout, layout->layout->viewportIds[0]));
    ASSERT_NE(viewport, nullptr);
    const double midX = (viewport->extent.minX + viewport->extent.maxX) / 2;
    const double midY = (viewport->extent.minY + viewport->extent.maxY) / 2;
    for (const QPoint corner : {sheetPixel(*layout, viewport->extent.minX, viewport->extent.minY),
                                sheetPixel(*layout, viewport->extent.maxX, viewport->extent.maxY)})
        EXPECT_TRUE(drawnNear(picture, corner, 2)) << "no frame at " << corner.x() << "," << corner.y();
    const QPoint middle = sheetPixel(*layout, midX, midY);
    EXPECT_TRUE(isWhite(picture.pixel(middle))) << "the empty viewport shows the white sheet";

    // Back on the model tab, it draws as before.
    EXPECT_FALSE(clickDrawingTab(frame, child, 0).isNull());
}

} // namespace
