/*
 * Declares the widget that holds a property model by value, next to the layout figures, focus ids,
 * mouse flags and colours that describe its current view. Callers fill the model through model()
 * and set the look with the colour and width setters; the inline setters each end in update(), so
 * a change is repainted from the event loop. The content height and the name column width are
 * stored results, so they have to be refreshed when the rows or labels they came from change.
 */
#pragma once

#include "property_grid_editors.h"
#include "property_grid_model.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

class GridDialogs;
class QScrollBar;

// The property grid window: paints the model's sections and rows in two
// columns, opens the in-place editors and reports every edit by the user
// with itemChanged.
class PropertyGrid : public QWidget {
    Q_OBJECT
public:
    explicit PropertyGrid(QWidget* parent = nullptr);
    ~PropertyGrid() override;

    // The model lives inside the widget, so this reference and pointers taken through it die with
    // the grid.
    PropertyGridModel& model() { return model_; }
    const PropertyGridModel& model() const { return model_; }
    void setDialogs(GridDialogs* dialogs) { dialogs_ = dialogs; }

    void SetTextColor(QColor color);
    void SetLineColor(QColor color) { lineColor_ = color; update(); }
    void SetBackColor(QColor color) { backColor_ = color; update(); }
    void SetEditableColor(QColor color) { editableColor_ = color; update(); }
    void SetDisabledColor(QColor color) { disabledColor_ = color; update(); }
    void SetShadeColor(QColor color) { shadeColor_ = color; update(); }
    // An explicit width counts as placing the divider. fitMinimum_ is not changed here.
    void SetNameColumnWidth(int x)
    {
        nameColumnWidth_ = x;
        dividerPlaced_ = true;
        update();
    }

    // The name column grows past the minimum to the widest label, up to three
    // fifths of the grid, until the user drags the divider.
    void FitNameColumnToLabels(int minimum)
    {
        // fitNameColumn() takes no arguments, so the minimum has to be stored before the call.
        fitMinimum_ = minimum;
        dividerPlaced_ = true;
        fitNameColumn();
    }

    int nameColumnWidth() const { return nameColumnWidth_; }
    int rowHeight() const { return rowHeight_; }
    int GetContentHeight() const { return contentHeight_; }
    // GetContentHeight() returns the figure from the last run of this, so call it after rows were
    // added, removed or collapsed. It neither repaints nor moves the scroll bar.
    void UpdateContentHeight() { contentHeight_ = model_.contentHeight(rowHeight_); }
    void RecalcLayout();

    int focusedSection() const { return focusedSection_; }
    int selectedItem() const { return selectedItem_; }
    bool scrollBarShown() const { return scrollShown_; }
    int scrollPosition() const;
    QScrollBar* scrollBar() const { return scrollBar_; }
    GridInPlaceEdit* openEditor() const { return editor_; }
    GridComboCompletion* openCombo() const { return combo_; }
    GridColorPopup* openColorPopup() const { return colorPopup_; }

    void DestroyEditors();
    void RunButtonAction();
    // Keyboard focus moves.
    void FocusNext();
    void FocusPrevious();

signals:
    // The user changed the item's value.
    void itemChanged(int itemId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A cut name or value shows whole as the row's tooltip.
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void drawHeader(QPainter& p, PropertyGridSection& section, int y, int width);
    void drawItemRow(QPainter& p, PropertyGridItem& item, int y, int width);
    GridRect buttonRectFor(const PropertyGridItem& item) const;
    void openEditorFor(PropertyGridItem& item, bool dropNow, const QPoint& at);
    void onEditAccepted(const QString& text);
    void onListChoice(int index);
    void selectRow(int sectionId, int itemId);
    void ensureVisible();
    void scrollTo(int position);
    bool inDivider(const QPoint& p) const;
    void setAllCollapsed(bool collapsed);
    void fitNameColumn();

    PropertyGridModel model_;
    GridDialogs* dialogs_ = nullptr;

    int contentHeight_ = 0;
    // Focus and selection are kept as ids, not pointers, because the model stores its rows in
    // vectors that move their elements when they grow. Ids count up from 0, which leaves -1 free
    // to mean none.
    int focusedSection_ = -1;
    int selectedItem_ = -1;
    int nameColumnWidth_ = 0;
    bool dividerPlaced_ = false;
    int fitMinimum_ = -1; // -1: the name column keeps the width it was given
    int rowHeight_ = 0;
    QFont normalFont_;
    QFont boldFont_;
    GridRect buttonRect_;

    bool buttonHeld_ = false;
    bool buttonPushed_ = false;
    bool editOnRelease_ = false;
    bool itemHasMouse_ = false;
    bool dragging_ = false;
    QPoint lastMouse_;
    QPoint pressPoint_;

    QColor textColor_;
    QColor lineColor_{0x1E, 0x1E, 0x1E};
    QColor backColor_;
    QColor headerLineColor_{0x8C, 0x8C, 0x8C};
    QColor highlightColor_;
    QColor highlightTextColor_;
    QColor editableColor_;
    QColor disabledColor_;
    QColor shadeColor_;
    QColor headerColor_{0x5A, 0x5A, 0x5A};

    QScrollBar* scrollBar_ = nullptr;
    bool scrollShown_ = false;

    // A QPointer turns null by itself when its widget is destroyed, so an editor that goes away
    // leaves no dangling address. Test these for null before each use.
    QPointer<GridInPlaceEdit> editor_;
    QPointer<GridComboCompletion> combo_;
    QPointer<GridColorPopup> colorPopup_;
};
