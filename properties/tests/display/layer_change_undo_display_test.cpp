// A layer renamed through the ribbon's "Layer Properties", then UNDO and
// REDO: the ribbon's layer box and the "Properties" pane's layer list show
// the layer's name as each step left it.
#include "modal_dialog_watch.h"
#include "mouse_on_screen.h"
#include "shown_drawing.h"
#include "running_program.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "layer_combo.h"
#include "layers_dialog.h"
#include "main_frame.h"
#include "my_view.h"
#include "properties_pane.h"
#include "property_grid.h"
#include "property_grid_model.h"
#include "ribbon.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

// Layers 0 and WALLS; one line on WALLS from (0, 0) to (100, 0).
const char* const WallsDxf =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n2\n"
    "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n"
    "  0\nLAYER\n  2\nWALLS\n 70\n0\n 62\n1\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\nWALLS\n 10\n0\n 20\n0\n 30\n0\n 11\n100\n 21\n0\n 31\n0\n"
    "  0\nENDSEC\n  0\nEOF\n";

// The pointer leads into the model's own vectors, so it holds only until rows are added or reset.
// Callers look the row up again for every check instead of keeping it.
const PropertyGridItem* layerRow(PropertiesPane& pane)
{
    for (const PropertyGridSection& section : pane.grid().model().sections)
        for (const PropertyGridItem& item : section.items)
            if (item.name == L"Layer")
                return &item;
    return nullptr;
}

// A missing row gives a text that matches no layer name, so a comparison fails with a readable
// message and no null pointer is followed.
std::wstring paneLayer(PropertiesPane& pane)
{
    const PropertyGridItem* item = layerRow(pane);
    return item ? formatItemValue(*item) : L"(no Layer row)";
}

// Whether the pane's layer list offers the name.
bool paneOffers(PropertiesPane& pane, const std::wstring& name)
{
    // The name must match an option exactly. A missing row counts as not offered, which lets
    // waitFor keep polling while the pane refills.
    const PropertyGridItem* item = layerRow(pane);
    return item && std::find(item->options.begin(), item->options.end(), name) != item->options.end();
}

// A key pressed as a user presses it: on whatever widget has the keyboard.
void pressOnFocus(QKeyCombination key)
{
    // Pending events run first because they may still move the focus, for instance after a dialog
    // has closed. The ASSERT only leaves this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    QCoreApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the keyboard";
    QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    QCoreApplication::processEvents();
}

// Renames WALLS to OUTER once, then steps back and forth over that single change, first with the
// keys and then with typed commands. The last part repeats this with layer 0 current, where the
// box's text must stay put while its list changes.
TEST(LayerChangeUndoOnScreen, TheLayerBoxAndThePaneFollowUndoAndRedo)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    FirstView shown;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "walls.dxf", WallsDxf, shown, widget));
    CMainFrame* frame = run.app->mainFrame();
    auto* pane = qobject_cast<PropertiesPane*>(frame->propertiesPalette);
    ASSERT_NE(pane, nullptr);
    const auto boxText = [&] { return frame->layerCombo->currentText().trimmed().toStdString(); };

    // Making WALLS the current layer puts its name in the ribbon's box before anything is
    // selected, so the box has a name to follow through the rename.
    enterLine(frame, shown.widget, QStringLiteral("CLAYER"));
    enterLine(frame, shown.widget, QStringLiteral("WALLS"));
    ASSERT_EQ(boxText(), "WALLS");
    // The window spans x -20 to 120 and y -60 to 60, so the line's middle at (50, 0) is also the
    // middle of the view. The click waits until the scene has been rebuilt.
    shown.view->zoomWindow(-20, -60, 120, 60, 0);
    shown.view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !shown.view->sceneDirty; }));
    MouseOnScreen mouse(frame, widget, shown.view);
    ASSERT_TRUE(mouse.click(mouse.pixelOf(50, 0)));
    ASSERT_TRUE(waitFor([&] { return paneLayer(*pane) == L"WALLS"; }));

    // "Layer Properties" on the ribbon: WALLS renamed OUTER, then OK.
    ModalDialogWatch<CLayersDlg> watch([&](CLayersDlg* dialog) {
        CExtListCtrl* list = dialog->list();
        // Row 0 is layer 0 and row 1 is WALLS, in the order of the file's layer table.
        const QRect cell = list->visualRect(list->model()->index(1, CExtListCtrl::ColName));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCoreApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // EXPECT is used because an ASSERT would return from the callback before OK is pressed and
        // leave the modal dialog open.
        EXPECT_NE(editor, nullptr) << "no name editor opened";
        if (editor) {
            editor->selectAll();
            QTest::keyClicks(editor, "OUTER");
            QTest::keyClick(editor, Qt::Key_Return);
        }
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
    });
    auto* button = qobject_cast<QToolButton*>(frame->ribbonBar->button(QStringLiteral("Home"), 32780));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    // Both conditions are needed: with no modal widget alone, the wait would also pass if the
    // dialog had never opened.
    ASSERT_TRUE(waitFor([&] { return watch.seen() && !QApplication::activeModalWidget(); }));
    ASSERT_EQ(boxText(), "OUTER");
    ASSERT_EQ(paneLayer(*pane), L"OUTER");

    // The keys first, straight after the dialog closed, then the typed words.
    struct Step {
        // This pointer decides the kind of step: when it is null, keys is pressed, otherwise the
        // word is typed and keys is ignored.
        const char* command; // typed, or the keys when null
        QKeyCombination keys;
        const char* name;
    };
    // The names alternate because there is one rename to undo or redo. The list ends on an undo,
    // so the drawing is left at WALLS with a redo still available for the loop further down.
    const Step steps[] = {
        {nullptr, Qt::CTRL | Qt::Key_Z, "WALLS"},
        {nullptr, Qt::CTRL | Qt::Key_Y, "OUTER"},
        {"UNDO", {}, "WALLS"},
        {"REDO", {}, "OUTER"},
        {"UNDO", {}, "WALLS"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command ? step.command : QKeySequence(step.keys).toString().toStdString());
        if (step.command)
            enterLine(frame, shown.widget, QString::fromLatin1(step.command));
        else
            ASSERT_NO_FATAL_FAILURE(pressOnFocus(step.keys));
        EXPECT_TRUE(waitFor([&] { return boxText() == step.name; })) << boxText();
        // The offered names are checked, not the row's value, so the result does not depend on
        // what is still selected after the step.
        EXPECT_TRUE(waitFor([&] { return paneOffers(*pane, QString::fromLatin1(step.name).toStdWString()); }));
    }

    // Layer 0 picked in the ribbon's box: the keys still reach the steps,
    // and the box's list follows them though 0 stays the current layer.
    CExtRibbonComboBox* box = frame->layerCombo;
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    ASSERT_TRUE(waitFor([&] { return box->view()->isVisible(); }));
    QTest::qWait(QApplication::doubleClickInterval() + 100); // a release sooner is not a pick
    // Layer 0 is the first entry of the box's list.
    const QRect zero = box->view()->visualRect(box->model()->index(0, 0));
    QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, Qt::NoModifier, zero.center());
    ASSERT_TRUE(waitFor([&] { return !box->view()->isVisible() && boxText() == "0"; })) << boxText();
    // findText gives -1 for a name that is not in the list, so index 0 must count as found.
    const auto boxOffers = [&](const QString& name) { return box->findText(name) >= 0; };
    // Redo comes first here because the steps above ended on an undo: WALLS becomes OUTER, then
    // WALLS again.
    for (const Step& step : {Step{nullptr, Qt::CTRL | Qt::Key_Y, "OUTER"}, Step{nullptr, Qt::CTRL | Qt::Key_Z, "WALLS"}}) {
        SCOPED_TRACE(QKeySequence(step.keys).toString().toStdString());
        ASSERT_NO_FATAL_FAILURE(pressOnFocus(step.keys));
        EXPECT_TRUE(waitFor([&] { return boxOffers(QString::fromLatin1(step.name)); }));
        EXPECT_TRUE(waitFor([&] { return paneOffers(*pane, QString::fromLatin1(step.name).toStdWString()); }));
        // The rename concerns a layer that is no longer current, so the box must go on showing 0
        // even though its list has changed.
        EXPECT_EQ(boxText(), "0");
    }
}

} // namespace
