// A layout viewport's View height typed into the "Properties" pane with real
// keys in the running program: the model line it shows grows on the sheet as
// the view narrows, and Ctrl+S saves the typed view height about the centre
// the file gave, which drawing the sheet leaves as it was.
#include "ctrl_s_save.h"
#include "grid_row.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "type_into_row.h"
#include "properties_pane.h"
#include "settings_store.h"
#include "viewport.h"

#include <QComboBox>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

// A model line from (0, 0) to (100, 0); Layout1 holds a viewport of 100 x
// 100 mm about (100, 100) on the sheet showing 200 units about (50, 0), so
// the line runs across the sheet from x 75 to 125 at y 100.
const char* const MakeDrawing = "import sys, ezdxf\n"
                                "doc = ezdxf.new('R2000')\n"
                                "doc.modelspace().add_line((0, 0), (100, 0))\n"
                                "doc.layouts.get('Layout1').add_viewport(center=(100, 100), size=(100, 100), "
                                "view_center_point=(50, 0), view_height=200)\n"
                                "doc.saveas(sys.argv[1])\n";

const char* const SavedViews = "import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "print([(v.dxf.view_center_point[0], v.dxf.view_center_point[1], "
                               "round(v.dxf.view_height, 6)) for v in "
                               "doc.layouts.get('Layout1').query('VIEWPORT') if v.dxf.id > 1])\n";

bool drawn(QRgb p)
{
    return qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200;
}

TEST(ViewportViewHeightTyped, TheShownLineGrowsAndTheSaveHoldsTheHeight)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    settings::writeInt("dynInput", 0);
    const std::string path = run.files.file("sheet.dxf");
    ASSERT_EQ(ezdxfPrints(MakeDrawing, path), "");
    CMainFrame* frame = nullptr;
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path, frame, first));
    auto* pane = qobject_cast<PropertiesPane*>(frame->propertiesPalette);
    ASSERT_NE(pane, nullptr);

    QImage picture = clickDrawingTab(frame, first.child, 1);
    ASSERT_FALSE(picture.isNull());
    CMyView* layout = first.child->getViewOfTab(1);
    auto* widget = qobject_cast<DrawingViewWidget*>(first.child->widgetOfView(layout));
    ASSERT_NE(widget, nullptr);
    const auto pixel = [&](double x, double y) {
        int px = 0, py = 0;
        worldToScreen(x, y, px, py, layout->paperTransform);
        return QPoint(px, py);
    };
    // Sheet points on the line's row: near the centre, and 40 mm either side.
    const auto lineAt = [&](const QImage& image, double x) {
        const QPoint p = pixel(x, 100.0);
        for (int dy = -1; dy <= 1; ++dy)
            if (image.valid(p.x(), p.y() + dy) && drawn(image.pixel(p.x(), p.y() + dy)))
                return true;
        return false;
    };
    EXPECT_TRUE(lineAt(picture, 110.0));
    EXPECT_FALSE(lineAt(picture, 60.0));
    EXPECT_FALSE(lineAt(picture, 140.0));

    // The viewport picked on its left edge, its View height typed.
    MouseOnScreen mouse(frame, widget, layout);
    const qreal ratio = widget->devicePixelRatioF();
    ASSERT_TRUE(mouse.click(pixel(50.0, 130.0) / ratio));
    EntitySpace* space = layout->activeSpace();
    ASSERT_NE(space, nullptr);
    ASSERT_EQ(space->selection.ids().size(), 1u);
    ASSERT_TRUE(waitFor([&] { return pane->typeCombo().currentText() == QStringLiteral("Viewport"); }))
        << pane->typeCombo().currentText().toStdString();
    PropertyGrid& grid = pane->grid();
    ASSERT_TRUE(waitFor([&] { return row(grid.model(), L"View height") != nullptr; }));
    EXPECT_EQ(formatItemValue(*row(grid.model(), L"View height")), L"200.0000");
    EXPECT_EQ(formatItemValue(*row(grid.model(), L"View center X")), L"50.0000");
    EXPECT_EQ(formatItemValue(*row(grid.model(), L"View center Y")), L"0.0000");
    ASSERT_NO_FATAL_FAILURE(typeIntoRow(grid, L"View height", "100"));
    EXPECT_EQ(formatItemValue(*row(grid.model(), L"View height")), L"100.0000");

    // Twice the size about the same centre: the line spans the frame.
    picture = drawingTabPicture(first.child, 1);
    EXPECT_TRUE(lineAt(picture, 110.0));
    EXPECT_TRUE(lineAt(picture, 60.0));
    EXPECT_TRUE(lineAt(picture, 140.0));

    saveWithCtrlS(run, frame, widget, first.child->document());
    EXPECT_EQ(ezdxfPrints(SavedViews, path), "[(50.0, 0.0, 100.0)]");
}

} // namespace
