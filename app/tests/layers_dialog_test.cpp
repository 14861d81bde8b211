/*
 * Works the layer dialog as a user would, through clicks, typed text and tool buttons, and checks
 * its rows, its messages and the drawing behind it. The dialog edits its own rows and a list of
 * deleted ids; the drawing's layers follow when applyLayerRows gets both, which is one undo step
 * if something changed. Row 0 is layer "0" and the added layers follow in id order, so with ids 1,
 * 2, 3 the row number equals the id. Layers must be added before the dialog is built, and the
 * dialog shown before cells are clicked.
 */
#include "color_dialog.h"
#include "color_palette.h"
#include "dialog_fixture.h"
#include "drawing_data.h"
#include "layer_combo.h"
#include "layer_command.h"
#include "layer_write_back.h"
#include "layer_dialog_cells.h"
#include "layers_dialog.h"
#include "line.h"
#include "linetype_combo.h"
#include "pooled_entity.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

// Holds the drawing and the line types that the dialogs under test refer to. The drawing starts
// with the single layer "0", and messages collects the text of the boxes a refusal brings up.
class LayersDialog : public DialogTest {
protected:
    LayersDialog()
    {
        drawing.reset();
        lineTypes = sampleLineTypes();
    }

    // Keeps nextLayerId above every id added here, so a layer made in the dialog cannot take an id
    // in use. Adding id 3 while nextLayerId is 1 raises it to 4; adding id 2 afterwards leaves it
    // at 4.
    void addLayer(int32_t id, const wchar_t* name)
    {
        drawing.layers[id] = Layer::makeDefault(id, name);
        drawing.nextLayerId = std::max(drawing.nextLayerId, id + 1);
    }

    // Selects through the selection model, not by mouse, so no cell's click action runs. The Rows
    // flag widens the one index in column 1 to its full row, and the earlier selection is dropped
    // first.
    static void selectRows(CLayersDlg& dialog, std::initializer_list<int> rows)
    {
        dialog.list()->clearSelection();
        for (int row : rows)
            dialog.list()->selectionModel()->select(dialog.list()->model()->index(row, 1),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Finds the button by the command id kept in the action's data. If no action carries the id,
    // nothing is triggered and no failure is reported here; the checks after the call have to
    // notice.
    static void triggerToolButton(CLayersDlg& dialog, int command)
    {
        for (QAction* action : dialog.toolBar()->actions()) {
            if (action->data().toInt() == command)
                action->trigger();
        }
    }

    DrawingData drawing;
    std::vector<LineType> lineTypes;
};

} // namespace

TEST_F(LayersDialog, DeletingTheOnlyLayerIsRefused)
{
    CLayersDlg dialog(&drawing, lineTypes);
    ASSERT_EQ(dialog.rows().size(), 1u);
    selectRows(dialog, {0});
    triggerToolButton(dialog, CLayersDlg::DeleteLayerCommand);
    EXPECT_EQ(messages, QStringList{"Cannot delete current layer!"});
    EXPECT_EQ(dialog.rows().size(), 1u);
    EXPECT_TRUE(dialog.deletedIds().empty());
}

TEST_F(LayersDialog, DeleteStopsAtTheCurrentLayerKeepingWhatWentBefore)
{
    addLayer(1, L"A");
    addLayer(2, L"B");
    addLayer(3, L"C");
    drawing.currentLayer = 2;
    CLayersDlg dialog(&drawing, lineTypes);
    selectRows(dialog, {1, 2, 3});
    // Deletion goes down the selected rows: A is removed, B is the current layer and stops the
    // run, and C is not reached. Layers "0", B and C remain, which puts B in row 1.
    triggerToolButton(dialog, CLayersDlg::DeleteLayerCommand);
    EXPECT_EQ(messages, QStringList{"Cannot delete current layer!"});
    EXPECT_EQ(dialog.deletedIds(), (std::vector<int32_t>{1}));
    ASSERT_EQ(dialog.rows().size(), 3u);
    EXPECT_EQ(dialog.rows()[1].name, L"B");
    EXPECT_EQ(dialog.list()->rowCount(), 3);

    messages.clear();
    // Layer "0" is not the current layer here, yet it is refused with a message of its own.
    selectRows(dialog, {0});
    triggerToolButton(dialog, CLayersDlg::DeleteLayerCommand);
    EXPECT_EQ(messages, QStringList{"Layer \"0\" cannot be deleted!"});
}

TEST_F(LayersDialog, PaletteColourStoresItsIndexOtherColoursTheirValue)
{
    addLayer(1, L"A");
    CLayersDlg dialog(&drawing, lineTypes);
    CExtListCtrl* list = dialog.list();
    dialog.show();
    // The real colour dialog: the second swatch of the first row is red.
    whenModal([](QWidget* modal) {
        // Runs while the colour dialog is open. It has to be registered before the double click
        // below, because that call comes back only after the dialog has closed.
        auto* colors = qobject_cast<CColorDlg*>(modal);
        ASSERT_NE(colors, nullptr);
        QTest::mouseClick(colors->grid(), Qt::LeftButton, {}, colors->grid()->swatchRect(1).center());
        colors->accept();
    });
    const QPoint colorCell = list->visualRect(list->model()->index(1, CExtListCtrl::ColColor)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, colorCell);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, colorCell);
    EXPECT_EQ(dialog.rows()[1].colorIndex, 1);
    // Colours keep red in the low byte, so 0x0000FF is pure red and its name reads "255,0,0".
    EXPECT_EQ(dialog.rows()[1].color, 0x0000FF);
    EXPECT_EQ(dialog.rows()[1].colorName, L"255,0,0");
    EXPECT_EQ(list->item(1, CExtListCtrl::ColColor)->text(), "Red");

    // A colour without a palette entry stores its value in place of an index. The low byte 0x01 is
    // red, then 0x02 green and 0x03 blue, hence "1,2,3".
    dialog.setRowColor(1, 0x030201);
    EXPECT_EQ(dialog.rows()[1].colorIndex, 0x030201);
    EXPECT_EQ(dialog.rows()[1].colorName, L"1,2,3");
    EXPECT_EQ(list->item(1, CExtListCtrl::ColColor)->text(), "1,2,3");
}

// The Color column names a colour as the user knows it: the standard ones
// by name, the rest of the palette by number, a true colour by its RGB.
TEST_F(LayersDialog, ColoursShowByNameOrNumber)
{
    struct Case {
        int32_t index;
        // Written as 0xRRGGBB, or -1 when the layer has only a palette colour.
        int32_t trueColor;
        const char* shown;
    };
    const Case cases[] = {
        {1, -1, "Red"}, {2, -1, "Yellow"}, {5, -1, "Blue"}, {7, -1, "White"}, {8, -1, "8"}, {30, -1, "30"},
        {255, -1, "255"}, {30, 0x102030, "16,32,48"},
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        addLayer(id, (L"L" + std::to_wstring(id)).c_str());
        Layer& layer = drawing.layers[id];
        layer.colorIndex = c.index;
        // Swaps red and blue, since a true colour has red in the high byte and layer.color has it
        // in the low one: 0x102030 becomes 0x302010.
        layer.color = c.trueColor >= 0 ? ((c.trueColor >> 16) & 0xFF) | (c.trueColor & 0xFF00) | ((c.trueColor & 0xFF) << 16)
                                       : static_cast<int32_t>(colorIndexToRgb(c.index));
        layer.trueColor = c.trueColor;
        ++id;
    }
    CLayersDlg dialog(&drawing, lineTypes);
    // Row 0 is layer "0", so case n is found in row n + 1.
    for (int row = 1; row < id; ++row)
        EXPECT_EQ(dialog.list()->item(row, CExtListCtrl::ColColor)->text(), cases[row - 1].shown) << row;
}

// Clicks in the Frozen and Selectable columns switch the selected rows as
// the lamp does; the current layer is never frozen; OK is one undo step
// that hides the frozen layer's entities and keeps the flags.
TEST_F(LayersDialog, FreezeAndLockToggleAndApplyAsOneStep)
{
    addLayer(1, L"A");
    addLayer(2, L"B");
    auto line = makePooledEntity<mmLine>();
    line->id = drawing.model.nextEntityId();
    line->layerId = 1;
    // Starts visible, so that the freeze below has something to hide and the undo something to
    // bring back.
    line->shown = true;
    AddEntity(drawing.model, line);

    CLayersDlg dialog(&drawing, lineTypes);
    dialog.show();
    CExtListCtrl* list = dialog.list();
    const auto clickCell = [&](int row, int column) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, column)).center());
    };
    // With both rows selected, a click in either one acts on both: the click in row 1 freezes A
    // and B, the click in row 2 locks them.
    selectRows(dialog, {1, 2});
    clickCell(1, CExtListCtrl::ColFrozen);
    clickCell(2, CExtListCtrl::ColSelectable);
    EXPECT_TRUE(dialog.rows()[1].frozen);
    EXPECT_TRUE(dialog.rows()[2].frozen);
    EXPECT_TRUE(dialog.rows()[1].locked);
    EXPECT_TRUE(dialog.rows()[2].locked);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 2);
    clickCell(2, CExtListCtrl::ColFrozen); // thaws both again
    EXPECT_FALSE(dialog.rows()[1].frozen);
    selectRows(dialog, {1});
    // A stays frozen from here on, while B is thawed; both are still locked. This is the state
    // applied below.
    clickCell(1, CExtListCtrl::ColFrozen);
    EXPECT_TRUE(messages.isEmpty());

    // The current layer, "0", stays thawed.
    selectRows(dialog, {0, 2});
    // The refusal covers the whole click: B is selected too but stays thawed along with the
    // current layer.
    clickCell(0, CExtListCtrl::ColFrozen);
    EXPECT_FALSE(dialog.rows()[0].frozen);
    EXPECT_FALSE(dialog.rows()[2].frozen);
    EXPECT_EQ(messages, QStringList({"Cannot freeze current layer!"}));

    ASSERT_TRUE(applyLayerRows(dialog.rows(), dialog.deletedIds(), drawing, nullptr, nullptr, 1.0f));
    EXPECT_TRUE(drawing.layers[1].frozen);
    EXPECT_TRUE(drawing.layers[1].locked);
    EXPECT_FALSE(line->shown);
    ASSERT_TRUE(drawing.undo.undo(drawing.model, nullptr, 1.0f));
    reapplyLayerProperties(drawing, nullptr, nullptr, 1.0f); // as the undo command does
    EXPECT_FALSE(drawing.layers[1].frozen);
    EXPECT_FALSE(drawing.layers[1].locked);
    EXPECT_TRUE(line->shown);
}

// A line width is a standard lineweight: typed millimetres take the
// nearest one, "Default" the default; other text is refused.
TEST_F(LayersDialog, LineWidthIsAStandardLineweight)
{
    addLayer(1, L"A");
    CLayersDlg dialog(&drawing, lineTypes);
    dialog.show();
    EXPECT_EQ(dialog.list()->item(1, CExtListCtrl::ColLineWidth)->text(), "Default");
    struct Case {
        const char* typed;
        // Hundredths of a millimetre; -3 stands for the default.
        int lineweight;
        const char* shown;
    };
    const Case cases[] = {
        {"0.18", 18, "0.18"}, {"0.13", 13, "0.13"}, {"0.35", 35, "0.35"}, {"0", 0, "0.00"},
        {"2.11", 211, "2.11"}, {"0.17", 18, "0.18"}, {"5", 211, "2.11"}, {"default", -3, "Default"},
        {"0.5 mm", 50, "0.50"},
    };
    // The cases run one after another on the same row, so each starts from the previous result. A
    // typed 0.17 is not a standard weight and becomes 18, and 5 mm lies beyond the largest and
    // becomes 211. The last case leaves 50, which the refusals below rely on.
    for (const Case& c : cases) {
        typeIntoLayerCell(dialog, 1, CExtListCtrl::ColLineWidth, c.typed);
        EXPECT_EQ(dialog.rows()[1].lineWeight, c.lineweight) << c.typed;
        EXPECT_EQ(dialog.list()->item(1, CExtListCtrl::ColLineWidth)->text(), c.shown) << c.typed;
    }
    EXPECT_TRUE(messages.isEmpty());
    for (const char* refused : {"abc", "-0.25"}) {
        typeIntoLayerCell(dialog, 1, CExtListCtrl::ColLineWidth, refused);
        // Refused text leaves the row with the 0.50 mm of the last accepted case.
        EXPECT_EQ(dialog.rows()[1].lineWeight, 50) << refused;
    }
    EXPECT_EQ(messages, QStringList({"LineWidth needs a number.", "LineWidth needs a number."}));
}

// OK with a changed layer is one undo step that gives the table back; OK
// without a change is none.
TEST_F(LayersDialog, TheLayerChangeIsOneUndoStep)
{
    addLayer(1, L"A");
    auto line = makePooledEntity<mmLine>();
    line->id = drawing.model.nextEntityId();
    line->layerId = 1;
    // With -1 the line takes its weight from the layer, which is how the layer's 50 reaches it
    // below.
    line->lineWeightSetting = -1;
    AddEntity(drawing.model, line);

    CLayersDlg unchanged(&drawing, lineTypes);
    // The rows still match the drawing, so the call returns false and records no step.
    EXPECT_FALSE(applyLayerRows(unchanged.rows(), unchanged.deletedIds(), drawing, nullptr, nullptr, 1.0f));
    EXPECT_FALSE(drawing.undo.canUndo());

    CLayersDlg dialog(&drawing, lineTypes);
    dialog.show();
    typeIntoLayerCell(dialog, 1, CExtListCtrl::ColLineWidth, "0.5");
    ASSERT_TRUE(applyLayerRows(dialog.rows(), dialog.deletedIds(), drawing, nullptr, nullptr, 1.0f));
    EXPECT_EQ(drawing.layers[1].lineWeight, 50);
    EXPECT_EQ(line->lineWeight, 2); // 0.50 mm on screen, as an entity's own

    ASSERT_TRUE(drawing.undo.undo(drawing.model, nullptr, 1.0f));
    EXPECT_EQ(drawing.layers[1].lineWeight, -3);
    ASSERT_TRUE(drawing.undo.redo(drawing.model, nullptr, 1.0f));
    EXPECT_EQ(drawing.layers[1].lineWeight, 50);
}

TEST_F(LayersDialog, NamesMustBeNonEmptyAndDistinctIgnoringCase)
{
    addLayer(1, L"Walls");
    addLayer(2, L"Doors");
    CLayersDlg dialog(&drawing, lineTypes);
    dialog.show();
    // Three refusals in a row: "WALLS" differs from row 1 by case alone, the second name is
    // nothing but spaces, and layer "0" keeps its name whatever is typed.
    typeIntoLayerCell(dialog, 2, CExtListCtrl::ColName, "WALLS");
    typeIntoLayerCell(dialog, 2, CExtListCtrl::ColName, "  ");
    typeIntoLayerCell(dialog, 0, CExtListCtrl::ColName, "Zero");
    EXPECT_EQ(messages.size(), 3);
    EXPECT_EQ(messages.last(), "Layer \"0\" cannot be renamed. Please add a new layer.");
    EXPECT_EQ(dialog.rows()[2].name, L"Doors");
    EXPECT_EQ(dialog.rows()[0].name, L"0");
    typeIntoLayerCell(dialog, 2, CExtListCtrl::ColName, "Windows");
    EXPECT_EQ(dialog.rows()[2].name, L"Windows");

    // Two new layers share their first name: OK waits until one is renamed.
    messages.clear();
    for (int i = 0; i < 2; ++i) {
        triggerToolButton(dialog, CLayersDlg::NewLayerCommand);
        // Escape closes the editor with the proposed name unchanged, so both new layers end up
        // with the same one. The closed editor must be deleted before the next round, or findChild
        // could return it instead of the new one.
        QTest::keyClick(dialog.list()->viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    dialog.accept();
    EXPECT_EQ(messages.size(), 1);
    // The refused OK leaves the dialog open with its edits, so the name can be corrected in place.
    EXPECT_TRUE(dialog.isVisible());
    // Rows 0 to 2 are "0", Walls and Windows, so the two new layers are rows 3 and 4.
    typeIntoLayerCell(dialog, 4, CExtListCtrl::ColName, "Roof");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(LayersDialog, NewLayerThenCancelLeavesTheLayersButUsesAnId)
{
    CLayersDlg dialog(&drawing, lineTypes);
    dialog.show();
    triggerToolButton(dialog, CLayersDlg::NewLayerCommand);
    auto* editor = dialog.list()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "Site");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialog.rows().size(), 2u);
    EXPECT_EQ(dialog.rows()[1].name, L"Site");
    EXPECT_EQ(dialog.rows()[1].id, 1);
    EXPECT_EQ(dialog.rows()[1].lineType, 2);
    dialog.reject();
    EXPECT_EQ(drawing.layers.size(), 1u);
    // The id is taken from the drawing as soon as the layer is made and is not given back by
    // Cancel: id 1 was used, so the next one is 2.
    EXPECT_EQ(drawing.nextLayerId, 2);
}

TEST_F(LayersDialog, LampClickSwitchesTheSelectedRowsAndKeepsTheSelection)
{
    addLayer(1, L"A");
    addLayer(2, L"B");
    addLayer(3, L"C");
    // Layer C starts hidden and stays outside the selection. Clicking its lamp must leave it
    // hidden and leave A and B shown.
    drawing.layers[3].shown = false;
    CLayersDlg dialog(&drawing, lineTypes);
    dialog.show();
    selectRows(dialog, {1, 2});
    CExtListCtrl* list = dialog.list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(3, CExtListCtrl::ColShow)).center());
    EXPECT_TRUE(dialog.rows()[1].shown);
    EXPECT_TRUE(dialog.rows()[2].shown);
    EXPECT_FALSE(dialog.rows()[3].shown);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 2);
    // This click lands inside the selection, so both selected rows switch off together.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, CExtListCtrl::ColShow)).center());
    EXPECT_FALSE(dialog.rows()[1].shown);
    EXPECT_FALSE(dialog.rows()[2].shown);
}

TEST_F(LayersDialog, LineTypePickerSetsTheRowAndClosesIntoTheCell)
{
    addLayer(1, L"A");
    CLayersDlg dialog(&drawing, lineTypes);
    dialog.show();
    CExtListCtrl* list = dialog.list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, CExtListCtrl::ColLineType)).center());
    CLTypeComboBox* picker = list->lineTypePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->currentText(), "Continuous");
    picker->setCurrentIndex(1);
    // The row has the new line type while the picker is still open; the cell's text is checked
    // after the picker has closed.
    EXPECT_EQ(dialog.rows()[1].lineType, 3);
    list->closePicker();
    EXPECT_EQ(list->item(1, CExtListCtrl::ColLineType)->text(), "DASHED");
}

TEST_F(LayersDialog, ManyLayersAreAllListed)
{
    for (int i = 1; i < 600; ++i)
        addLayer(i, QStringLiteral("L%1").arg(i).toStdWString().c_str());
    CLayersDlg dialog(&drawing, lineTypes);
    // The 599 added layers and layer "0".
    EXPECT_EQ(dialog.list()->rowCount(), 600);
    EXPECT_EQ(dialog.rows().back().name, L"L599");
}

TEST_F(LayersDialog, OkWritesBackAndTheEntitiesFollowTheirLayer)
{
    addLayer(1, L"A");
    addLayer(2, L"B");
    auto line = makePooledEntity<mmLine>();
    line->id = drawing.model.nextEntityId();
    line->layerId = 1;
    // Colour 256, weight -1 and line type 0 all mean "from the layer", so the line must pick up
    // whatever the dialog gives layer A.
    line->colorSetting = 256;
    line->lineWeightSetting = -1;
    line->lineTypeSetting = 0;
    AddEntity(drawing.model, line);

    CLayersDlg dialog(&drawing, lineTypes);
    dialog.setRowColor(1, 0x0000FF);
    dialog.setRowLineType(1, 3);
    selectRows(dialog, {2});
    triggerToolButton(dialog, CLayersDlg::DeleteLayerCommand);
    applyLayerRows(dialog.rows(), dialog.deletedIds(), drawing, nullptr, nullptr, 1.0f);
    EXPECT_EQ(drawing.layers.size(), 2u);
    // Layer B has no entities; its id reaches the drawing through deletedIds.
    EXPECT_EQ(drawing.layers.count(2), 0u);
    EXPECT_EQ(drawing.layers[1].colorIndex, 1);
    EXPECT_EQ(line->color, 0x0000FF);
    EXPECT_EQ(line->lineType, 3);
    // Layer A still has the default weight, which comes out as width 1.
    EXPECT_EQ(line->lineWeight, 1);
}

TEST_F(LayersDialog, OkRefillsTheLayerBox)
{
    CLTypeRibbonComboBox lineTypeBox(lineTypes);
    CExtRibbonComboBox layerBox(lineTypes);
    layerBox.bind([this] { return &drawing; }, &lineTypeBox);
    fillLayerCombo(layerBox, &drawing);
    ASSERT_EQ(layerBox.count(), 1);
    // runLayerDialog does not return until the dialog closes, so the steps inside it are
    // registered beforehand: make a layer, name it in the editor that opens, let the queued commit
    // run, then press OK.
    whenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<CLayersDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->newLayer();
        auto* editor = dialog->list()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "Site");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        dialog->accept();
    });
    LayerCommandContext context;
    context.drawing = &drawing;
    context.lineTypes = &lineTypes;
    context.layerCombo = &layerBox;
    EXPECT_TRUE(runLayerDialog(context));
    ASSERT_EQ(layerBox.count(), 2);
    // The box was filled with one row before; the command itself must have refilled it, as the
    // test does not call fillLayerCombo again.
    EXPECT_EQ(layerBox.rows()[1].name, "Site");
    EXPECT_EQ(drawing.layers[1].name, L"Site");
}
