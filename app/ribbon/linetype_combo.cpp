/*
 * Shows linetypes as a drawn sample and a name, in the layer list's in-place picker and in the
 * ribbon's linetype box. One delegate paints both lists; its first index turns a list row into a
 * table index, 2 more than the row in the picker and the same number in the ribbon box. The picker
 * only reports choices through signals, while the ribbon box writes a pick into the active drawing
 * and then sends its command. Both rely on a reference to the table they are given, so it must
 * outlive them.
 */
#include "linetype_combo.h"

#include "combo_list_width.h"
#include "drawing_data.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace {

constexpr int EntryHeight = 15;
// The bar shadow colour of the visual style.
const QColor BarShadow(90, 90, 90);
const QColor RibbonHighlight(128, 64, 0);
const QColor RibbonEntryText(253, 253, 253);

QColor percentOf(const QColor& c, int percent)
{
    // Whole-number arithmetic drops the fraction: 90 at 75 percent is 67, not 67.5. The cap keeps
    // a channel within 255.
    auto channel = [percent](int v) { return std::min(255, v * percent / 100); };
    return QColor(channel(c.red()), channel(c.green()), channel(c.blue()));
}

} // namespace

void fillRibbonEntryBackground(QPainter& painter, const QRect& rect, bool highlighted)
{
    if (highlighted) {
        painter.fillRect(rect, RibbonHighlight);
        return;
    }
    const QColor start = percentOf(BarShadow, 75);
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, start);
    // The 150 percent is taken of the start colour and not of BarShadow, so each channel runs from
    // 67 at the top to 100 at the bottom.
    gradient.setColorAt(1, percentOf(start, 150));
    painter.fillRect(rect, gradient);
}

LineTypeItemDelegate::LineTypeItemDelegate(const std::vector<LineType>& table, int firstIndex, Look look,
                                           const std::vector<double>* byLayerSample, QObject* parent)
    : QStyledItemDelegate(parent), table_(table), firstIndex_(firstIndex), look_(look),
      byLayerSample_(byLayerSample)
{
}

void LineTypeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    const int lineTypeIndex = index.row() + firstIndex_;
    if (lineTypeIndex < 0 || lineTypeIndex >= static_cast<int>(table_.size()))
        return;
    const bool highlighted = option.state & QStyle::State_Selected;
    painter->save();
    QColor text = option.palette.color(QPalette::Text);
    if (look_.ribbon) {
        fillRibbonEntryBackground(*painter, option.rect, highlighted);
        text = RibbonEntryText;
    } else if (highlighted) {
        painter->fillRect(option.rect, option.palette.highlight());
        text = option.palette.color(QPalette::HighlightedText);
    } else {
        painter->fillRect(option.rect, option.palette.base());
    }
    // Only a delegate that was given a sample pointer replaces entry 0; the pointer is read at
    // each paint, so a changed ByLayer sample needs no new items.
    const std::vector<double>& dashes = (lineTypeIndex == 0 && byLayerSample_)
        ? *byLayerSample_ : table_[lineTypeIndex].dashes;
    // Outside the ribbon the sample takes the list's text colour, so it shows
    // on a dark list as on a light one.
    const QColor pen = look_.ribbon ? (highlighted ? look_.highlightedPen : look_.pen) : text;
    drawLineTypeSample(*painter, option.rect, dashes, LayerCellSampleSpan, pen);
    painter->setPen(text);
    painter->drawText(option.rect.adjusted(SampleNameX, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                      QString::fromStdWString(table_[lineTypeIndex].name));
    painter->restore();
}

QSize LineTypeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(EntryHeight);
    // The name starts SampleNameX pixels in, so a text hint of 100 gives 195, while a hint of 40
    // still gives the 165 of the ribbon box.
    size.setWidth(std::max(size.width() + SampleNameX, 165));
    return size;
}

CLTypeComboBox::CLTypeComboBox(int row, int column, const std::vector<LineType>& table, QWidget* parent)
    : QComboBox(parent), row_(row), column_(column)
{
    setItemDelegate(new LineTypeItemDelegate(table, 2, {}, nullptr, this));
    for (std::size_t i = 2; i < table.size(); ++i)
        addItem(QString::fromStdWString(table[i].name));
    // Connected after the items are in, since the first insert already moves the index from -1 to
    // 0. The signal also comes when code sets the index, not only on a user's pick.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            emit lineTypeChosen(row_, index + 2);
    });
}

void CLTypeComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Opening the drop-down list moves the focus to it; that is no leaving.
    const QWidget* now = QApplication::focusWidget();
    // The list lives in a window of its own, so equal windows mean the focus went into this
    // picker's list. No focus widget at all counts as leaving, unless the reason is a popup.
    const bool intoOwnList = now && now->window() == view()->window();
    if (event->reason() != Qt::PopupFocusReason && !intoOwnList)
        emit closed(row_, column_);
}

ClosedBoxPlaces closedBoxPlaces(int boxWidth, int nameWidth)
{
    // With the constants the usual place is 94 + 5 = 99 and the leftmost 5 + 30 + 8 = 43. In a
    // field of 140 pixels a name of 30 wants 107 and stays at 99; a name of 60 moves to 77, with
    // the sample's limit at 69 and its end at 72; a name of 120 stops at 43, and paintEvent cuts
    // it to 94 pixels.
    const int usualNameX = ClosedBoxSampleSpan.endX + 5;
    const int leastNameX = ClosedBoxSampleSpan.startX + MinClosedSample + 8;
    const int nameX = std::clamp(boxWidth - ClosedNameMargin - nameWidth, leastNameX, usualNameX);
    if (nameX == usualNameX)
        return {ClosedBoxSampleSpan, nameX};
    return {{ClosedBoxSampleSpan.startX, nameX - 8, nameX - 5}, nameX};
}

CLTypeRibbonComboBox::CLTypeRibbonComboBox(const std::vector<LineType>& table, QWidget* parent)
    : QComboBox(parent), table_(table)
{
    setFixedWidth(165);
    setItemDelegate(new LineTypeItemDelegate(table, 0, {Qt::white, QColor(210, 210, 210), true},
                                             &byLayerSample_, this));
    connect(this, &QComboBox::activated, this, &CLTypeRibbonComboBox::onSelectItem);
}

void CLTypeRibbonComboBox::bind(std::function<DrawingData*()> activeDrawing, std::function<void(int)> sendCommand)
{
    activeDrawing_ = std::move(activeDrawing);
    sendCommand_ = std::move(sendCommand);
}

void CLTypeRibbonComboBox::addLineType(const QString& name)
{
    addItem(name);
}

void CLTypeRibbonComboBox::refill()
{
    clear();
    for (const LineType& type : table_)
        addLineType(QString::fromStdWString(type.name));
}

void CLTypeRibbonComboBox::setByLayerSample(const std::vector<double>& dashes)
{
    byLayerSample_ = dashes;
    update();
}

void CLTypeRibbonComboBox::onSelectItem(int n)
{
    if (n < 0)
        return;
    setCurrentIndex(n);
    // The linetype is stored before the command goes out, so the receiver finds it in the drawing.
    // The command is sent even when there is no drawing.
    if (activeDrawing_) {
        if (DrawingData* drawing = activeDrawing_())
            drawing->currentLineType = n;
    }
    if (sendCommand_)
        sendCommand_(CommandId);
}

void CLTypeRibbonComboBox::showPopup()
{
    widenListToItems(*this);
    QComboBox::showPopup();
}

void CLTypeRibbonComboBox::hidePopup()
{
    QComboBox::hidePopup();
    emit listClosed();
}

void CLTypeRibbonComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    DrawingData* drawing = activeDrawing_ ? activeDrawing_() : nullptr;
    if (!drawing)
        return;
    const QRect box = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
                          .adjusted(1, 2, -1, -2);
    painter.setClipRect(box);
    painter.translate(box.topLeft());
    const QRect local(0, 0, box.width(), box.height());
    fillRibbonEntryBackground(painter, local, false);
    // The sample follows the drawing while the name is the combo's current item, so they agree
    // only as long as the box's index matches currentLineType.
    const int current = drawing->currentLineType;
    // Null stays for an index outside the table and draws no sample; an empty dash list is
    // different and gives a solid line.
    const std::vector<double>* dashes = nullptr;
    if (current == 0)
        dashes = &byLayerSample_;
    else if (current > 0 && current < static_cast<int>(table_.size()))
        dashes = &table_[current].dashes;
    const QString name = currentText();
    const ClosedBoxPlaces places = closedBoxPlaces(local.width(), painter.fontMetrics().horizontalAdvance(name));
    if (dashes)
        drawLineTypeSample(painter, local, *dashes, places.sample, Qt::white);
    const QRect nameRect = local.adjusted(places.nameX, 0, -ClosedNameMargin, 0);
    painter.setPen(RibbonEntryText);
    painter.drawText(nameRect, Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(name, Qt::ElideRight, nameRect.width()));
}
