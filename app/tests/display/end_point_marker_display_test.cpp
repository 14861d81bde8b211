#include "mouse_on_screen.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "app_state.h"
#include "screen_conversion.h"
#include "settings_store.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Pixels of the picture in the window rectangle [x0, x1] x [y0, y1] that pass.
int countIn(const QImage& picture, int x0, int y0, int x1, int y1, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += picture.valid(x, y) && test(picture.pixel(x, y)) ? 1 : 0;
    return n;
}

// A line drawn in the running program, then LINE again with the real pointer
// three pixels from that line's end: the End-Point square stands around the
// end, with the texture cache (orange) and without it (a magenta XOR square).
TEST(EndPointMarkerOnScreen, HoveringALineEndDuringLineDrawsTheSquare)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no display with GL";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "marker.dxf"));
    renderState().gridDisplay = false;
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    CMyView* view = shown.view;
    ASSERT_TRUE(appState().osnapOn);

    mouse.enter(QStringLiteral("line"));
    mouse.enter(QStringLiteral("0,0"));
    mouse.enter(QStringLiteral("100,50"));
    mouse.enter(QString());
    ASSERT_TRUE(waitFor([&] { return view->commandId == 0; }));
    shown.zoomTo(-20.0, -20.0, 120.0, 70.0);

    const bool cachedAtStart = view->textureCaching;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(view->textureCaching ? "cached" : "uncached");
        if (pass == 1) {
            mouse.enter(QStringLiteral("rendermode"));
            ASSERT_NE(view->textureCaching, cachedAtStart);
        }
        // Where nothing is drawn, for the background under the XOR square.
        const QPoint empty = mouse.pixelOf(50.0, -10.0);
        ASSERT_TRUE(mouse.moveTo(empty));
        mouse.enter(QStringLiteral("line"));
        ASSERT_EQ(view->commandId, 4541);

        int ex = 0, ey = 0;
        worldToScreen(100.0 - view->coordOffset.x, 50.0 - view->coordOffset.y, ex, ey, view->modelTransform);
        const QPoint near = mouse.pixelOf(100.0, 50.0) + QPoint(3, 0);
        ASSERT_TRUE(waitFor([&] {
            shown.widget->window()->raise();
            QTest::mouseMove(shown.widget, near);
            return view->snapInfo.kind == SnapKindEndPointTaken && appState().snapMarker;
        }));
        QImage picture;
        std::function<bool(QRgb)> marker;
        // The square runs from -5 to +6 pixels about the end (y up): its left
        // side, its top and its right side, and nothing of it at the end itself.
        const auto grabbed = [&] {
            picture = shown.widget->grabFramebuffer();
            if (view->textureCaching) {
                marker = [](QRgb p) { return qRed(p) > 230 && qGreen(p) > 100 && qGreen(p) < 155 && qBlue(p) < 30; };
            } else {
                const QRgb background = picture.pixel(ex + 30, ey + 30) & 0xFFFFFF;
                marker = [background](QRgb p) { return (p & 0xFFFFFF) == (background ^ 0xFF00FF); };
            }
            return countIn(picture, ex - 6, ey - 4, ex - 4, ey + 3, marker) >= 7;
        };
        // Its repaint, however long a loaded machine takes for it.
        waitFor(grabbed);
        EXPECT_GE(countIn(picture, ex - 6, ey - 4, ex - 4, ey + 3, marker), 7);
        EXPECT_GE(countIn(picture, ex - 3, ey - 7, ex + 4, ey - 5, marker), 7);
        EXPECT_GE(countIn(picture, ex + 5, ey - 4, ex + 7, ey + 3, marker), 7);
        EXPECT_EQ(countIn(picture, ex - 2, ey - 2, ex + 2, ey + 2, marker), 0);

        mouse.enter(QString());
        ASSERT_TRUE(waitFor([&] { return view->commandId == 0; }));
    }
}

} // namespace
