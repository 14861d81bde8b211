/*
 * Shows the layers as a table and keeps the edits in rows_, a working copy, until the caller reads
 * it after OK. Table row i and rows_[i] must be the same layer, so both grow and shrink together.
 * Clicks go from the list to the dialog; typed text goes through the delegate to a commit method,
 * which checks it, then writes rows_ and the cell. The delegate paints flags, swatch and linetype
 * sample from rows_, but text from the cell, so a change to rows_ needs a repaint or a new cell
 * text. Deleted ids are collected apart, and the drawing's layer table is not written here.
 */
#include "layers_dialog.h"

#include "color_dialog.h"
#include "color_palette.h"
#include "dialog_look.h"
#include "drawing_data.h"
#include "linetype_combo.h"
#include "linetype_sample.h"
#include "lineweight_choice.h"
#include "message_box.h"
#include "number_field.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString CannotRenameLayer0 = QStringLiteral("Layer \"0\" cannot be renamed. Please add a new layer.");
const QString CannotDeleteLayer0 = QStringLiteral("Layer \"0\" cannot be deleted!");
const QString CannotDeleteCurrent = QStringLiteral("Cannot delete current layer!");
const QString CannotFreezeCurrent = QStringLiteral("Cannot freeze current layer!");

// Where a cell's text starts: after the colour swatch or the linetype sample.
int textXOfColumn(int column)
{
    switch (column) {
    case CExtListCtrl::ColColor:
        return 22;
    case CExtListCtrl::ColLineType:
        return SampleNameX;
    default:
        return 0;
    }
}

// One space on each side of the text. sizeHint() measures and paint() draws this same form, so the
// fitted width and the drawn text agree.
QString shownText(const QString& value)
{
    return QStringLiteral(" %1 ").arg(value);
}

// These cells carry no text. A left click on one toggles its flag at once and does not reach the
// table's own mouse handling.
bool isFlagColumn(int column)
{
    return column == CExtListCtrl::ColShow || column == CExtListCtrl::ColFrozen ||
           column == CExtListCtrl::ColSelectable;
}

// A frozen layer shows a blue snowflake, a thawed one a yellow sun.
void drawFreezeMark(QPainter& painter, const QRect& cell, bool frozen)
{
    const QPointF c(cell.left() + cell.width() / 2.0, cell.top() + cell.height() / 2.0);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (frozen) {
        painter.setPen(QPen(QColor(60, 140, 255), 2.0));
        // Three strokes through the centre at 0, 60 and 120 degrees, each reaching 6 pixels to
        // both sides, make the six arms.
        for (int i = 0; i < 3; ++i) {
            const double a = i * M_PI / 3.0;
            const QPointF d(6.0 * std::cos(a), 6.0 * std::sin(a));
            painter.drawLine(c - d, c + d);
        }
    } else {
        painter.setPen(Qt::black);
        painter.setBrush(QColor(255, 200, 0));
        painter.drawEllipse(c, 4.0, 4.0);
    }
}

// A locked layer shows a closed padlock, a selectable one an open padlock.
void drawPadlock(QPainter& painter, const QRect& cell, bool locked)
{
    const int x = cell.left() + cell.width() / 2 - 5;
    const int y = cell.top() + cell.height() / 2 - 1;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(locked ? QColor(200, 120, 0) : QColor(128, 128, 128), 1.5));
    painter.setBrush(Qt::NoBrush);
    // The shackle stands open to the right on a selectable layer.
    const QRectF shackle(x + (locked ? 2 : 5), y - 6, 6, 9);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from the right, so this is
    // the upper half. The body spans x to x + 10; the closed shackle spans x + 2 to x + 8, centred
    // on it, the open one x + 5 to x + 11.
    painter.drawArc(shackle, 0, 180 * 16);
    painter.setPen(Qt::black);
    painter.setBrush(locked ? QColor(230, 160, 0) : QColor(180, 180, 180));
    painter.drawRect(QRect(x, y, 10, 7));
}

// The colour as the user names it, the swatch beside it shows the rest.
QString layerColorText(const Layer& layer)
{
    const auto rgb = static_cast<std::uint32_t>(layer.color) & 0xFFFFFF;
    // A negative trueColor means that the layer has none, and the colour is then named by its
    // index.
    if (layer.trueColor >= 0)
        return QString::fromStdString(formatRgb(rgb));
    return QString::fromStdString(colorIndexName(layer.colorIndex, rgb));
}

// Paints the lamp, the colour swatch and the linetype sample; edits end in
// the dialog, which checks them.
class LayerCellDelegate : public QStyledItemDelegate {
public:
    explicit LayerCellDelegate(CLayersDlg& dialog) : QStyledItemDelegate(&dialog), dialog_(dialog) {}

    // Wide enough for the whole text, so the columns can fit their content.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QString value = index.data().toString();
        // Rounded up: a text a fraction wider than its cell is cut.
        const qreal advance = QFontMetricsF(option.font).horizontalAdvance(shownText(value));
        // The offset is the one paint() uses. A colour text 30.2 pixels wide needs 22 + 31 + 1 =
        // 54. An empty cell asks for no width, which leaves the column to its header.
        size.setWidth(value.isEmpty() ? 0 : textXOfColumn(index.column()) + static_cast<int>(std::ceil(advance)) + 1);
        return size;
    }

    // A text cut by a narrowed column shows whole in a tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString value = index.data().toString();
        // Compares with the same width that the columns are fitted to, so a column at its fitted
        // width shows no tooltip.
        if (value.isEmpty() || sizeHint(option, index).width() <= option.rect.width()) {
            QToolTip::hideText();
            return false;
        }
        QToolTip::showText(event->globalPos(), value, view, option.rect);
        return true;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        const auto& rows = dialog_.rows();
        // The row number comes from the view and is checked before it indexes the dialog's layers.
        if (row < 0 || row >= static_cast<int>(rows.size()))
            return;
        const Layer& layer = rows[row];
        const bool selected = option.state & QStyle::State_Selected;
        const QColor background = selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Base);
        const QColor text = selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text);
        // Outlines and samples in the text colour show on a dark list too.
        const QColor outline = text;
        const QRect cell = option.rect;
        painter->save();
        painter->fillRect(cell, background);
        switch (index.column()) {
        case CExtListCtrl::ColShow: {
            const QRect lamp(cell.left() + cell.width() / 2 - 6, cell.top() + cell.height() / 2 - 6, 12, 12);
            painter->setPen(Qt::black);
            painter->setBrush(layer.shown ? QColor(255, 220, 0) : QColor(128, 128, 128));
            painter->drawEllipse(lamp);
            break;
        }
        case CExtListCtrl::ColFrozen:
            drawFreezeMark(*painter, cell, layer.frozen);
            break;
        case CExtListCtrl::ColSelectable:
            drawPadlock(*painter, cell, layer.locked);
            break;
        case CExtListCtrl::ColColor: {
            const QRect swatch(cell.left() + 6, cell.top() + 2, 12, cell.height() - 5);
            painter->setPen(outline);
            // The lowest byte is red, then green, then blue: 0x0000FF paints pure red.
            painter->setBrush(QColor(layer.color & 0xFF, (layer.color >> 8) & 0xFF, (layer.color >> 16) & 0xFF));
            painter->drawRect(swatch);
            break;
        }
        case CExtListCtrl::ColLineType: {
            const auto& table = dialog_.lineTypes();
            // An index outside the linetype table draws no sample; showRowLineType() leaves the
            // name empty for the same case.
            if (layer.lineType >= 0 && layer.lineType < static_cast<int>(table.size()))
                drawLineTypeSample(*painter, cell, table[layer.lineType].dashes, LayerCellSampleSpan, outline);
            break;
        }
        default:
            break;
        }
        const QString value = index.data().toString();
        if (!value.isEmpty() && !isFlagColumn(index.column())) {
            painter->setPen(text);
            const QRect textRect = cell.adjusted(textXOfColumn(index.column()), 0, 0, 0);
            painter->drawText(textRect, Qt::AlignVCenter | Qt::TextSingleLine,
                              option.fontMetrics.elidedText(shownText(value), Qt::ElideRight, textRect.width()));
        }
        painter->restore();
    }

    // A line width is chosen from the standard lineweights or typed.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        if (index.column() != CExtListCtrl::ColLineWidth)
            return new QLineEdit(parent);
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(lineweightChoices(false));
        // Typed text stays as typed: "0" must not complete to "0.00".
        box->setCompleter(nullptr);
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            const QString text = index.data().toString();
            const int found = box->findText(text);
            if (found >= 0)
                box->setCurrentIndex(found);
            // Set last and in either case: a width that is not among the choices must still appear
            // in the editor as the cell shows it.
            box->setEditText(text);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // createEditor() makes only these two kinds of editor, which is what the cast to QLineEdit
        // relies on.
        const auto* box = qobject_cast<QComboBox*>(editor);
        const QString text = box ? box->currentText() : static_cast<QLineEdit*>(editor)->text();
        // The model is not written here. The commit methods set the cell after their checks, so a
        // refused text leaves the old one standing.
        if (index.column() == CExtListCtrl::ColName)
            dialog_.commitName(index.row(), text);
        else if (index.column() == CExtListCtrl::ColLineWidth)
            dialog_.commitLineWidth(index.row(), text);
    }

private:
    CLayersDlg& dialog_;
};

// Lowest byte first: 0xFF8040 becomes "64,128,255".
QString rgbName(std::uint32_t rgb)
{
    return QStringLiteral("%1,%2,%3").arg(rgb & 0xFF).arg((rgb >> 8) & 0xFF).arg((rgb >> 16) & 0xFF);
}

} // namespace

// Searches indexes 0 to 255 in ascending order, so the lowest one wins when several have the same
// colour. A colour outside the palette comes back as its own packed value instead of an index.
int32_t colorIndexOfRgb(std::uint32_t rgb)
{
    for (int i = 0; i < 256; ++i) {
        if (colorIndexToRgb(i) == rgb)
            return i;
    }
    return static_cast<int32_t>(rgb);
}

CExtListCtrl::CExtListCtrl(CLayersDlg& dialog, QWidget* parent) : QTableWidget(0, ColumnCount, parent), dialog_(dialog)
{
    setHorizontalHeaderLabels({QString(), QStringLiteral("Name"), QStringLiteral("Show"), QStringLiteral("Frozen"),
                               QStringLiteral("Selectable"), QStringLiteral("Color"), QStringLiteral("LineType"),
                               QStringLiteral("LineWidth")});
    // The narrowest widths leave room to type a new name or pick a linetype.
    const int widths[ColumnCount] = {0, 180, 38, 50, 60, 60, 180, 80};
    for (int c = 0; c < ColumnCount; ++c)
        setColumnWidth(c, widths[c]);
    setColumnHidden(ColItem, true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No click or key opens an editor by itself. Editing starts only through editItem(), which the
    // dialog calls for a double click and for a new layer.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
}

void CExtListCtrl::fitColumns()
{
    for (int c = ColName; c < ColumnCount; ++c)
        fitColumn(c);
}

// The need is the wider of the cells' size hints and the header. A column of 60 pixels that needs
// 74 becomes 74; one of 90 stays at 90.
void CExtListCtrl::fitColumn(int column)
{
    // Only ever wider: a column the user widened stays so.
    const int needed = std::max(sizeHintForColumn(column), horizontalHeader()->sectionSizeHint(column));
    if (needed > columnWidth(column))
        setColumnWidth(column, needed);
}

int CExtListCtrl::widthShowingAllColumns() const
{
    // The scroll bar is counted even while it is hidden, so that it covers no column once the rows
    // overflow.
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int c = ColName; c < ColumnCount; ++c)
        width += columnWidth(c);
    return width;
}

void CExtListCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y());
    const int column = columnAt(at.x());
    if (row >= 0 && isFlagColumn(column) && event->button() == Qt::LeftButton) {
        // A click on a flag never changes the selection.
        if (column == ColShow)
            dialog_.toggleShown(row);
        else if (column == ColFrozen)
            dialog_.toggleFrozen(row);
        else
            dialog_.toggleLocked(row);
        return;
    }
    if (row >= 0 && column == ColLineType && event->button() == Qt::LeftButton) {
        // Only one picker is tracked at a time. Closing the old one first also writes its row's
        // linetype name back into the cell.
        closePicker();
        openPicker(row);
    }
    QTableWidget::mousePressEvent(event);
}

void CExtListCtrl::openPicker(int row)
{
    picker_ = new CLTypeComboBox(row, ColLineType, dialog_.lineTypes(), viewport());
    const QString current = item(row, ColLineType) ? item(row, ColLineType)->text() : QString();
    const int entry = picker_->findText(current);
    // A linetype name that is not in the list selects entry 0. This comes before the connections
    // below, so a signal raised by it is not taken for the user's choice.
    picker_->setCurrentIndex(entry >= 0 ? entry : 0);
    connect(picker_, &CLTypeComboBox::lineTypeChosen, &dialog_, &CLayersDlg::setRowLineType);
    connect(picker_, &CLTypeComboBox::closed, this, [this] { closePicker(); });
    const QRect cell = visualRect(model()->index(row, ColLineType));
    // The picker starts 3 pixels above the cell, which makes it a little taller than the row.
    picker_->setGeometry(cell.adjusted(0, -3, 0, 0));
    picker_->setFont(font());
    picker_->show();
    picker_->setFocus();
}

void CExtListCtrl::closePicker()
{
    if (!picker_)
        return;
    CLTypeComboBox* picker = picker_;
    // Cleared before hide(): should hiding send closed again, the second call returns at the check
    // above. deleteLater() is needed because this can run inside a signal of the picker itself.
    picker_ = nullptr;
    dialog_.showRowLineType(picker->row());
    picker->hide();
    picker->deleteLater();
}

CLayersDlg::CLayersDlg(DrawingData* drawing, const std::vector<LineType>& lineTypes, QWidget* parent)
    : QDialog(parent), drawing_(drawing), lineTypes_(lineTypes), toolBar_(new QToolBar(this)),
      list_(new CExtListCtrl(*this, this))
{
    setWindowTitle(QStringLiteral("Layers"));
    setDialogBackground(this);
    // Kept as a function object that onDoubleClick() calls. An empty result means the user
    // cancelled, and the layer keeps its colour.
    chooseColor = [this]() -> std::optional<std::uint32_t> {
        CColorDlg dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.chosenColor();
    };

    QAction* add = toolBar_->addAction(QStringLiteral("New layer"), this, &CLayersDlg::newLayer);
    add->setData(NewLayerCommand);
    QAction* remove = toolBar_->addAction(QStringLiteral("Delete layer"), this, &CLayersDlg::deleteLayer);
    remove->setData(DeleteLayerCommand);

    list_->setItemDelegate(new LayerCellDelegate(*this));
    connect(list_, &QTableWidget::cellDoubleClicked, this, &CLayersDlg::onDoubleClick);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);

    // Without a drawing the list stays empty, and newLayer() adds nothing either.
    if (drawing_) {
        rows_.reserve(drawing_->layers.size());
        list_->setUpdatesEnabled(false);
        for (const auto& [id, layer] : drawing_->layers)
            addRow(layer);
        list_->setUpdatesEnabled(true);
    }
    // Fitted once after all rows are in. The connection below follows only now, otherwise each
    // cell set while filling would measure its whole column again.
    list_->fitColumns();
    connect(list_, &QTableWidget::itemChanged, list_, [this](QTableWidgetItem* item) { list_->fitColumn(item->column()); });
    // Wide enough to show every column whole, as far as the screen allows.
    const QMargins margins = layout->contentsMargins();
    const int wanted = list_->widthShowingAllColumns() + margins.left() + margins.right();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() - 40 : wanted;
    // The lower bound is capped by room because std::clamp needs its bounds in order. On a screen
    // 1920 wide, room is 1880: a wanted 700 stays 700 and 500 becomes 640. On one 600 wide, both
    // bounds are 560.
    resize(std::clamp(wanted, std::min(640, room), room), 460);
}

void CLayersDlg::addRow(const Layer& layer)
{
    const int row = static_cast<int>(rows_.size());
    // The layer goes in before the table row, so the view never has a row that rows_ lacks.
    rows_.push_back(layer);
    list_->insertRow(row);
    auto cell = [&](int column, const QString& text, bool editable) {
        auto* item = new QTableWidgetItem(text);
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (editable)
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        list_->setItem(row, column, item);
    };
    cell(CExtListCtrl::ColItem, QString(), false);
    cell(CExtListCtrl::ColName, QString::fromStdWString(layer.name), true);
    cell(CExtListCtrl::ColShow, QString(), false);
    cell(CExtListCtrl::ColFrozen, QString(), false);
    cell(CExtListCtrl::ColSelectable, QString(), false);
    cell(CExtListCtrl::ColColor, layerColorText(layer), false);
    cell(CExtListCtrl::ColLineType, QString(), false);
    cell(CExtListCtrl::ColLineWidth, lineweightText(layer.lineWeight), true);
    // Fills the linetype cell, which must exist by now: showRowLineType() changes an existing item
    // and creates none.
    showRowLineType(row);
}

// Brings the cell text in line with rows_. An index outside the table, such as a negative one,
// gives an empty text.
void CLayersDlg::showRowLineType(int row)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    const int index = rows_[row].lineType;
    const QString name = (index >= 0 && index < static_cast<int>(lineTypes_.size()))
        ? QString::fromStdWString(lineTypes_[index].name) : QString();
    if (QTableWidgetItem* item = list_->item(row, CExtListCtrl::ColLineType))
        item->setText(name);
}

// Stores the choice and repaints the sample. The name in the cell follows when closePicker() calls
// showRowLineType().
void CLayersDlg::setRowLineType(int row, int lineTypeIndex)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    rows_[row].lineType = lineTypeIndex;
    list_->viewport()->update();
}

// Returns the first match, or -1. Case is ignored, so "walls" collides with "Walls"; exceptRow
// keeps a layer from colliding with itself.
int CLayersDlg::rowNamed(const QString& name, int exceptRow) const
{
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        if (i != exceptRow && QString::fromStdWString(rows_[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool CLayersDlg::commitName(int row, const QString& text)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return false;
    // Refused by position: the first row is taken to be layer "0".
    if (row == 0) {
        showMessageBox(CannotRenameLayer0, this);
        return false;
    }
    // Trimmed before the checks, so a name of spaces counts as empty and " Walls " collides with
    // "Walls".
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        showMessageBox(QStringLiteral("A layer name cannot be empty!"), this);
        return false;
    }
    if (rowNamed(name, row) >= 0) {
        showMessageBox(QStringLiteral("A layer named \"%1\" exists already!").arg(name), this);
        return false;
    }
    rows_[row].name = name.toStdWString();
    // Shows the trimmed name. The change also sends itemChanged, which widens the column if the
    // name needs it.
    list_->item(row, CExtListCtrl::ColName)->setText(name);
    return true;
}

bool CLayersDlg::commitLineWidth(int row, const QString& text)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return false;
    const std::optional<int> lineweight = parseLineweight(text, false);
    if (!lineweight) {
        showMessageBox(notANumberMessage(QStringLiteral("LineWidth")), this);
        return false;
    }
    setLayerLineweight(rows_[row], *lineweight);
    // The cell takes the text made from the parsed value, not the typed one, so equal widths read
    // the same in all rows.
    list_->item(row, CExtListCtrl::ColLineWidth)->setText(lineweightText(*lineweight));
    return true;
}

// The colour fields are set together, because layerColorText() picks among them. trueColor must go
// back to -1, or the text would still be formed as for a true colour.
void CLayersDlg::setRowColor(int row, std::uint32_t rgb)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    Layer& layer = rows_[row];
    layer.color = static_cast<int32_t>(rgb);
    layer.colorName = rgbName(rgb).toStdWString();
    layer.colorIndex = colorIndexOfRgb(rgb);
    layer.trueColor = -1;
    list_->item(row, CExtListCtrl::ColColor)->setText(layerColorText(layer));
}

void CLayersDlg::toggleShown(int row)
{
    toggleFlag(row, &Layer::shown);
}

void CLayersDlg::toggleFrozen(int row)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    // What is drawn next goes on the current layer: it must stay visible.
    if (!rows_[row].frozen && drawing_) {
        for (const QModelIndex& index : list_->selectionModel()->selectedRows()) {
            // All selected rows are checked, as toggleFlag() changes them together; one current
            // layer among them stops the whole change. Thawing needs no check.
            if (rows_[index.row()].id == drawing_->currentLayer) {
                showMessageBox(CannotFreezeCurrent, this);
                return;
            }
        }
    }
    toggleFlag(row, &Layer::frozen);
}

void CLayersDlg::toggleLocked(int row)
{
    toggleFlag(row, &Layer::locked);
}

// The clicked row gives the new value and the selected rows receive it. With a shown and a hidden
// layer selected, a click on the shown one's lamp hides both; they do not swap.
void CLayersDlg::toggleFlag(int row, bool Layer::*flag)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    const bool value = !(rows_[row].*flag);
    for (const QModelIndex& index : list_->selectionModel()->selectedRows())
        rows_[index.row()].*flag = value;
    list_->viewport()->update();
}

void CLayersDlg::onDoubleClick(int row, int column)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    // Only these two columns edit in place; the colour opens its dialog, and a double click
    // elsewhere does nothing.
    if (column == CExtListCtrl::ColName || column == CExtListCtrl::ColLineWidth) {
        list_->editItem(list_->item(row, column));
    } else if (column == CExtListCtrl::ColColor) {
        if (const std::optional<std::uint32_t> rgb = chooseColor())
            setRowColor(row, *rgb);
    }
}

void CLayersDlg::newLayer()
{
    if (!drawing_)
        return;
    // The id is taken from the drawing's counter at once, so several new layers in one session get
    // different ids.
    Layer layer = Layer::makeDefault(drawing_->nextLayerId++, L"New layer");
    layer.colorName = L"White";
    addRow(layer);
    const int row = static_cast<int>(rows_.size()) - 1;
    list_->setFocus();
    // Delete and the flag clicks act on the selected rows, so the earlier selection is dropped.
    list_->clearSelection();
    QTableWidgetItem* name = list_->item(row, CExtListCtrl::ColName);
    // The editor opens in the cell only where the user can see it; the
    // scroll range must take the new row first.
    list_->doItemsLayout();
    list_->scrollToItem(name);
    list_->editItem(name);
}

// Removes the topmost selected row in each pass and reads the selection again, since the rows
// below move up: with rows 2 and 4 selected, row 2 goes, and the next pass finds the other at 3. A
// refusal ends the loop; rows removed before it stay removed.
void CLayersDlg::deleteLayer()
{
    for (;;) {
        const QModelIndexList selected = list_->selectionModel()->selectedRows();
        if (selected.isEmpty() || rows_.empty())
            return;
        int row = selected.front().row();
        for (const QModelIndex& index : selected)
            row = std::min(row, index.row());
        if (rows_.size() == 1) {
            showMessageBox(CannotDeleteCurrent, this);
            return;
        }
        const int32_t id = rows_[row].id;
        if (id == 0) {
            showMessageBox(CannotDeleteLayer0, this);
            return;
        }
        if (drawing_ && id == drawing_->currentLayer) {
            showMessageBox(CannotDeleteCurrent, this);
            return;
        }
        // The picker remembers its row number, so it must close while that number still fits.
        list_->closePicker();
        list_->removeRow(row);
        // Layers added in this dialog are recorded too, although the drawing's table does not hold
        // them yet.
        deletedIds_.push_back(id);
        rows_.erase(rows_.begin() + row);
    }
}

void CLayersDlg::accept()
{
    list_->closePicker();
    // commitName() checks only typed names. New layers all start as "New layer", so two left
    // unnamed are caught here, and the dialog stays open.
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const QString name = QString::fromStdWString(rows_[i].name);
        if (rowNamed(name, i) >= 0) {
            showMessageBox(QStringLiteral("Two layers are named \"%1\": give each layer its own name.").arg(name), this);
            return;
        }
    }
    QDialog::accept();
}
