// The layer dialog in the running program, opened by the typed LAYER command
// and worked with the mouse: the linetype picker, whole texts, New layer.
#include "../app_fixture.h"
#include "modal_dialog_watch.h"
#include "running_program.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "layers_dialog.h"
#include "linetype_combo.h"
#include "linetype_sample.h"
#include "linetype_table.h"
#include "main_frame.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolTip>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

// Works the layer dialog with the mouse on a drawing of 61 layers and checks both its cells and
// what OK writes to the drawing. The fixture opens the file that dxfWithLayers makes and keeps the
// frame, the view and the drawing. withLayerDialog runs a test's steps inside the open dialog and
// returns once it has closed, so cells are read within the steps and layers after them. The
// long-named layer is at row 1, and the tests rely on that place.
const char* const LongLayerName = "Electrical-Lighting-Fixtures-Level-02-North-Wing";

// Layer 0 and `count` more, one with a long name; all white, the long-named
// one as a true colour, so that its colour shows as "255,255,255".
std::string dxfWithLayers(int count)
{
    std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                       "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n" + std::to_string(count + 1) + "\n";
    // Appends one record to text. trueColor is a whole group, code and value, or empty; 16777215
    // is 0xFFFFFF, which is 255 for red, green and blue.
    auto layer = [&](const std::string& name, const char* trueColor = "") {
        text += "  0\nLAYER\n  2\n" + name + "\n 70\n0\n 62\n7\n" + trueColor + "  6\nCONTINUOUS\n";
    };
    layer("0");
    layer(LongLayerName, "420\n16777215\n");
    // With a count of 60 this gives L102 to L160, 59 layers beside 0 and the long-named one.
    // Adding 100 keeps the names equally long.
    for (int i = 2; i <= count; ++i)
        layer("L" + std::to_string(100 + i));
    text += "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
    return text;
}

class LayerDialogOnScreen : public ::testing::Test {
protected:
    // A skip or a fatal failure here keeps the test body from running, so the tests use frame and
    // drawing without checking them for null.
    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        const std::string path = run.files.file("layers.dxf");
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the program starts and reads it.
        std::ofstream(path) << dxfWithLayers(60);
        ASSERT_TRUE(run.start({QString::fromStdString(path)}));
        frame = run.app->mainFrame();
        ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, shown));
        // The linetypes the installed program reads from beside itself.
        if (frame->lineTypes.size() < 4) {
            masterLineTypes().clear();
            loadLineTypes(TARVEX_SOURCE_SUPPORT_DIR);
        }
        drawing = &shown.child->drawing;
    }

    // Types LAYER; once the dialog is the active window, runs steps in it,
    // then presses OK with the mouse (Cancel when a step failed), so the
    // command comes back.
    void withLayerDialog(const std::function<void(CLayersDlg&)>& steps)
    {
        // Set up before LAYER is typed, because the command does not come back until the dialog
        // closes, so the steps have to run from the watch.
        ModalDialogWatch<CLayersDlg> watch([&](CLayersDlg* dialog) {
            steps(*dialog);
            // A failed ASSERT in the steps returns from the steps alone, so it is looked for here.
            // A failed EXPECT still goes on to OK.
            if (::testing::Test::HasFatalFailure()) {
                dialog->reject();
                return;
            }
            QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
        });
        enterLine(frame, shown.widget, QStringLiteral("LAYER"));
        // Having seen the dialog is not enough: the layers may be read only after it has closed.
        ASSERT_TRUE(waitFor([&] { return watch.seen() && !QApplication::activeModalWidget(); }));
    }

    // Gives the layer stored in the drawing, not a copy, or null when no name matches exactly.
    // Changes made in the dialog are looked for here after OK.
    const Layer* layerNamed(const std::wstring& name) const
    {
        for (const auto& [id, layer] : drawing->layers)
            if (layer.name == name)
                return &layer;
        return nullptr;
    }

    // Declared first, so it is destroyed last, after the members that refer to the program it
    // runs.
    AppFixture run;
    CMainFrame* frame = nullptr;
    FirstView shown;
    DrawingData* drawing = nullptr;
};

// The point is in viewport coordinates, so events that use it go to list->viewport() and not to
// the list.
QPoint cellCenter(CExtListCtrl* list, int row, int column)
{
    return list->visualRect(list->model()->index(row, column)).center();
}

TEST_F(LayerDialogOnScreen, ThePickerOpensOnAClickAndTakesTheClickedLineType)
{
    // The test uses index 3, so it needs at least four linetypes.
    ASSERT_GE(frame->lineTypes.size(), 4u);
    const QString picked = QString::fromStdWString(frame->lineTypes[3].name);
    withLayerDialog([&](CLayersDlg& dialog) {
        CExtListCtrl* list = dialog.list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(list, 1, CExtListCtrl::ColLineType));
        // Held weakly: a picker that closes on the click is deleted.
        QPointer<CLTypeComboBox> picker = list->lineTypePicker();
        ASSERT_FALSE(picker.isNull());
        ASSERT_TRUE(waitFor([&] { return picker && picker->isVisible(); }));

        QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->rect().center());
        // Also ends when the picker is gone, so that the next check reports it at once instead of
        // after the full wait.
        ASSERT_TRUE(waitFor([&] { return !picker || picker->view()->isVisible(); }));
        ASSERT_FALSE(picker.isNull()) << "the click on the picker keeps it open";
        ASSERT_TRUE(picker->view()->isVisible()) << "the click on the picker shows its list";
        QAbstractItemView* entries = picker->view();

        // Entry 1 of the picker is expected to give linetype index 3, so positions in its list are
        // not indices into lineTypes.
        const QPoint entry = entries->visualRect(entries->model()->index(1, 0)).center();
        // The pointer moves onto the entry before the click, as a real mouse would.
        QTest::mouseMove(entries->viewport(), entry);
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, Qt::NoModifier, entry);
        ASSERT_TRUE(waitFor([&] { return !entries->isVisible(); }));
        // The row has the new linetype while the picker is still open; the cell's text is checked
        // after it closes.
        EXPECT_EQ(dialog.rows()[1].lineType, 3);
        EXPECT_EQ(picker->currentText(), picked);

        // A click elsewhere in the list closes the picker into the cell.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(list, 2, CExtListCtrl::ColName));
        ASSERT_TRUE(waitFor([&] { return !picker; }));
        EXPECT_EQ(list->item(1, CExtListCtrl::ColLineType)->text(), picked);
    });
    const Layer* layer = layerNamed(QString::fromLatin1(LongLayerName).toStdWString());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->lineType, 3);
}

TEST_F(LayerDialogOnScreen, HeadersAndCellsShowTheirWholeText)
{
    withLayerDialog([&](CLayersDlg& dialog) {
        CExtListCtrl* list = dialog.list();
        QHeaderView* header = list->horizontalHeader();
        const int margin = list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = CExtListCtrl::ColName; column < CExtListCtrl::ColumnCount; ++column) {
            const QString title = list->horizontalHeaderItem(column)->text();
            // elidedText gives the text back unchanged when it fits, so equality means that
            // nothing is cut. The margin is taken off twice, once for each side.
            EXPECT_EQ(header->fontMetrics().elidedText(title, Qt::ElideRight, header->sectionSize(column) - 2 * margin)
                          .toStdString(),
                      title.toStdString());
        }
        // Cell texts are drawn with a blank either side, after the swatch
        // or the sample.
        struct Cell {
            int row;
            int column;
            int textX;
        };
        // textX is where the text starts in the cell: a colour cell 100 pixels wide leaves 78
        // after the 22 for its swatch.
        for (const Cell& cell : {Cell{1, CExtListCtrl::ColName, 0}, Cell{1, CExtListCtrl::ColColor, 22},
                                 Cell{1, CExtListCtrl::ColLineType, SampleNameX}, Cell{1, CExtListCtrl::ColLineWidth, 0}}) {
            const QString text = QStringLiteral(" %1 ").arg(list->item(cell.row, cell.column)->text());
            EXPECT_EQ(list->fontMetrics().elidedText(text, Qt::ElideRight, list->columnWidth(cell.column) - cell.textX)
                          .toStdString(),
                      text.toStdString());
        }
        EXPECT_EQ(list->item(1, CExtListCtrl::ColName)->text(), LongLayerName);
        EXPECT_EQ(list->item(1, CExtListCtrl::ColColor)->text(), "255,255,255");

        // Every column is in sight at once, and the dialog on the screen.
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));

        // A column the user narrows shows the cut name whole in a tooltip;
        // a name that fits gets none.
        list->setColumnWidth(CExtListCtrl::ColName, 80);
        // Hides any earlier tooltip first, or the text of the row before could be read as this
        // one's. The hover event is sent directly, so no delay has to pass, and an empty result
        // means no tooltip.
        auto tipAt = [&](int row) {
            QToolTip::hideText();
            waitFor([] { return !QToolTip::isVisible(); });
            const QPoint at = cellCenter(list, row, CExtListCtrl::ColName);
            QHelpEvent hover(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &hover);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        EXPECT_EQ(tipAt(1).toStdString(), LongLayerName);
        // Row 2 is L102, short enough for the narrowed column.
        EXPECT_EQ(tipAt(2).toStdString(), "");
    });
}

TEST_F(LayerDialogOnScreen, NewLayerEditsItsRowInSight)
{
    withLayerDialog([&](CLayersDlg& dialog) {
        CExtListCtrl* list = dialog.list();
        // Without a scroll range every row would be in sight, and the checks on the new row would
        // prove nothing.
        ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << "enough layers to scroll";
        QAction* add = nullptr;
        // The action is found by the command number in its data, so its text or place may change.
        for (QAction* action : dialog.toolBar()->actions())
            if (action->data().toInt() == CLayersDlg::NewLayerCommand)
                add = action;
        ASSERT_NE(add, nullptr);
        QWidget* button = dialog.toolBar()->widgetForAction(add);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());

        auto* editor = list->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(waitFor([&] { return editor->isVisible(); }));
        // The new layer is the last row, which would be below the visible part unless the list
        // scrolled to it.
        const int row = list->rowCount() - 1;
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(row, CExtListCtrl::ColName))));
        EXPECT_TRUE(list->viewport()->rect().contains(editor->geometry()));
        typeKeys(&dialog, QStringLiteral("Site"));
        pressKey(&dialog, Qt::Key_Return);
        EXPECT_EQ(list->item(row, CExtListCtrl::ColName)->text(), "Site");
    });
    // Looked up in the drawing after OK, so the name typed into the row has reached the layer
    // table.
    EXPECT_NE(layerNamed(L"Site"), nullptr);
}

} // namespace
