// TRIM driven by real clicks: the edge picked, then the part to cut away;
// the drawing and the view's pixels both lose that part.
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "shown_drawing.h"
#include "object.h"
#include "settings_store.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(TrimOnScreen, ClickedEdgeAndClickedPartLeaveTheLineEndingAtTheEdge)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "trim.dxf"));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);

    // Two lines crossing at (5, 0), the vertical one being the edge. The empty entry after each
    // ends LINE.
    mouse.enter(QStringLiteral("LINE"));
    mouse.enter(QStringLiteral("0,0"));
    mouse.enter(QStringLiteral("10,0"));
    mouse.enter(QString());
    mouse.enter(QStringLiteral("LINE"));
    mouse.enter(QStringLiteral("5,-5"));
    mouse.enter(QStringLiteral("5,5"));
    mouse.enter(QString());
    // Erased entities can still be in the list, so its size alone would not tell. Called afresh
    // after the trim instead of trusting pointers taken before it.
    const auto live = [&] {
        std::vector<mmObject*> lines;
        for (const auto& entity : shown.child->drawing.model.entities)
            if (!entity->erased && entity->vertices.count == 2)
                lines.push_back(entity.get());
        return lines;
    };
    ASSERT_EQ(live().size(), 2u);
    // Comes before any pixelOf, whose result depends on the zoom, and takes in each point clicked
    // or sampled below.
    shown.zoomTo(-2.0, -7.0, 12.0, 7.0);

    mouse.enter(QStringLiteral("TRIM"));
    ASSERT_EQ(shown.view->commandId, 7111);
    // Three units above the crossing, where only the vertical line can be hit.
    ASSERT_TRUE(mouse.click(mouse.pixelOf(5.0, 3.0)));
    // Ends the picking of edges; the next click then chooses what to cut.
    mouse.enter(QString());
    ASSERT_EQ(shown.view->commandStep, 2);
    // Right of the edge, so the stretch from 5 to 10 goes and 0 to 5 stays.
    ASSERT_TRUE(mouse.click(mouse.pixelOf(8.0, 0.0)));
    mouse.enter(QString());
    EXPECT_EQ(shown.view->commandId, 0);

    const std::vector<mmObject*> lines = live();
    ASSERT_EQ(lines.size(), 2u);
    const mmObject* horizontal = nullptr;
    for (const mmObject* line : lines)
        if (line->vertices[0].y == line->vertices[1].y)
            horizontal = line;
    ASSERT_NE(horizontal, nullptr);
    // Sorted, so the test does not depend on which end is stored first.
    const double left = std::min(horizontal->vertices[0].x, horizontal->vertices[1].x);
    const double right = std::max(horizontal->vertices[0].x, horizontal->vertices[1].x);
    EXPECT_NEAR(left, 0.0, 1e-9);
    EXPECT_NEAR(right, 5.0, 1e-9);
    EXPECT_NEAR(horizontal->vertices[0].y, 0.0, 1e-9);

    // The crosshair away from the line, then the view's own pixels: the kept
    // half is drawn, where the cut half was there is only background.
    ASSERT_TRUE(mouse.moveTo(mouse.pixelOf(-1.0, 6.0)));
    QImage picture;
    // Repeated until the redraw has caught up; the last picture stays for the loops below.
    // Positions are scaled to the framebuffer's device pixels: at ratio 2, (100, 40) is read at
    // (200, 80).
    const auto grab = [&] {
        picture = shown.widget->grabFramebuffer();
        const qreal ratio = shown.widget->devicePixelRatioF();
        const QPoint kept = mouse.pixelOf(2.5, 0.0) * ratio;
        const QPoint cut = mouse.pixelOf(7.5, 0.0) * ratio;
        return brightAround(picture, kept, 3) > 0 && brightAround(picture, cut, 3) == 0;
    };
    EXPECT_TRUE(waitFor(grab, 5000));
    const qreal ratio = shown.widget->devicePixelRatioF();
    for (double x : {1.0, 2.5, 4.0})
        EXPECT_GT(brightAround(picture, mouse.pixelOf(x, 0.0) * ratio, 2), 0) << "kept part at x=" << x;
    // Samples keep a unit away from x = 5, where the edge itself is still lit.
    for (double x : {6.0, 7.5, 9.0, 9.8})
        EXPECT_EQ(brightAround(picture, mouse.pixelOf(x, 0.0) * ratio, 2), 0) << "cut part at x=" << x;
}

} // namespace
