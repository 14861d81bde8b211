// A real drawing's aligned text, whose file gives no rotation, clicked in the
// running program: the "Properties" pane shows the angle it is drawn at, and
// a typed Rotation turns its span about the first point, is one undo step
// and is what the saved file holds.
#include "ctrl_s_save.h"
#include "grid_row.h"
#include "mouse_on_screen.h"
#include "type_into_row.h"
#include "document.h"
#include "drawing_data.h"
#include "properties_pane.h"
#include "property_grid.h"
#include "settings_store.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

// From (15, 0) to (35, 5).
constexpr double SpanLength = 20.615528128088304;

mmText* alignedText(CChildFrame& child)
{
    for (const auto& entity : child.drawing.model.entities)
        if (auto* text = dynamic_cast<mmText*>(entity.get()); text && !text->erased && text->horizontalAlignment == 3)
            return text;
    return nullptr;
}

double spanDegrees(const mmText& text)
{
    const mmPoint end = text.pointInTextAxes(text.filePoints.secondAlong, text.filePoints.secondAcross);
    return std::atan2(end.y - text.vertices[0].y, end.x - text.vertices[0].x) * 180.0 / M_PI;
}

} // namespace

TEST(SpanTextRotationInThePane, ClickedAlignedTextShowsItsDrawnAngleAndTurnsBySpan)
{
    const std::filesystem::path sample = std::filesystem::path(TARVEX_TESTDATA_DIR) / "ezdxf" / "text_alignments.dxf";
    if (!std::filesystem::exists(sample))
        GTEST_SKIP() << "no test data at " << sample;
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    // Saved over a copy, never over the shared file.
    const std::string path = run.files.file("alignments.dxf");
    copyWritable(sample, path);
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(run.app->mainFrame(), first));
    auto* widget = qobject_cast<DrawingViewWidget*>(first.widget);
    ASSERT_NE(widget, nullptr);
    CMainFrame* frame = run.app->mainFrame();
    auto* pane = qobject_cast<PropertiesPane*>(frame->propertiesPalette);
    ASSERT_NE(pane, nullptr);
    first.view->zoomWindow(13.0, -1.0, 37.0, 13.0, 0);
    first.view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }));
    ASSERT_NE(alignedText(*first.child), nullptr);

    // On the aligned text's glyphs, 3 along its baseline and a quarter up.
    MouseOnScreen mouse(frame, widget, first.view);
    const double c = 20.0 / SpanLength, s = 5.0 / SpanLength;
    ASSERT_TRUE(mouse.click(mouse.pixelOf(15.0 + 3.0 * c - 0.25 * s, 3.0 * s + 0.25 * c)));
    PropertyGrid& grid = pane->grid();
    ASSERT_TRUE(waitFor([&] {
        const PropertyGridItem* contents = row(grid.model(), L"Contents");
        return contents && formatItemValue(*contents).starts_with(L"ALIGNED-TEXT");
    })) << "the click did not select the aligned text";
    EXPECT_EQ(formatItemValue(*row(grid.model(), L"Rotation")), L"14.0362");
    // Fifty characters over the span: far below the file's 2.5.
    const double height = row(grid.model(), L"Height")->doubleValue;
    EXPECT_GT(height, 0.3);
    EXPECT_LT(height, 0.8);

    ASSERT_NO_FATAL_FAILURE(typeIntoRow(grid, L"Rotation", "90"));
    mmText* text = alignedText(*first.child);
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(spanDegrees(*text), 90.0, 1e-9);
    EXPECT_NEAR(text->vertices[0].x, 15.0, 1e-9);
    EXPECT_NEAR(text->vertices[0].y, 0.0, 1e-9);
    EXPECT_EQ(formatItemValue(*row(grid.model(), L"Rotation")), L"90.0000");

    // One Ctrl+Z gives the drawn 14 degrees back; Ctrl+Y the 90.
    widget->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] {
        text = alignedText(*first.child);
        return text && std::fabs(spanDegrees(*text) - 14.036243467926479) < 1e-9;
    }));
    pressKey(frame, Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] {
        text = alignedText(*first.child);
        return text && std::fabs(spanDegrees(*text) - 90.0) < 1e-9;
    }));

    saveWithCtrlS(run, frame, widget, first.child->document());
    EXPECT_EQ(ezdxfPrints("import sys, math, ezdxf\n"
                          "t = [e for e in ezdxf.readfile(sys.argv[1]).modelspace().query('TEXT') if e.dxf.halign == 3][0]\n"
                          "a, p = t.dxf.align_point, t.dxf.insert\n"
                          "print(round(p.x, 6), round(p.y, 6), round(math.degrees(math.atan2(a.y - p.y, a.x - p.x)), 6), "
                          "round(math.hypot(a.x - p.x, a.y - p.y), 6))",
                          path),
              "15.0 0.0 90.0 20.615528");
}
