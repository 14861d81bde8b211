/*
 * Paints an editable two-column list of collapsible sections from model_ and turns mouse, key and
 * editor input into value changes. Painting doubles as layout: it writes each row's rectangles
 * into the model and records the selected row's button area, and hit testing, tooltips and
 * scrolling read those from the last paint. A press selects a row, the release opens its editor,
 * and the editor's signal returns to onEditAccepted or onListChoice, which store the value, emit
 * itemChanged and drop the editor. Selection is held as ids rather than pointers, so each handler
 * looks the item up again in case the rows were rebuilt meanwhile.
 */
#include "property_grid.h"

#include "grid_dialogs.h"
#include "property_grid_editors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int Margin = 14; // shaded strip left of the item rows
// Names start 4 pixels right of the margin line. Drawing, tooltips and fitNameColumn share this
// value, so a change keeps them in step.
constexpr int NameLeft = 18;

const std::wstring NotANumber = L"The value must be a number.";

// GridRect's right and bottom are exclusive edges: {2, 4, 11, 13} becomes a QRect 9 wide and 9
// high.
QRect toQRect(const GridRect& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

const int TextFlags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine;

// The width is held at 0 or more because a narrow column can make the caller's subtraction
// negative.
void drawElided(QPainter& p, const QRect& rect, const QString& text, Qt::TextElideMode mode)
{
    p.drawText(rect, TextFlags, p.fontMetrics().elidedText(text, mode, std::max(rect.width(), 0)));
}

} // namespace

PropertyGrid::PropertyGrid(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // area itself and starts by filling it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QPalette pal = palette();
    textColor_ = pal.color(QPalette::WindowText);
    backColor_ = pal.color(QPalette::Base);
    highlightColor_ = pal.color(QPalette::Highlight);
    highlightTextColor_ = pal.color(QPalette::HighlightedText);
    editableColor_ = pal.color(QPalette::Text);
    disabledColor_ = pal.color(QPalette::Disabled, QPalette::Text);
    shadeColor_ = pal.color(QPalette::Button);

    normalFont_ = parent ? parent->font() : QApplication::font();
    boldFont_ = normalFont_;
    boldFont_.setWeight(QFont::Bold);
    setFont(normalFont_);
    // Scrolling, hit areas and the content height are all counted in this row height: the text
    // height of the font plus 4 pixels.
    rowHeight_ = QFontMetrics(normalFont_).boundingRect(QStringLiteral("Gg")).height() + 4;
    // The model calls this after a change. True means that heights or names may differ, so the
    // scroll range and name column are worked out again; false only repaints.
    model_.changed = [this](bool layout) {
        if (layout)
            RecalcLayout();
        else
            update();
    };
}

// The model's callback captures this, so it is cleared before anything else is torn down; a late
// model change then can't call into a dying grid.
PropertyGrid::~PropertyGrid()
{
    model_.changed = nullptr;
    DestroyEditors();
}

void PropertyGrid::SetTextColor(QColor color)
{
    // The editable colour follows the text colour for as long as the two are equal. The test must
    // come before textColor_ is overwritten, or it would compare with the new colour.
    if (editableColor_ == textColor_)
        editableColor_ = color;
    textColor_ = color;
    update();
}

// A hidden bar keeps its old value, so the position counts as 0 unless the bar is shown; content
// that fits is then drawn from the top.
int PropertyGrid::scrollPosition() const
{
    return scrollShown_ && scrollBar_ ? scrollBar_->value() : 0;
}

void PropertyGrid::fitNameColumn()
{
    // A negative minimum means that fitting is off, as it is after the user has dragged the
    // divider.
    if (fitMinimum_ < 0)
        return;
    const QFontMetrics metrics(normalFont_);
    int widest = 0;
    // Items of collapsed sections are measured too, so expanding a section doesn't move the
    // divider.
    for (const PropertyGridSection& section : model_.sections)
        for (const PropertyGridItem& item : section.items)
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdWString(item.name)));
    // The column is capped at three fifths of the grid, but the minimum wins over the cap. With a
    // minimum of 90 and a widest name of 100, the wish is 18 + 100 + 6 = 124; a grid 200 wide cuts
    // it to 120, and one 100 wide gives 90 rather than 60.
    nameColumnWidth_ = std::max(fitMinimum_, std::min(NameLeft + widest + 6, width() * 3 / 5));
}

void PropertyGrid::RecalcLayout()
{
    fitNameColumn();
    // Read before scrollShown_ changes below. If the bar was hidden this is 0, so a list that
    // outgrows the grid again starts at its top and not at the bar's old value.
    const int position = scrollPosition();
    contentHeight_ = model_.contentHeight(rowHeight_);
    if (contentHeight_ < height()) {
        if (scrollBar_) {
            scrollBar_->hide();
            scrollShown_ = false;
        }
    } else {
        // The bar is made on first need and afterwards only hidden and shown, so code that uses it
        // tests both the pointer and scrollShown_.
        if (!scrollBar_) {
            scrollBar_ = new QScrollBar(Qt::Vertical, this);
            connect(scrollBar_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
        }
        const int barWidth = scrollBar_->sizeHint().width();
        scrollBar_->setGeometry(width() - barWidth, 0, barWidth, height());
        // The value is the pixel offset of the top edge: content of 400 in a height of 300 gives a
        // range of 0 to 100. The range has to be set before the value, since the bar clamps the
        // value to it.
        scrollBar_->setRange(0, std::max(contentHeight_ - height(), 0));
        scrollBar_->setPageStep(height());
        scrollBar_->setSingleStep(rowHeight_);
        scrollBar_->setValue(std::min(position, contentHeight_));
        scrollBar_->show();
        scrollShown_ = true;
    }
    update();
}

void PropertyGrid::resizeEvent(QResizeEvent*)
{
    // The divider starts halfway once the window has its first size.
    if (!dividerPlaced_) {
        // Only a starting value: when fitting is on, the fitNameColumn call reached below replaces
        // it at once.
        nameColumnWidth_ = width() / 2;
        dividerPlaced_ = true;
    }
    if (scrollBar_)
        RecalcLayout();
    else
        fitNameColumn();
}

// ---- Painting ---------------------------------------------------------------

void PropertyGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int offset = scrollPosition();
    QRect area = rect();
    if (scrollShown_ && scrollBar_)
        area.setWidth(area.width() - scrollBar_->width());
    const int width = area.width();
    p.fillRect(area, backColor_);
    p.setBackgroundMode(Qt::TransparentMode);

    // Rows are placed in widget coordinates, so those scrolled off the top get a negative y.
    int y = -offset;
    for (auto& section : model_.sections) {
        // Rows out of view lose their expand box and value cell, which only drawing fills in, but
        // keep a full-width title or name rectangle so that ensureVisible can find how far to
        // scroll.
        section.expandBoxRect = {};
        section.titleRect = {0, y, width, y + rowHeight_};
        if (y + rowHeight_ >= 0 && y < area.bottom() + 1)
            drawHeader(p, section, y, width);
        y += rowHeight_;
        // The items' rectangles are left as they were at the last expanded paint, so hit testing
        // has to skip collapsed sections as well.
        if (section.collapsed)
            continue;
        for (auto& item : section.items) {
            item.valueRect = {};
            item.nameRect = {0, y, width, y + rowHeight_};
            if (y + rowHeight_ >= 0 && y < area.bottom() + 1)
                drawItemRow(p, item, y, width);
            y += rowHeight_;
        }
    }
    // The last row draws its bottom line at contentHeight_, so the shade starts one pixel below.
    // The scroll offset isn't needed: the bar is shown only when the content is at least as high
    // as the grid, which leaves no room to shade.
    const int shadeTop = contentHeight_ + area.top() + 1;
    if (shadeTop < area.bottom() + 1)
        p.fillRect(QRect(area.left(), shadeTop, width, area.bottom() + 1 - shadeTop), shadeColor_);
}

void PropertyGrid::drawHeader(QPainter& p, PropertyGridSection& section, int y, int width)
{
    p.fillRect(QRect(0, y, width, rowHeight_), headerColor_);
    p.setPen(headerLineColor_);
    p.drawLine(0, y, width + 1, y);
    p.drawLine(0, y + rowHeight_, width + 1, y + rowHeight_);
    p.drawLine(nameColumnWidth_, y, nameColumnWidth_, y + rowHeight_ + 1);

    p.setPen(lineColor_);
    p.drawRect(2, y + 4, 8, 8);
    // An outline drawn 8 by 8 covers 9 by 9 pixels, hence the exclusive edges at 11 and y + 13.
    section.expandBoxRect = {2, y + 4, 11, y + 13};
    p.drawLine(4, y + 8, 8, y + 8);
    // The stroke above is a minus; this one crosses it into a plus for a collapsed section.
    if (section.collapsed)
        p.drawLine(6, y + 6, 6, y + 10);

    // Narrows the full-width rectangle set by paintEvent, so a press on the strip around the
    // expand box doesn't count as one on the title.
    section.titleRect = {14, y, width, y + rowHeight_};
    p.setFont(boldFont_);
    const QString name = QString::fromStdWString(section.name);
    if (section.id == focusedSection_) {
        const QFontMetrics fm(boldFont_);
        const int top = y + (rowHeight_ - fm.height()) / 2;
        p.setPen(QPen(lineColor_, 1, Qt::DotLine));
        p.drawRect(QRect(QPoint(14, top), QPoint(fm.horizontalAdvance(name) + 20 - 1, top + fm.height() - 1)));
    }
    p.setPen(lineColor_);
    drawElided(p, QRect(18, y, width - 18, rowHeight_), name, Qt::ElideRight);
    p.setFont(normalFont_);
}

void PropertyGrid::drawItemRow(QPainter& p, PropertyGridItem& item, int y, int width)
{
    p.fillRect(QRect(0, y + 1, Margin, rowHeight_), shadeColor_);
    p.setPen(lineColor_);
    p.drawLine(Margin, y + rowHeight_, width + 1, y + rowHeight_);
    for (int x : {Margin, nameColumnWidth_, width - 1})
        p.drawLine(x, y, x, y + rowHeight_ + 1);

    int valueRight = width;
    const int editStyle = item.editStyle();
    // Only the selected row has a button, and drawing it is also what records buttonRect_ for the
    // mouse handlers. The rectangles here must agree with buttonRectFor.
    if (item.id == selectedItem_ && item.editable && editStyle != EditByMouse) {
        buttonRect_ = {width - rowHeight_, y, width, y + rowHeight_};
        if (editStyle == EditInPlaceText) {
            // A text row has no visible button: its whole value cell acts as one, so a press
            // anywhere in the cell of the selected row leads to the editor.
            buttonRect_ = {nameColumnWidth_, y, width - 1, y + rowHeight_ - 1};
        } else if (editStyle == EditDropDown) {
            QStyleOptionComboBox option;
            option.initFrom(this);
            option.rect = toQRect(buttonRect_);
            option.state |= buttonPushed_ ? QStyle::State_Sunken : QStyle::State_Raised;
            style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &p, this);
        } else if (editStyle == EditButton) {
            QStyleOptionButton option;
            option.initFrom(this);
            option.rect = toQRect(buttonRect_);
            option.state |= buttonPushed_ ? QStyle::State_Sunken : QStyle::State_Raised;
            style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
            p.setFont(boldFont_);
            p.setPen(textColor_);
            p.drawText(option.rect, Qt::AlignCenter, QStringLiteral("..."));
            p.setFont(normalFont_);
        }
        // The value gives up the button's square, which keeps its text and its hit area clear of
        // the button.
        valueRight = width - rowHeight_;
    }
    // Replaces the full-width rectangle from paintEvent with the name cell alone, so that a press
    // can be told to be in the name or in the value.
    item.nameRect = {0, y, nameColumnWidth_, y + rowHeight_};
    item.valueRect = {nameColumnWidth_, y, valueRight, y + rowHeight_};
    QRect textRect(nameColumnWidth_ + 4, y, valueRight - nameColumnWidth_ - 4, rowHeight_);

    p.fillRect(QRect(Margin + 1, y + 1, nameColumnWidth_ - Margin - 1, rowHeight_ - 1), shadeColor_);
    p.setPen(textColor_);
    p.setFont(normalFont_);
    drawElided(p, QRect(NameLeft, y, nameColumnWidth_ - 1 - NameLeft, rowHeight_), QString::fromStdWString(item.name),
               Qt::ElideRight);

    p.setPen(item.editable ? editableColor_ : disabledColor_);
    if (item.kind == ItemCustom) {
        if (item.custom) {
            // The item paints with the grid's painter; saving it keeps the item's pen, font or
            // clip changes from leaking into the rows that follow.
            p.save();
            item.custom->drawItem(p, item.valueRect, item.id == selectedItem_);
            p.restore();
        }
        return;
    }
    if (item.kind == ItemColorList) {
        const QRect swatch(textRect.left(), y + 3, rowHeight_ - 4, rowHeight_ - 5);
        const QPen valuePen = p.pen();
        p.setPen(textColor_);
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
        // An index outside the list, such as -1 for no choice, shows a black swatch instead of
        // reading past the colours.
        const bool inside = item.intValue >= 0 && item.intValue < static_cast<int>(item.colors.size());
        p.fillRect(swatch.adjusted(1, 1, -1, -1), inside ? fromPackedRgb(item.colors[item.intValue].color) : Qt::black);
        p.setPen(valuePen);
        textRect.setLeft(swatch.right() + 1 + 5);
    }
    // File paths are shortened in the middle so that both the start and the file name stay
    // readable.
    drawElided(p, textRect, QString::fromStdWString(formatItemValue(item)),
               item.kind == ItemFile ? Qt::ElideMiddle : Qt::ElideRight);
}

bool PropertyGrid::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QPoint p = help->pos();
    const QFontMetrics metrics(normalFont_);
    for (const PropertyGridSection& section : model_.sections) {
        if (section.collapsed)
            continue;
        for (const PropertyGridItem& item : section.items) {
            QString text;
            int room = 0;
            // Custom items draw their own value, so the grid can't tell whether it was cut short
            // and offers a tip only for their name.
            if (item.valueRect.contains(p.x(), p.y()) && item.kind != ItemCustom) {
                text = QString::fromStdWString(formatItemValue(item));
                room = item.valueRect.right - item.valueRect.left - 4;
                // The colour swatch and its gap leave less room for the text.
                if (item.kind == ItemColorList)
                    room -= rowHeight_ + 2;
            } else if (item.nameRect.contains(p.x(), p.y()) && p.x() < nameColumnWidth_) {
                text = QString::fromStdWString(item.name);
                room = nameColumnWidth_ - 1 - NameLeft;
            } else {
                continue;
            }
            // A tip appears only when the text is wider than its cell, that is, when it was drawn
            // shortened.
            if (metrics.horizontalAdvance(text) > room) {
                QToolTip::showText(help->globalPos(), text, this);
                return true;
            }
        }
    }
    QToolTip::hideText();
    // Ignoring the event tells Qt that no tip is shown at this point; the call before it removes
    // one left over from another row.
    event->ignore();
    return true;
}

// ---- Editors ----------------------------------------------------------------

void PropertyGrid::DestroyEditors()
{
    for (QWidget* w : {static_cast<QWidget*>(editor_.data()), static_cast<QWidget*>(colorPopup_.data()),
                       static_cast<QWidget*>(combo_.data())}) {
        if (!w)
            continue;
        // Hiding a widget can take the focus from it. With its signals blocked first, nothing it
        // emits on the way out can re-enter onEditAccepted or onListChoice.
        w->blockSignals(true);
        w->hide();
        // Those slots run from the editor's own signal, so deleting it at once would destroy the
        // sender while it is still on the stack.
        w->deleteLater();
    }
    // Cleared at once, before the deferred deletion, so the grid counts as having no editor and a
    // second call does nothing.
    editor_ = nullptr;
    colorPopup_ = nullptr;
    combo_ = nullptr;
}

// Gives the same rectangle as drawItemRow without waiting for a paint. With a width of 300, the
// column at 120, rows of 20 and y at 40, a text row gets {120, 40, 299, 59} and other styles {280,
// 40, 300, 60}.
GridRect PropertyGrid::buttonRectFor(const PropertyGridItem& item) const
{
    const int w = width() - (scrollShown_ && scrollBar_ ? scrollBar_->width() : 0);
    const int y = item.nameRect.top;
    if (item.editStyle() == EditInPlaceText)
        return {nameColumnWidth_, y, w - 1, y + rowHeight_ - 1};
    return {w - rowHeight_, y, w, y + rowHeight_};
}

// Opens whatever the item's edit style asks for. The dropNow flag matters only to a combo, and the
// point only to a custom item that falls through to the end.
void PropertyGrid::openEditorFor(PropertyGridItem& item, bool dropNow, const QPoint& at)
{
    const int style = item.editStyle();
    // The row may not have been painted as selected yet.
    buttonRect_ = buttonRectFor(item);
    if (style == EditDropDown) {
        if (item.kind == ItemCombo) {
            combo_ = new GridComboCompletion(this);
            combo_->setFont(normalFont_);
            for (const auto& option : item.options)
                combo_->addItem(QString::fromStdWString(option));
            combo_->setCurrentIndex(item.intValue);
            // A negative index means that the value is none of the options, so its own text is
            // shown instead.
            if (item.intValue < 0)
                combo_->setEditText(QString::fromStdWString(item.stringValue));
            combo_->setGeometry(nameColumnWidth_, buttonRect_.top, buttonRect_.right - nameColumnWidth_, rowHeight_);
            connect(combo_, &GridComboCompletion::listChoice, this, &PropertyGrid::onListChoice);
            combo_->show();
            combo_->setFocus(Qt::MouseFocusReason);
            if (dropNow)
                combo_->showPopup();
        } else if (item.kind == ItemColorList) {
            colorPopup_ = new GridColorPopup(this, item.colors, item.intValue, normalFont_);
            colorPopup_->background = backColor_;
            colorPopup_->text = textColor_;
            colorPopup_->highlight = highlightColor_;
            colorPopup_->highlightText = highlightTextColor_;
            // The popup is placed in screen coordinates, just below the row, and is made high
            // enough for all colours plus 2 pixels: 3 colours of 16 need 50.
            const QPoint topLeft = mapToGlobal(QPoint(nameColumnWidth_, buttonRect_.top + rowHeight_));
            colorPopup_->setGeometry(topLeft.x(), topLeft.y(), buttonRect_.right - nameColumnWidth_,
                                     static_cast<int>(item.colors.size()) * colorPopup_->rowHeight() + 2);
            connect(colorPopup_, &GridColorPopup::listChoice, this, &PropertyGrid::onListChoice);
            colorPopup_->show();
            colorPopup_->setFocus(Qt::PopupFocusReason);
        } else if (item.custom) {
            item.custom->showDropDown({nameColumnWidth_, buttonRect_.top, buttonRect_.right, buttonRect_.bottom});
        }
        return;
    }
    if (style == EditInPlaceText) {
        QString start;
        // A row whose values differ across the selection offers no value.
        if (!item.varies) {
            switch (item.kind) {
            case ItemCustom: start = QString::fromStdWString(item.custom ? item.custom->getStringValue() : L""); break;
            case ItemString: start = QString::fromStdWString(item.stringValue); break;
            case ItemInteger: start = QString::asprintf("%d", item.intValue); break;
            case ItemInt64: start = QString::asprintf("%lld", static_cast<long long>(item.int64Value)); break;
            // The text can hold fewer digits than the value: 1.23456 becomes 1.2346. As
            // onEditAccepted skips unchanged text, opening and leaving the row doesn't round the
            // stored number.
            case ItemDouble: start = QString::fromStdWString(formatNumber(L"%.4f", item.doubleValue)); break;
            default: break;
            }
        }
        editor_ = new GridInPlaceEdit(this, start);
        editor_->setFont(normalFont_);
        QPalette pal = editor_->palette();
        pal.setColor(QPalette::Base, backColor_);
        pal.setColor(QPalette::Text, textColor_);
        editor_->setPalette(pal);
        editor_->setGeometry(buttonRect_.left + 1, buttonRect_.top + 2, buttonRect_.right - buttonRect_.left - 1,
                             buttonRect_.bottom - buttonRect_.top - 2);
        connect(editor_, &GridInPlaceEdit::editAccepted, this, &PropertyGrid::onEditAccepted);
        editor_->show();
        editor_->setFocus(Qt::MouseFocusReason);
        return;
    }
    if (style == EditButton) {
        // This acts on selectedItem_, which is the row that mouseReleaseEvent passes in.
        RunButtonAction();
        return;
    }
    if (item.custom)
        item.custom->onLButtonUp(item.valueRect, at.x(), at.y());
}

void PropertyGrid::onEditAccepted(const QString& qtext)
{
    PropertyGridItem* item = model_.FindItem(selectedItem_);
    const std::wstring text = qtext.toStdWString();
    // An edit that ends with the text it began with, or with Esc, changes nothing.
    const bool unchanged = editor_ && qtext == editor_->startText();
    if (item && !unchanged) {
        bool report = false;
        switch (item->kind) {
        case ItemCustom:
            // The item takes the text itself and decides by its result whether a change is
            // announced.
            report = item->custom && item->custom->setStringValue(text);
            break;
        case ItemString:
            item->stringValue = text;
            report = true;
            break;
        case ItemInteger:
        case ItemInt64:
        case ItemDouble: {
            // Blank input to a number row ends the edit without a message and keeps the old value.
            if (text.find_first_not_of(L" \t") == std::wstring::npos)
                break;
            std::int64_t whole = 0;
            double real = 0.0;
            const bool ok = item->kind == ItemDouble ? parseLeadingDouble(text, real) : parseLeadingInteger(text, whole);
            // Text that doesn't parse leaves the value as it was and sends no signal; the editor
            // still closes below.
            if (!ok) {
                if (dialogs_)
                    dialogs_->showMessage(this, NotANumber);
                break;
            }
            if (item->kind == ItemInteger)
                item->intValue = static_cast<int>(whole);
            else if (item->kind == ItemInt64)
                item->int64Value = whole;
            else
                item->doubleValue = real;
            report = true;
            break;
        }
        default:
            break;
        }
        // Listeners may rebuild the rows, so item must not be used after this signal.
        if (report)
            emit itemChanged(item->id);
    }
    DestroyEditors();
    update();
}

void PropertyGrid::onListChoice(int index)
{
    PropertyGridItem* item = model_.FindItem(selectedItem_);
    if (!item || (item->kind != ItemCombo && item->kind != ItemColorList)) {
        DestroyEditors();
        return;
    }
    // Kept because the pointer may be stale once the colour dialog has run.
    const int id = item->id;
    item->intValue = index;
    item->customColorChosen = false;
    // The last entry of a colour list stands for a free choice: with 8 colours, index 7 opens the
    // dialog. If it is cancelled, customColorChosen stays false, and itemChanged is sent either
    // way.
    if (item->kind == ItemColorList && index == static_cast<int>(item->colors.size()) - 1) {
        DestroyEditors();
        std::uint32_t color = 0;
        if (dialogs_ && dialogs_->chooseColor(parentWidget() ? parentWidget() : this, color)) {
            // The dialog runs its own event loop, during which the rows may be rebuilt, so the
            // item is looked up again and may be gone.
            if ((item = model_.FindItem(id))) {
                item->customColorChosen = true;
                item->customColor = color;
            }
        }
    }
    // Closes the list for ordinary choices; after the colour branch it finds nothing left to
    // close.
    DestroyEditors();
    emit itemChanged(id);
    update();
}

void PropertyGrid::RunButtonAction()
{
    PropertyGridItem* item = model_.FindItem(selectedItem_);
    if (!item || !item->editable)
        return;
    const int id = item->id;
    if (item->kind == ItemCustom && item->custom) {
        // True from the item means that its value changed, and only then is the change announced.
        if (item->custom->onButtonClicked()) {
            emit itemChanged(id);
            update();
        }
    } else if (item->kind == ItemFile && dialogs_) {
        std::wstring chosen;
        if (dialogs_->chooseFile(parentWidget() ? parentWidget() : this, item->stringValue,
                                 item->options.empty() ? L"" : item->options[0], chosen)) {
            // Looked up again after the dialog for the same reason as in onListChoice; if the row
            // is gone, the path isn't stored but the signal still carries the id.
            if ((item = model_.FindItem(id)))
                item->stringValue = chosen;
            emit itemChanged(id);
            update();
        }
    }
}

// ---- Mouse ------------------------------------------------------------------

bool PropertyGrid::inDivider(const QPoint& p) const
{
    // The grab zone is 5 pixels wide: for a column of 120 it runs from 118 to 122.
    return std::abs(p.x() - nameColumnWidth_) <= 2;
}

void PropertyGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    pressPoint_ = p;
    // Focus moves while an open editor can still emit. DestroyEditors blocks its signals, so in
    // the reverse order any text it hands over on losing focus would be lost.
    setFocus(Qt::MouseFocusReason);
    DestroyEditors();

    // Tested before the selection is reset, because buttonRect_ belongs to the row selected so far
    // and that row must stay selected.
    if (buttonRect_.contains(p.x(), p.y())) {
        buttonHeld_ = buttonPushed_ = true;
        update();
        return;
    }
    if (PropertyGridItem* item = model_.FindItem(selectedItem_);
        item && item->kind == ItemCustom && item->editStyle() == EditByMouse && item->custom) {
        // An item that accepts the press gets all moves and the release until the button is let
        // go, even outside its cell.
        if (item->custom->onLButtonDown(item->valueRect, p.x(), p.y())) {
            itemHasMouse_ = true;
            update();
            return;
        }
    }
    if (inDivider(p)) {
        setCursor(Qt::SizeHorCursor);
        dragging_ = true;
        // Turns off fitting; otherwise the next RecalcLayout would undo the width the user has
        // dragged.
        fitMinimum_ = -1;
        lastMouse_ = p;
        update();
        return;
    }
    // Nothing above claimed the press, so the selection is cleared before the rows are searched; a
    // press on empty space leaves nothing selected. The button area goes too, or its old place
    // would still react until the next paint.
    focusedSection_ = -1;
    selectedItem_ = -1;
    buttonRect_ = {};
    for (auto& section : model_.sections) {
        if (section.expandBoxRect.contains(p.x(), p.y())) {
            section.collapsed = !section.collapsed;
            focusedSection_ = section.id;
            RecalcLayout();
            return;
        }
        if (section.titleRect.contains(p.x(), p.y())) {
            focusedSection_ = section.id;
            update();
            return;
        }
    }
    for (auto& section : model_.sections) {
        if (section.collapsed)
            continue;
        for (auto& item : section.items) {
            const bool inValue = item.valueRect.contains(p.x(), p.y());
            if (inValue || item.nameRect.contains(p.x(), p.y())) {
                selectedItem_ = item.id;
                const int style = item.editStyle();
                // Text and drop-down rows open on the first click in their value. Button rows are
                // only selected by it and need a press on the button that then appears.
                editOnRelease_ = inValue && item.editable && (style == EditInPlaceText || style == EditDropDown);
                update();
                return;
            }
        }
    }
    update();
}

void PropertyGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (itemHasMouse_) {
        if (PropertyGridItem* item = model_.FindItem(selectedItem_); item && item->custom)
            item->custom->onMouseMove(item->valueRect, p.x(), p.y());
        update();
        return;
    }
    if (buttonHeld_) {
        // The button pops up when the pointer leaves it and sinks again on return, while
        // buttonHeld_ remembers that the press began there.
        buttonPushed_ = buttonRect_.contains(p.x(), p.y());
        update();
        return;
    }
    if (!dragging_) {
        if (!editor_ && !colorPopup_)
            setCursor(inDivider(p) ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    nameColumnWidth_ += p.x() - lastMouse_.x();
    const int w = width();
    // The divider stays between one and four fifths of the width: 60 to 240 in a grid 300 wide.
    nameColumnWidth_ = std::clamp(nameColumnWidth_, w / 5, w * 4 / 5);
    lastMouse_ = p;
    update();
}

void PropertyGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    if (itemHasMouse_) {
        itemHasMouse_ = false;
        update();
        if (PropertyGridItem* item = model_.FindItem(selectedItem_); item && item->custom)
            item->custom->onLButtonUp(item->valueRect, p.x(), p.y());
        return;
    }
    // With no button or editor pending, the release can only end a divider drag.
    if (!buttonHeld_ && !editOnRelease_) {
        if (dragging_) {
            dragging_ = false;
            setCursor(Qt::ArrowCursor);
        }
        return;
    }
    // Saved before the flags are cleared, since the choice of dropNow below depends on where the
    // press began.
    const bool pressedOnButton = buttonHeld_;
    buttonHeld_ = buttonPushed_ = false;
    update();
    PropertyGridItem* item = model_.FindItem(selectedItem_);
    // Letting go outside both the button and the value cell cancels the action.
    if (!buttonRect_.contains(p.x(), p.y()) &&
        !(editOnRelease_ && item && item->valueRect.contains(p.x(), p.y())))
        return;
    editOnRelease_ = false;
    if (!item || !item->editable)
        return;
    // The list opens at once when the press began on the drop-down arrow.
    const bool onArrow = pressedOnButton && pressPoint_.x() >= buttonRect_.right - rowHeight_;
    // A click that merely selected the row passes false, so a combo opens with its list still
    // closed.
    openEditorFor(*item, onArrow, p);
}

void PropertyGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    PropertyGridItem* item = model_.FindItem(selectedItem_);
    if (!item && focusedSection_ >= 0) {
        if (PropertyGridSection* section = model_.FindSection(focusedSection_)) {
            section->collapsed = !section->collapsed;
            RecalcLayout();
        }
    } else if (item && item->editable) {
        if (item->kind == ItemCombo && !item->options.empty()) {
            // Steps to the next option and wraps: with 3 options, 2 goes to 0, and -1 also goes to
            // 0. The empty check above keeps the division from having a zero divisor.
            item->intValue = (item->intValue + 1) % static_cast<int>(item->options.size());
            if (item->intValue < 0)
                item->intValue = 0;
            emit itemChanged(item->id);
            update();
        } else if (item->editStyle() == EditButton) {
            RunButtonAction();
        }
    }
    // The base version calls mousePressEvent, so the second click is handled as a press as well.
    // It comes last because that press can change the selection used above.
    QWidget::mouseDoubleClickEvent(event);
}

// ---- Keys, focus and scrolling ----------------------------------------------

void PropertyGrid::setAllCollapsed(bool collapsed)
{
    for (auto& section : model_.sections)
        section.collapsed = collapsed;
    RecalcLayout();
}

void PropertyGrid::keyPressEvent(QKeyEvent* event)
{
    // While an item is selected focusedSection_ is -1 and no section is found; plus and minus then
    // do nothing, and Left and Right simply move between rows.
    PropertyGridSection* focused = model_.FindSection(focusedSection_);
    const QString text = event->text();
    if (text == QLatin1String("*")) {
        setAllCollapsed(false);
    } else if (text == QLatin1String("/")) {
        setAllCollapsed(true);
    } else if (text == QLatin1String("+") || text == QLatin1String("-")) {
        if (focused) {
            focused->collapsed = text == QLatin1String("-");
            RecalcLayout();
        }
    } else {
        switch (event->key()) {
        case Qt::Key_Left:
            if (focused && !focused->collapsed) {
                focused->collapsed = true;
                RecalcLayout();
            } else {
                FocusPrevious();
            }
            break;
        case Qt::Key_Up:
            FocusPrevious();
            break;
        case Qt::Key_Right:
            if (focused && focused->collapsed) {
                focused->collapsed = false;
                RecalcLayout();
            } else {
                FocusNext();
            }
            break;
        case Qt::Key_Down:
            FocusNext();
            break;
        default:
            // Keys the grid doesn't use return before the accept below, so they can pass on to the
            // parent widgets.
            QWidget::keyPressEvent(event);
            return;
        }
    }
    event->accept();
}

namespace {

// Holds ids from the model, not indexes into its lists.
struct RowRef {
    int section;
    int item; // -1 for the header
};

// Flattens the model into the rows on display, in order. A collapsed section 1 and an open section
// 2 with items 7 and 8 give {1, -1}, {2, -1}, {2, 7}, {2, 8}.
std::vector<RowRef> displayRows(const PropertyGridModel& model)
{
    std::vector<RowRef> rows;
    for (const auto& section : model.sections) {
        rows.push_back({section.id, -1});
        if (!section.collapsed)
            for (const auto& item : section.items)
                rows.push_back({section.id, item.id});
    }
    return rows;
}

} // namespace

// Selects a header when itemId is negative, else an item, and clears the other so that the two are
// never both set.
void PropertyGrid::selectRow(int sectionId, int itemId)
{
    focusedSection_ = itemId < 0 ? sectionId : -1;
    selectedItem_ = itemId;
    ensureVisible();
}

void PropertyGrid::FocusNext()
{
    const std::vector<RowRef> rows = displayRows(model_);
    if (rows.empty()) {
        focusedSection_ = selectedItem_ = -1;
        return;
    }
    // If no row on display has the focus, this default makes the first row the next one.
    std::size_t next = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool focused = selectedItem_ >= 0 ? rows[i].item == selectedItem_
                                                : (rows[i].item < 0 && rows[i].section == focusedSection_);
        if (focused) {
            next = (i + 1) % rows.size();
            break;
        }
    }
    selectRow(rows[next].section, rows[next].item);
}

void PropertyGrid::FocusPrevious()
{
    const std::vector<RowRef> rows = displayRows(model_);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool focused = selectedItem_ >= 0 ? rows[i].item == selectedItem_
                                                : (rows[i].item < 0 && rows[i].section == focusedSection_);
        if (focused) {
            // Adding the size first keeps the unsigned index from going below zero: in 4 rows, row
            // 0 goes to (0 + 4 - 1) % 4 = 3. With no focused row the loop ends and nothing moves,
            // unlike in FocusNext.
            const std::size_t previous = (i + rows.size() - 1) % rows.size();
            selectRow(rows[previous].section, rows[previous].item);
            return;
        }
    }
}

void PropertyGrid::ensureVisible()
{
    GridRect r;
    if (selectedItem_ >= 0) {
        if (const PropertyGridItem* item = model_.FindItem(selectedItem_))
            r = item->nameRect;
    } else if (const PropertyGridSection* section = model_.FindSection(focusedSection_)) {
        r = section->titleRect;
    }
    if (!r.empty()) {
        const int visibleTop = std::max(r.top, 0);
        const int visibleBottom = std::min(r.bottom, height());
        // Unless a whole row is in view, it is scrolled to the top edge. In a height of 100, a row
        // from 90 to 110 shows only 10 of its 20 pixels, so the position grows by 90; a row above
        // the view has a negative top and scrolls back.
        if (visibleBottom - visibleTop < rowHeight_)
            scrollTo(scrollPosition() + r.top);
    }
    update();
}

void PropertyGrid::scrollTo(int position)
{
    if (!scrollShown_ || !scrollBar_)
        return;
    scrollBar_->setValue(position); // the bar keeps it within its range
    update();
}

void PropertyGrid::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // One wheel notch is 120 units and moves 3 rows, so a delta of 240 gives 6 steps.
    const int steps = (std::abs(delta) / 120) * 3;
    // The bar is tested on each pass because taking the focus can end an edit, and its listeners
    // may change the layout and hide the bar.
    for (int i = 0; i < steps && scrollShown_ && scrollBar_; ++i) {
        setFocus(Qt::MouseFocusReason);
        scrollTo(scrollBar_->value() + (delta > 0 ? -rowHeight_ : rowHeight_));
    }
    // Accepted even when nothing scrolled, so the wheel doesn't go on to the parent widget.
    event->accept();
}
