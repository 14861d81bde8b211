/*
 * Fills and paints the ribbon's layer box and turns a pick into the drawing's current layer.
 * fillLayerCombo rebuilds rows_ and the combo's own items together, so an item index is also a row
 * index. A pick reaches onSelectItem, which changes the drawing and hands the layer's dashes to
 * the linetype box. The closed box and the list entries are both drawn by drawLayerEntry, from
 * rows_ and not from the item text.
 */
#include "layer_combo.h"

#include "combo_list_width.h"
#include "current_layer.h"
#include "drawing_data.h"
#include "linetype_combo.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

QColor fromPacked(int32_t rgb)
{
    // Red sits in the low byte: 0x00FF8040 gives red 64, green 128 and blue 255.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

class LayerEntryDelegate : public QStyledItemDelegate {
public:
    explicit LayerEntryDelegate(CExtRibbonComboBox& combo) : QStyledItemDelegate(&combo), combo_(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto& rows = combo_.rows();
        if (index.row() < 0 || index.row() >= static_cast<int>(rows.size()))
            return;
        drawLayerEntry(*painter, option.rect, rows[index.row()], option.state & QStyle::State_Selected, 16);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The name is drawn from x 16, so the width hint grows by the same 16; widenListToItems
        // reads it to keep long names whole.
        size.setWidth(size.width() + 16);
        return size;
    }

private:
    CExtRibbonComboBox& combo_;
};

} // namespace

void drawLayerEntry(QPainter& painter, const QRect& rect, const CExtRibbonComboBox::Row& row, bool highlighted,
                    int nameX)
{
    painter.save();
    fillRibbonEntryBackground(painter, rect, highlighted);
    painter.setPen(highlighted ? Qt::white : Qt::black);
    painter.setBrush(fromPacked(row.color));
    // The outline of drawRect reaches one pixel past the rect on the right, so in an entry
    // starting at 0 the swatch covers columns 2 to 14 and ends before a name at 16.
    painter.drawRect(QRect(QPoint(rect.left() + 2, rect.top() + 1), QPoint(rect.left() + 13, rect.bottom() - 1)));
    painter.setPen(QColor(253, 253, 253));
    const QRect nameRect = rect.adjusted(nameX, 0, 0, 0);
    painter.drawText(nameRect, Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(row.name, Qt::ElideRight, nameRect.width()));
    painter.restore();
}

CExtRibbonComboBox::CExtRibbonComboBox(const std::vector<LineType>& lineTypes, QWidget* parent)
    : QComboBox(parent), lineTypes_(lineTypes)
{
    setFixedWidth(165);
    setItemDelegate(new LayerEntryDelegate(*this));
    connect(this, &QComboBox::activated, this, &CExtRibbonComboBox::onSelectItem);
}

void CExtRibbonComboBox::bind(std::function<DrawingData*()> activeDrawing, CLTypeRibbonComboBox* lineTypeCombo)
{
    activeDrawing_ = std::move(activeDrawing);
    lineTypeCombo_ = lineTypeCombo;
}

bool CExtRibbonComboBox::resetItemFont()
{
    rows_.clear();
    current_ = 0;
    return static_cast<bool>(activeDrawing_);
}

void CExtRibbonComboBox::addLayer(const QString& name, int32_t rgb, int32_t id, int32_t lineType)
{
    // The id must be set by setLayerIdToMatch before the rows go in. The size before the push is
    // the new row's index; when no id matches, current_ stays 0, the first row.
    if (id == layerIdToMatch_)
        current_ = static_cast<int>(rows_.size());
    rows_.push_back({id, name, rgb, lineType});
    addItem(name);
}

void CExtRibbonComboBox::showByLayerSample(int row)
{
    if (!lineTypeCombo_ || row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    const int lineType = rows_[row].lineType;
    // An index outside the table leaves the linetype box's sample as it was.
    if (lineType >= 0 && lineType < static_cast<int>(lineTypes_.size()))
        lineTypeCombo_->setByLayerSample(lineTypes_[lineType].dashes);
}

void CExtRibbonComboBox::selectCurrent()
{
    // setCurrentIndex does not emit activated, so a refill does not run onSelectItem and leaves
    // the drawing alone.
    setCurrentIndex(current_);
    showByLayerSample(current_);
}

void CExtRibbonComboBox::onSelectItem(int n)
{
    if (!activeDrawing_ || n < 0 || n >= static_cast<int>(rows_.size()))
        return;
    DrawingData* drawing = activeDrawing_();
    if (!drawing)
        return;
    // paintEvent reads current_ and not the combo's index, so it has to follow the pick.
    current_ = n;
    makeLayerCurrent(*drawing, rows_[n].id);
    showByLayerSample(n);
    update();
}

void CExtRibbonComboBox::showPopup()
{
    widenListToItems(*this);
    QComboBox::showPopup();
}

void CExtRibbonComboBox::hidePopup()
{
    QComboBox::hidePopup();
    emit listClosed();
}

void CExtRibbonComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (!activeDrawing_ || current_ < 0 || current_ >= static_cast<int>(rows_.size()))
        return;
    const QRect box = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
                          .adjusted(1, 2, -1, -2);
    painter.translate(box.topLeft());
    drawLayerEntry(painter, QRect(0, 0, box.width(), box.height()), rows_[current_], false, 20);
}

void fillLayerCombo(CExtRibbonComboBox& combo, DrawingData* drawing)
{
    // The order of the tests matters: without a drawing the rows are not even cleared.
    if (!drawing || !combo.resetItemFont())
        return;
    combo.clear();
    combo.setLayerIdToMatch(drawing->currentLayer);
    for (const auto& [id, layer] : drawing->layers)
        combo.addLayer(QString::fromStdWString(layer.name), layer.color, id, layer.lineType);
    combo.selectCurrent();
}
