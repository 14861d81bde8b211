// The highlight of the entity the pointer rests on goes away once a command
// starts, and the entity shows in its own colour again.
#include "mouse_on_screen.h"
#include "../app_fixture.h"
#include "light_pixels.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "shown_line.h"
#include "main_frame.h"
#include "my_view.h"
#include "settings_store.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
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

    const QPoint from = mouse.pixelOf(10.0, 6.0);
    const QPoint to = mouse.pixelOf(90.0, 54.0);
    const QPoint rest = mouse.pixelOf(50.0, 30.0);
    const qreal ratio = shown.widget->devicePixelRatioF();
    const auto grabLook = [&] {
        const QImage picture = shown.widget->grabFramebuffer();
        return lookAlong(picture, from * ratio, to * ratio, rest * ratio);
    };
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

} // namespace
