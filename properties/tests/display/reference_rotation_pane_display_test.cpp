// A block reference's Rotation typed into the "Properties" pane turns the
// reference, is one undo step and is what the saved file holds.
#include "ctrl_s_save.h"
#include "grid_row.h"
#include "mouse_on_screen.h"
#include "block_ref.h"
#include "document.h"
#include "drawing_data.h"
#include "properties_pane.h"
#include "property_grid.h"
#include "settings_store.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Block "BAR", a line from its base 10 along x, inserted at (20, 20) turned
// by 30 degrees.
std::string drawingWithTurnedBar()
{
    std::string dxf = emptyDxfWith("  0\nINSERT\n  8\n0\n  2\nBAR\n 10\n20\n 20\n20\n 30\n0\n 50\n30\n");
    const std::string blocks = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nBAR\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n"
                               "  3\nBAR\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n"
                               "  0\nENDBLK\n  8\n0\n  0\nENDSEC\n";
    dxf.insert(dxf.find("  0\nSECTION\n  2\nENTITIES"), blocks);
    return dxf;
}

// The pane's value cell of the row, clicked, its editor filled with text
// and Enter pressed, as a user types a value.
void typeIntoRow(PropertyGrid& grid, const std::wstring& name, const char* text)
{
    ASSERT_NO_FATAL_FAILURE(openRowEditor(grid, name));
    grid.openEditor()->selectAll();
    QTest::keyClicks(grid.openEditor(), text);
    QTest::keyClick(grid.openEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

TEST(BlockRotationInThePane, TypedRotationTurnsTheReferenceUndoesInOneStepAndIsSaved)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    FirstView first;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "turned_bar.dxf", drawingWithTurnedBar(), first, widget));
    CMainFrame* frame = run.app->mainFrame();
    auto* pane = qobject_cast<PropertiesPane*>(frame->propertiesPalette);
    ASSERT_NE(pane, nullptr);
    first.view->zoomWindow(0.0, 0.0, 40.0, 40.0, 0);
    first.view->requestRegen();
    waitFor([&] { return !first.view->sceneDirty; });
    auto* ref = dynamic_cast<mmBlockRef*>(first.child->drawing.model.entities.front().get());
    ASSERT_NE(ref, nullptr);
    ASSERT_NEAR(ref->rotation, 30.0, 1e-9);

    MouseOnScreen mouse(frame, widget, first.view);
    // The bar's middle, 5 along it from (20, 20) at 30 degrees.
    const double c = std::cos(30.0 * M_PI / 180.0), s = std::sin(30.0 * M_PI / 180.0);
    ASSERT_TRUE(mouse.click(mouse.pixelOf(20.0 + 5.0 * c, 20.0 + 5.0 * s)));
    PropertyGrid& grid = pane->grid();
    ASSERT_TRUE(waitFor([&] { return row(grid.model(), L"Rotation") != nullptr; }));
    EXPECT_EQ(formatItemValue(*row(grid.model(), L"Rotation")), L"30.0000");

    ASSERT_NO_FATAL_FAILURE(typeIntoRow(grid, L"Rotation", "90"));
    EXPECT_NEAR(ref->rotation, 90.0, 1e-9);
    // The bar now points up from the unmoved insertion point.
    EXPECT_NEAR(ref->vertices[0].x, 20.0, 1e-9);
    EXPECT_NEAR(ref->vertices[0].y, 20.0, 1e-9);
    EXPECT_NEAR(ref->extent.minX, 20.0, 1e-6);
    EXPECT_NEAR(ref->extent.maxX, 20.0, 1e-6);
    EXPECT_NEAR(ref->extent.maxY, 30.0, 1e-6);
    EXPECT_EQ(formatItemValue(*row(grid.model(), L"Rotation")), L"90.0000");

    // One Ctrl+Z gives the 30 degrees back; Ctrl+Y the 90.
    widget->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] {
        ref = dynamic_cast<mmBlockRef*>(first.child->drawing.model.entities.front().get());
        return ref && std::fabs(ref->rotation - 30.0) < 1e-9;
    }));
    pressKey(frame, Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] {
        ref = dynamic_cast<mmBlockRef*>(first.child->drawing.model.entities.front().get());
        return ref && std::fabs(ref->rotation - 90.0) < 1e-9;
    }));

    saveWithCtrlS(run, frame, widget, first.child->document());
    EXPECT_EQ(ezdxfPrints("import sys, ezdxf; i = ezdxf.readfile(sys.argv[1]).modelspace().query('INSERT')[0]; "
                          "print(round(i.dxf.rotation, 6), round(i.dxf.insert.x, 6), round(i.dxf.insert.y, 6))",
                          run.files.file("turned_bar.dxf")),
              "90.0 20.0 20.0");
}

} // namespace
