#pragma once

#include "properties_palette.h"
#include "property_grid.h"
#include "selection_set.h"

#include <QWidget>

class QComboBox;

// The content of the "Properties" pane: the combo naming the selection over
// the property grid. Enter and Esc move the focus on like Tab, so the pane
// never closes on them; Esc anywhere in it (its drop-downs included) also
// clears the selection, as Esc does everywhere.
class PropertiesPane : public QWidget, public SelectionPalette {
    Q_OBJECT
public:
    PropertiesPane(PaletteHost& host, QWidget* parent = nullptr);

    PropertiesPalette& propertiesPalette() { return palette_; }
    PropertyGrid& grid() { return *grid_; }
    QComboBox& typeCombo() { return *typeCombo_; }

    // Rebuilds the rows from the active selection.
    void refreshValues() override { palette_.refreshValues(); }
    void setCurrentVertex(int vertex) override { palette_.currentVertex = vertex; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Moving or resizing the pane rebuilds the rows.
    void moveEvent(QMoveEvent* event) override;

private:
    // Whether the widget is the pane or lies in it, a drop-down window
    // included.
    bool holds(const QWidget* widget) const;

    PaletteHost& host_;
    bool escapePending_ = false;
    PropertyGrid* grid_;
    QComboBox* typeCombo_;
    PropertiesPalette palette_;
};
