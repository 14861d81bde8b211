// A layer frozen in one layout viewport, in the running program: a block's
// line on that layer and the layer "0" line of a reference on it are not
// drawn through that viewport, while the viewport beside it, which freezes
// nothing, draws them.
#include "a3_sheet_drawing.h"
#include "first_view.h"
#include "my_view.h"
#include "running_program.h"
#include "screen_conversion.h"
#include "shown_drawing.h"

#include <QCursor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Model: a line on "Doors" at y 50; an INSERT on "Doors" at y 30 of a block
// whose line is on "Walls"; an INSERT on "Walls" at y 70 of a block whose
// line is on "0"; each line runs x 0..100. Layout "Sheet": two viewports of
// 100 x 100 mm at 1:1 showing that square, centred at (60, 60) and (180,
// 60) on the sheet; the left one freezes "Walls".
const char* const FrozenInOneViewportScript =
    "import ezdxf, sys\n"
    "doc = ezdxf.new('R2000', units=4)\n"
    "doc.header[chr(36) + 'MEASUREMENT'] = 1\n"
    "doc.layers.add('Walls')\n"
    "doc.layers.add('Doors')\n"
    "doc.blocks.new('Wall').add_line((0, 0), (100, 0), dxfattribs={'layer': 'Walls'})\n"
    "doc.blocks.new('Mark').add_line((0, 0), (100, 0), dxfattribs={'layer': '0'})\n"
    "msp = doc.modelspace()\n"
    "msp.add_line((0, 50), (100, 50), dxfattribs={'layer': 'Doors'})\n"
    "msp.add_blockref('Wall', (0, 30), dxfattribs={'layer': 'Doors'})\n"
    "msp.add_blockref('Mark', (0, 70), dxfattribs={'layer': 'Walls'})\n"
    "sheet = doc.layouts.new('Sheet')\n"
    "sheet.page_setup(size=(297, 210), margins=(0, 0, 0, 0), units='mm')\n"
    "left = sheet.add_viewport(center=(60, 60), size=(100, 100), view_center_point=(50, 50), view_height=100)\n"
    "left.frozen_layers = ['Walls']\n"
    "sheet.add_viewport(center=(180, 60), size=(100, 100), view_center_point=(50, 50), view_height=100)\n"
    "doc.saveas(sys.argv[1])\n"
    "print('written')";

// Drawn pixels in a band of the sheet (millimetres) 2 mm either side of y.
int drawnAlong(const QImage& picture, const ViewTransform& paper, double x0, double x1, double y)
{
    int ax = 0, ay = 0, bx = 0, by = 0;
    worldToScreen(x0, y - 2.0, ax, ay, paper);
    worldToScreen(x1, y + 2.0, bx, by, paper);
    int drawn = 0;
    for (int py = std::min(ay, by); py <= std::max(ay, by); ++py)
        for (int px = std::min(ax, bx); px <= std::max(ax, bx); ++px) {
            if (!picture.valid(px, py))
                continue;
            const QRgb p = picture.pixel(px, py);
            drawn += qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200 ? 1 : 0;
        }
    return drawn;
}

TEST(ViewportFrozenBlocksOnScreen, BlockLinesOnALayerFrozenInAViewportShowThroughTheOtherOnly)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is missing";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const std::string path = run.files.file("frozen.dxf");
    ASSERT_EQ(ezdxfPrints(FrozenInOneViewportScript, path), "written");
    CMainFrame* frame = nullptr;
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path, frame, first));
    QCursor::setPos(frame->mapToGlobal(QPoint(2, 2)));
    const int tab = tabNamed(first.child, QStringLiteral("Sheet"));
    ASSERT_GT(tab, 0);
    const QImage picture = clickDrawingTab(frame, first.child, tab);
    ASSERT_FALSE(picture.isNull());
    const ViewTransform& paper = first.child->getViewOfTab(tab)->paperTransform;

    // Sheet rows: the model line at y 60, the block's line at 40, the layer
    // "0" line at 80; columns clear of the frames.
    struct Row {
        const char* what;
        double y;
        bool left;
    };
    const Row rows[] = {{"the line on Doors", 60.0, true},
                        {"the block's line on Walls", 40.0, false},
                        {"the layer 0 line of the reference on Walls", 80.0, false}};
    for (const Row& row : rows) {
        EXPECT_EQ(drawnAlong(picture, paper, 30.0, 90.0, row.y) > 20, row.left) << "left: " << row.what;
        EXPECT_GT(drawnAlong(picture, paper, 150.0, 210.0, row.y), 20) << "right: " << row.what;
    }
}

} // namespace
