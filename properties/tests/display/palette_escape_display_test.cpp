// Esc pressed with the keyboard in the "Properties" pane, in its grid, its
// type box or the Layer row's drop-down list, clears the selection as Esc
// does in the drawing: the next MOVE asks for its objects again.
#include "grid_row.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "panes_command_window.h"
#include "properties_pane.h"
#include "property_grid_editors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One line from (0, 0) to (100, 0) on layer 0.
const char* const LineDxf = "  0\nSECTION\n  2\nENTITIES\n"
                            "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n100\n 21\n0\n 31\n0\n"
                            "  0\nENDSEC\n  0\nEOF\n";

// Where the keyboard is when Esc comes, and how many times it is pressed.
struct EscRow {
    const char* where;
    int presses;
    // Puts the keyboard in place. It may fail with an ASSERT of its own, so the test runs it under
    // ASSERT_NO_FATAL_FAILURE.
    std::function<void(PropertiesPane&)> focus;
};

// A key pressed as a user presses it: on whatever widget has the keyboard.
void pressOnFocus(Qt::Key key)
{
    QCoreApplication::processEvents();
    // The focus is looked up for every press, since one Esc can close the list and leave the next
    // one to a different widget.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the keyboard";
    QTest::keyClick(focus, key);
    QCoreApplication::processEvents();
}

void openLayerList(PropertiesPane& pane)
{
    PropertyGrid& grid = pane.grid();
    // A row has no height until the grid has painted it, and a click computed from an empty
    // rectangle would miss the value cell.
    ASSERT_TRUE(waitFor([&] {
        const PropertyGridItem* item = row(grid.model(), L"Layer");
        return item && item->valueRect.bottom > item->valueRect.top;
    }));
    const PropertyGridItem* item = row(grid.model(), L"Layer");
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier,
                      QPoint((item->valueRect.left + item->valueRect.right) / 2,
                             (item->valueRect.top + item->valueRect.bottom) / 2));
    QCoreApplication::processEvents();
    // The click on the value cell is what creates the combo box; its list is opened separately
    // below.
    GridComboCompletion* combo = grid.openCombo();
    ASSERT_NE(combo, nullptr) << "the Layer row opens no list";
    combo->showPopup();
    ASSERT_TRUE(waitFor([&] { return combo->view()->isVisible(); }));
    // pressOnFocus sends keys to the focus widget, so the list itself must hold the focus for Esc
    // to arrive there.
    combo->view()->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

TEST(PaletteEscapeOnScreen, EscAnywhereInThePaneClearsTheSelection)
{
    // The drop-down list is tried with two presses and with one. Both must end with nothing
    // selected, so the first Esc already has to clear the selection and a second one must not
    // upset that.
    const EscRow rows[] = {
        {"the Layer row's drop-down list", 2, [](PropertiesPane& pane) { openLayerList(pane); }},
        {"the Layer row's drop-down list, once", 1, [](PropertiesPane& pane) { openLayerList(pane); }},
        {"the type box", 1, [](PropertiesPane& pane) { pane.typeCombo().setFocus(Qt::OtherFocusReason); }},
        {"the grid", 1, [](PropertiesPane& pane) { pane.grid().setFocus(Qt::OtherFocusReason); }},
    };
    // Inside the loop row is the table entry and hides the row() helper of grid_row.h. Each entry
    // starts the program afresh, so no focus or selection carries over.
    for (const EscRow& row : rows) {
        SCOPED_TRACE(row.where);
        AppFixture run;
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        FirstView shown;
        DrawingViewWidget* widget = nullptr;
        ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "line.dxf", LineDxf, shown, widget));
        CMainFrame* frame = run.app->mainFrame();
        auto* pane = qobject_cast<PropertiesPane*>(frame->propertiesPalette);
        ASSERT_NE(pane, nullptr);
        shown.view->zoomWindow(-20, -60, 120, 60, 0);
        shown.view->requestRegen();
        ASSERT_TRUE(waitFor([&] { return !shown.view->sceneDirty; }));
        MouseOnScreen mouse(frame, widget, shown.view);
        ASSERT_TRUE(mouse.click(mouse.pixelOf(50, 0)));
        ASSERT_TRUE(waitFor([&] { return shown.view->getSelectedCount() == 1; }));

        // Qt reports a focus widget only while one of the program's windows is active.
        frame->activateWindow();
        ASSERT_NO_FATAL_FAILURE(row.focus(*pane));
        // An open list is a popup window of its own, and isAncestorOf only looks within one
        // window, so an active popup is accepted as well.
        ASSERT_TRUE(waitFor([&] { return pane->isAncestorOf(QApplication::focusWidget()) ||
                                         (QApplication::activePopupWidget() != nullptr); }));
        for (int i = 0; i < row.presses; ++i)
            ASSERT_NO_FATAL_FAILURE(pressOnFocus(Qt::Key_Escape));
        ASSERT_TRUE(waitFor([&] { return shown.view->getSelectedCount() == 0; }))
            << shown.view->getSelectedCount() << " still selected";

        enterLine(frame, shown.widget, QStringLiteral("MOVE"));
        // With an object still selected, MOVE would have no need to ask; the prompt and step 1
        // show that the command too sees an empty selection.
        EXPECT_EQ(frame->commandDialog->model().prompt, L"Select object(s) to move: ");
        EXPECT_EQ(shown.view->commandStep, 1);
    }
}

} // namespace
