// The highlight of the entity the pointer rests on goes away once a command
// starts, and the entity shows in its own colour again.
#include "mouse_on_screen.h"
#include "../app_fixture.h"
#include "light_pixels.h"
#include "pooled_entity.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "shown_line.h"
#include "main_frame.h"
#include "my_view.h"
#include "polyline.h"
#include "settings_store.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int Red = 0x0000FF; // packed, red in the low byte

bool isRed(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100;
}

struct LineLook {
    int light = 0; // the hover's light grey around the line
    int red = 0;   // the line's own colour
};

// Looks at the line's pixels away from the pointer, where a crosshair may
// cross them.
LineLook lookAlong(const QImage& picture, QPoint from, QPoint to, QPoint pointer)
{
    LineLook look;
    for (int i = 0; i <= 100; ++i) {
        const QPoint p = from + (to - from) * i / 100;
        if (std::abs(p.x() - pointer.x()) < 30 || std::abs(p.y() - pointer.y()) < 30)
            continue;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QRgb c = picture.pixel(p + QPoint(dx, dy));
                look.light += isLight(c);
                look.red += isRed(c);
            }
    }
    return look;
}

// The look of the diagonal from (10, 6) to (90, 54) in the view's picture.
LineLook lookAtDiagonal(ShownDrawing& shown, MouseOnScreen& mouse, QPoint pointer)
{
    const qreal ratio = shown.widget->devicePixelRatioF();
    return lookAlong(shown.widget->grabFramebuffer(), mouse.pixelOf(10.0, 6.0) * ratio,
                     mouse.pixelOf(90.0, 54.0) * ratio, pointer * ratio);
}

TEST(HoverOnScreen, TheHighlightGoesWhenACommandStarts)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "hover.dxf"));
    CMyView* view = shown.view;
    addShownLine(shown.child->drawing.model, 0.0, 0.0, 100.0, 60.0, Red);
    shown.zoomTo(-20.0, -20.0, 120.0, 80.0);
    MouseOnScreen mouse(shown.frame, shown.widget, view);

    const QPoint rest = mouse.pixelOf(50.0, 30.0);
    const auto grabLook = [&] { return lookAtDiagonal(shown, mouse, rest); };
    // Commands that draw a preview and commands that only ask.
    for (const char* command : {"LINE", "RECTANGLE", "HATCH"}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(mouse.moveTo(rest + QPoint(0, 80)));
        ASSERT_TRUE(mouse.moveTo(rest));
        ASSERT_TRUE(waitFor([&] { return view->hoverId >= 0 && !view->sceneDirty; }));
        const LineLook hovered = grabLook();
        ASSERT_GT(hovered.light, 20) << "no hover highlight to start from";

        mouse.enter(QString::fromLatin1(command));
        ASSERT_NE(view->commandId, 0);
        ASSERT_TRUE(waitFor([&] { return !view->sceneDirty; }));
        const LineLook during = grabLook();
        EXPECT_EQ(during.light, 0);
        EXPECT_GT(during.red, 20);
        QTest::keyClick(shown.frame->focusWidget(), Qt::Key_Escape);
        QTest::keyClick(shown.frame->focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return view->commandId == 0; }));
    }
}

// A command's preview is not in the drawing: an entity of the drawing of the
// preview's own kind stays drawn while the command runs, the drawing's first
// entity included.
TEST(HoverOnScreen, AnEntityOfThePreviewsKindStaysDrawn)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "preview.dxf"));
    CMyView* view = shown.view;
    EntitySpace& model = shown.child->drawing.model;
    auto polyline = makePooledEntity<mmPolyline>();
    polyline->addPoint(mmPoint(0.0, 0.0, 0.0));
    polyline->addPoint(mmPoint(100.0, 60.0, 0.0));
    polyline->updateGrips();
    polyline->updateExtent();
    polyline->shown = true;
    polyline->color = Red;
    polyline->id = model.nextEntityId();
    AddEntity(model, polyline);
    shown.zoomTo(-20.0, -20.0, 120.0, 80.0);
    MouseOnScreen mouse(shown.frame, shown.widget, view);

    const QPoint rest = mouse.pixelOf(80.0, 10.0);
    ASSERT_TRUE(mouse.moveTo(rest));
    mouse.enter(QStringLiteral("RECTANGLE"));
    ASSERT_NE(view->commandId, 0);
    ASSERT_TRUE(mouse.moveTo(rest + QPoint(10, 10)));
    // The scene drawn anew while the command runs, as a zoom draws it.
    shown.zoomTo(-20.0, -20.0, 120.0, 80.0);
    const LineLook during = lookAtDiagonal(shown, mouse, rest);
    EXPECT_GT(during.red, 20) << "the polyline (id " << polyline->id << ") went with the rectangle's preview";
    QTest::keyClick(shown.frame->focusWidget(), Qt::Key_Escape);
}

} // namespace
