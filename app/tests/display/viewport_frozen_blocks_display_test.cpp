// A layer frozen in one layout viewport, in the running program: a block's
// line on that layer and the layer "0" line of a reference on it are not
// drawn or printed through that viewport, while the viewport beside it,
// which freezes nothing, shows them.
#include "a3_sheet_drawing.h"
#include "first_view.h"
#include "layout_paper.h"
#include "my_view.h"
#include "print_commands.h"
#include "printed_page.h"
#include "running_program.h"
#include "screen_conversion.h"
#include "shown_drawing.h"

#include <QCursor>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

// Drawn pixels in a band of the sheet (millimetres) 2 mm either side of y;
// pixel maps sheet points to the picture's pixels.
int drawnAlong(const QImage& picture, const std::function<QPoint(double, double)>& pixel, double x0, double x1,
               double y)
{
    const QRect band = QRect(pixel(x0, y - 2.0), pixel(x1, y + 2.0)).normalized();
    int drawn = 0;
    for (int py = band.top(); py <= band.bottom(); ++py)
        for (int px = band.left(); px <= band.right(); ++px) {
            if (!picture.valid(px, py))
                continue;
            const QRgb p = picture.pixel(px, py);
            drawn += qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200 ? 1 : 0;
        }
    return drawn;
}

// Sheet rows: the model line at y 60, the block's line at 40, the layer "0"
// line at 80; columns clear of the frames. Only the first shows through
// the left viewport; all show through the right one.
void expectFrozenInTheLeftOnly(const QImage& picture, const std::function<QPoint(double, double)>& pixel)
{
    struct Row {
        const char* what;
        double y;
        bool left;
    };
    const Row rows[] = {{"the line on Doors", 60.0, true},
                        {"the block's line on Walls", 40.0, false},
                        {"the layer 0 line of the reference on Walls", 80.0, false}};
    for (const Row& row : rows) {
        EXPECT_EQ(drawnAlong(picture, pixel, 30.0, 90.0, row.y) > 20, row.left) << "left: " << row.what;
        EXPECT_GT(drawnAlong(picture, pixel, 150.0, 210.0, row.y), 20) << "right: " << row.what;
    }
}

class ViewportFrozenBlocks : public ::testing::Test {
protected:
    // The drawing written, opened and its sheet's tab clicked.
    void showSheet()
    {
        if (!TARVEX_HAVE_EZDXF)
            GTEST_SKIP() << "ezdxf is missing";
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        const std::string path = run.files.file("frozen.dxf");
        ASSERT_EQ(ezdxfPrints(FrozenInOneViewportScript, path), "written");
        FirstView first;
        ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path, frame, first));
        child = first.child;
        QCursor::setPos(frame->mapToGlobal(QPoint(2, 2)));
        const int tab = tabNamed(child, QStringLiteral("Sheet"));
        ASSERT_GT(tab, 0);
        picture = clickDrawingTab(frame, child, tab);
        ASSERT_FALSE(picture.isNull());
        sheet = child->getViewOfTab(tab);
    }

    AppFixture run;
    CMainFrame* frame = nullptr;
    CChildFrame* child = nullptr;
    CMyView* sheet = nullptr;
    QImage picture;
};

TEST_F(ViewportFrozenBlocks, BlockLinesOnALayerFrozenInAViewportShowThroughTheOtherOnlyOnScreen)
{
    ASSERT_NO_FATAL_FAILURE(showSheet());
    if (IsSkipped())
        return;
    expectFrozenInTheLeftOnly(picture, [&](double x, double y) {
        int px = 0, py = 0;
        worldToScreen(x, y, px, py, sheet->paperTransform);
        return QPoint(px, py);
    });
}

// Ctrl+P of the sheet: the page is the layout's sheet.
TEST_F(ViewportFrozenBlocks, BlockLinesOnALayerFrozenInAViewportPrintThroughTheOtherOnly)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are missing";
    const QString pdf = QString::fromStdString(run.files.file("page.pdf"));
    const PdfFileChooser previous = setPdfFileChooser([&](const QString&) { return pdf; });
    ASSERT_NO_FATAL_FAILURE(showSheet());
    if (IsSkipped()) {
        setPdfFileChooser(previous);
        return;
    }
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 30000));
    child->widgetOfView(sheet)->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_P, Qt::ControlModifier);
    const bool printed = waitFor([&] { return QFile::exists(pdf) && QFile(pdf).size() > 0; }, 120000);
    setPdfFileChooser(previous);
    ASSERT_TRUE(printed);
    GreyPage page;
    ASSERT_TRUE(rasterisePage(pdf, 150, QString::fromStdString(run.files.file("page")), page));
    const QImage image = pageImage(page);
    const DrawingRect paper = sheetRect(*sheet);
    ASSERT_GT(paper.maxX, paper.minX);
    expectFrozenInTheLeftOnly(image, [&](double x, double y) {
        return QPoint(static_cast<int>((x - paper.minX) / (paper.maxX - paper.minX) * page.width),
                      static_cast<int>((paper.maxY - y) / (paper.maxY - paper.minY) * page.height));
    });
}

} // namespace
