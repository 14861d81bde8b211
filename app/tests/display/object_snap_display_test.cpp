/*
 * Drives object snap through real pointer events on a drawing that holds a single line. The test
 * writes the DXF, starts the program on it and types the command, then converts the line's known
 * end to a pixel and places the pointer at offsets from it. The view's snap state, crosshair pixel
 * and pick point are then compared with the status bar's text.
 */
#include "../app_fixture.h"
#include "running_program.h"
#include "app_state.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "settings_store.h"
#include "status_bar.h"

#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

const char* const OneLineDxf =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n100.0\n 21\n50.0\n 31\n0.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

// The view's transform works on coordinates relative to coordOffset, so the offset is subtracted
// first; checks that go from view to drawing coordinates add it back.
QPoint pixelOf(const CMyView& view, double x, double y)
{
    int px = 0, py = 0;
    worldToScreen(x - view.coordOffset.x, y - view.coordOffset.y, px, py, view.modelTransform);
    return {px, py};
}

// LINE running in the real window: the real pointer 3 pixels from the line's
// end puts the crosshair and the status bar on the end; 9 pixels away the
// status bar shows the pointer while the pick stays on the end.
TEST(ObjectSnapOnScreen, ThePointerNearALineEndSnapsToIt)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no display with GL";
    // With dynamic input off, the typed command goes to the command line instead of an input box.
    settings::writeInt("dynInput", 0);
    const std::string path = run.files.file("line.dxf");
    std::ofstream(path) << OneLineDxf;
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView shown;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, shown));
    CMyView* view = shown.view;
    ASSERT_TRUE(appState().osnapOn);
    QWidget* viewWidget = shown.widget;

    typeKeys(frame, QStringLiteral("line"));
    QTest::keyClick(frame->focusWidget(), Qt::Key_Return);
    ASSERT_EQ(view->commandId, 4541);

    const QPoint end = pixelOf(*view, 100.0, 50.0);
    const QPoint near(end.x() + 3, end.y());
    // Each poll raises the window and moves the pointer again, so one lost move does not fail the
    // test.
    ASSERT_TRUE(waitFor([&] {
        viewWidget->window()->raise();
        QTest::mouseMove(viewWidget, near);
        return view->snapInfo.kind == SnapKindEndPointTaken;
    }));
    EXPECT_TRUE(appState().snapMarker);
    EXPECT_EQ(view->cursorPixel.x, end.x());
    EXPECT_EQ(view->cursorPixel.y, end.y());
    EXPECT_EQ(frame->statusBar->elementText(0).toStdString(), "100.0000, 50.0000, 0.0000");

    const QPoint far(end.x() + 9, end.y());
    ASSERT_TRUE(waitFor([&] {
        viewWidget->window()->raise();
        QTest::mouseMove(viewWidget, far);
        // The snap kind is still set from the first move, so waiting on it would prove nothing;
        // the crosshair's arrival at the new pixel shows this move was handled.
        return view->cursorPixel.x == far.x();
    }));
    EXPECT_EQ(view->snapInfo.kind, SnapKindEndPointTaken);
    EXPECT_NEAR(view->pickPoint.x + view->coordOffset.x, 100.0, 1e-9);
    EXPECT_NEAR(view->pickPoint.y + view->coordOffset.y, 50.0, 1e-9);
    double x = 0.0, y = 0.0;
    // The expected text comes from the pointer's pixel converted back to drawing coordinates,
    // because whole pixels rarely fall on round values.
    screenToWorld(far.x(), far.y(), x, y, view->modelTransform);
    char expected[128];
    std::snprintf(expected, sizeof expected, "%.4f, %.4f, %.4f", x + view->coordOffset.x, y + view->coordOffset.y, 0.0);
    EXPECT_EQ(frame->statusBar->elementText(0).toStdString(), expected);
}

} // namespace
