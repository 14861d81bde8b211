#pragma once

#include "linetype_sample.h"
#include "linetype_table.h"

#include <QComboBox>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

class DrawingData;

// Paints list entries as a linetype sample followed by the name. Entry n
// shows linetype n + firstIndex of the table; entry 0 of a list starting at
// ByLayer shows the ByLayer sample the owner hands in.
class LineTypeItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Look {
        QColor pen;
        QColor highlightedPen;
        bool ribbon = false; // gradient background, orange when highlighted
    };
    LineTypeItemDelegate(const std::vector<LineType>& table, int firstIndex, Look look,
                         const std::vector<double>* byLayerSample, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const std::vector<LineType>& table_;
    int firstIndex_;
    Look look_;
    const std::vector<double>* byLayerSample_;
};

// The background of a ribbon combo entry: the orange highlight, or the
// grey gradient of the bar shadow colour at 75% to 150%.
void fillRibbonEntryBackground(QPainter& painter, const QRect& rect, bool highlighted);

// The in-place linetype picker of the layer list: entries are the linetypes
// from Continuous (index 2) on, each 15 pixels high.
class CLTypeComboBox : public QComboBox {
    Q_OBJECT
public:
    CLTypeComboBox(int row, int column, const std::vector<LineType>& table, QWidget* parent = nullptr);

    int row() const { return row_; }
    int column() const { return column_; }
    // The linetype index of the selected entry; -1 when nothing is selected.
    int chosenLineType() const { return currentIndex() < 0 ? -1 : currentIndex() + 2; }

signals:
    // The selection changed to this linetype index.
    void lineTypeChosen(int row, int lineTypeIndex);
    // The picker lost the focus: the cell takes the chosen name.
    void closed(int row, int column);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    int row_;
    int column_;
};

// Where the ribbon box, closed, draws the current linetype in a field
// boxWidth pixels wide: the sample, then the name. A name too long for its
// usual place moves left over the sample, which keeps at least its first
// MinClosedSample pixels; a longer name still is cut. The name keeps
// ClosedNameMargin pixels off the box's right edge.
struct ClosedBoxPlaces {
    SampleSpan sample;
    int nameX = 0;
};
inline constexpr int MinClosedSample = 30;
inline constexpr int ClosedNameMargin = 3;
ClosedBoxPlaces closedBoxPlaces(int boxWidth, int nameWidth);

// The linetype box of the ribbon (command 32774). Item i is linetype i of the
// table; a pick sets the active drawing's current linetype and then sends the
// command id to the frame.
class CLTypeRibbonComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int CommandId = 32774;

    CLTypeRibbonComboBox(const std::vector<LineType>& table, QWidget* parent = nullptr);

    // The frame: the active drawing (may give null) and the command sink.
    void bind(std::function<DrawingData*()> activeDrawing, std::function<void(int)> sendCommand);
    bool isBound() const { return static_cast<bool>(activeDrawing_); }

    bool resetItemFont() const { return isBound(); }
    void addLineType(const QString& name);
    // Fills the items from the table, in table order.
    void refill();

    void setByLayerSample(const std::vector<double>& dashes);
    const std::vector<double>& byLayerSample() const { return byLayerSample_; }

    // The user picked item n.
    void onSelectItem(int n);

    void showPopup() override;
    void hidePopup() override;

signals:
    // The list closed, picked from or not: the keyboard goes back.
    void listClosed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const std::vector<LineType>& table_;
    std::function<DrawingData*()> activeDrawing_;
    std::function<void(int)> sendCommand_;
    std::vector<double> byLayerSample_;
};
