// A drawing of many lines opened in the running program: a click on one line
// shows its three grip squares and gives it, and no other line, a grip list;
// Esc takes the squares and the list away.
#include "../app_fixture.h"
#include "first_view.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "child_frame.h"
#include "drawing_data.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "object.h"
#include "screen_conversion.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int Columns = 100;
constexpr int Rows = 50;

// Line k runs half a unit to the right from column k % Columns, row
// k / Columns.
void writeGridOfLines(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "0\nSECTION\n2\nENTITIES\n";
    char record[160];
    for (int k = 0; k < Columns * Rows; ++k) {
        const int x = k % Columns;
        const int y = k / Columns;
        std::snprintf(record, sizeof record, "0\nLINE\n8\n0\n10\n%d\n20\n%d\n30\n0\n11\n%d.5\n21\n%d\n31\n0\n", x, y,
                      x, y);
        out << record;
    }
    out << "0\nENDSEC\n0\nEOF\n";
}

// The grip squares' fill: (0, 0.5, 1).
bool isGripBlue(QRgb p)
{
    return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) > 90 && qGreen(p) < 170;
}

int linesWithGrips(const EntitySpace& model)
{
    int n = 0;
    for (const auto& entity : model.entities)
        n += entity->grips.count != 0 || entity->grips.points.capacity() != 0;
    return n;
}

TEST(GripsOnDemandOnScreen, AClickedLineAloneGetsGripsAndShowsThem)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const std::string path = run.files.file("grid.dxf");
    writeGridOfLines(path);
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView first;
    waitForFirstView(frame, first);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    auto* widget = qobject_cast<DrawingViewWidget*>(first.widget);
    ASSERT_TRUE(widget);
    CMyView* view = first.view;
    const EntitySpace& model = first.child->drawing.model;
    ASSERT_EQ(model.entities.size(), static_cast<std::size_t>(Columns * Rows));
    EXPECT_EQ(linesWithGrips(model), 0);

    view->zoomWindow(0.0, 0.0, 10.0, 8.0, 0);
    view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !view->sceneDirty; }));

    MouseOnScreen mouse(frame, widget, view);
    const mmObject& line = *model.entities[4 * Columns + 5]; // (5, 4) to (5.5, 4)
    ASSERT_TRUE(mouse.click(mouse.pixelOf(5.25, 4.0)));
    ASSERT_TRUE(line.selected);
    // Drawn with its grips, it holds them; no other line does.
    EXPECT_TRUE(waitFor([&] { return line.grips.count == 3; }));
    EXPECT_EQ(linesWithGrips(model), 1);

    // Away from the line, so no grip is hot: three blue squares.
    ASSERT_TRUE(mouse.moveTo(mouse.pixelOf(7.25, 6.5)));
    auto gripsShown = [&](const QImage& picture) {
        int shown = 0;
        for (double x : {5.0, 5.25, 5.5}) {
            const QPoint at = mouse.pixelOf(x, 4.0);
            shown += isGripBlue(picture.pixel(at + QPoint(0, -3))) && isGripBlue(picture.pixel(at + QPoint(0, 3)));
        }
        return shown;
    };
    QImage picture;
    EXPECT_TRUE(waitFor([&] {
        picture = widget->grabFramebuffer();
        return gripsShown(picture) == 3;
    })) << gripsShown(picture) << " of 3 grip squares shown";

    pressKey(frame, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !line.selected; }));
    EXPECT_EQ(linesWithGrips(model), 0);
    EXPECT_TRUE(waitFor([&] {
        picture = widget->grabFramebuffer();
        return gripsShown(picture) == 0;
    }));
}

} // namespace
