#pragma once

#include "layer.h"
#include "linetype_table.h"

#include <QDialog>
#include <QTableWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CLTypeComboBox;
class CLayersDlg;
class DrawingData;
class QToolBar;

// The layer list: clicks on a lamp, a freeze mark or a padlock switch the
// selected rows without touching the selection, a press on a LineType cell
// opens the in-place picker.
class CExtListCtrl : public QTableWidget {
    Q_OBJECT
public:
    enum Column {
        ColItem = 0,
        ColName,
        ColShow,
        ColFrozen,
        ColSelectable,
        ColColor,
        ColLineType,
        ColLineWidth,
        ColumnCount
    };

    explicit CExtListCtrl(CLayersDlg& dialog, QWidget* parent = nullptr);

    CLTypeComboBox* lineTypePicker() const { return picker_; }
    // Closes an open picker as when it loses the focus.
    void closePicker();
    // Widens each column to its header and its longest text.
    void fitColumns();
    void fitColumn(int column);
    // The width the list needs to show every column without scrolling.
    int widthShowingAllColumns() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void openPicker(int row);

    CLayersDlg& dialog_;
    CLTypeComboBox* picker_ = nullptr;
};

// "Layers": edits copies of the drawing's layers. Nothing reaches the drawing
// here: after OK the caller writes rows() and deletedIds() back.
class CLayersDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int NewLayerCommand = 32776;
    static constexpr int DeleteLayerCommand = 32777;

    // drawing may be null (no active drawing): the list stays empty.
    CLayersDlg(DrawingData* drawing, const std::vector<LineType>& lineTypes, QWidget* parent = nullptr);

    const std::vector<Layer>& rows() const { return rows_; }
    const std::vector<int32_t>& deletedIds() const { return deletedIds_; }
    CExtListCtrl* list() const { return list_; }
    QToolBar* toolBar() const { return toolBar_; }
    const std::vector<LineType>& lineTypes() const { return lineTypes_; }

    void newLayer();
    void deleteLayer();

    // Runs the colour choice; the default opens the colour dialog. Gives the
    // packed colour after OK, nothing after Cancel.
    std::function<std::optional<std::uint32_t>()> chooseColor;

    // The in-place edits end here; false refuses the text (the row keeps its
    // value).
    bool commitName(int row, const QString& text);
    bool commitLineWidth(int row, const QString& text);
    // The colour of the row, as the colour dialog hands it.
    void setRowColor(int row, std::uint32_t rgb);
    // Every selected row's shown flag becomes the opposite of row's.
    void toggleShown(int row);
    // The same for the frozen flag; the current layer is never frozen.
    void toggleFrozen(int row);
    // The same for the locked flag, which the Selectable column shows.
    void toggleLocked(int row);
    void setRowLineType(int row, int lineTypeIndex);
    // The LineType cell shows the row's linetype name again.
    void showRowLineType(int row);

    void accept() override;

private:
    void addRow(const Layer& layer);
    // Sets one flag of every selected row to the opposite of row's.
    void toggleFlag(int row, bool Layer::*flag);
    void onDoubleClick(int row, int column);
    // The first other row whose name equals name ignoring case; -1 when none.
    int rowNamed(const QString& name, int exceptRow) const;

    DrawingData* drawing_;
    const std::vector<LineType>& lineTypes_;
    QToolBar* toolBar_;
    CExtListCtrl* list_;
    std::vector<Layer> rows_;
    std::vector<int32_t> deletedIds_;
};

// The packed colour's palette index: the first entry with exactly that red,
// green and blue, else the packed value itself.
int32_t colorIndexOfRgb(std::uint32_t rgb);
