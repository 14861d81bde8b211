/*
 * Implements the three widgets that edit a value cell: a text line, a combo box with prefix
 * completion and a colour list. None of them writes to the model; they report through a signal,
 * the text line with its final text and the two lists with an index, and the receiver applies it.
 * In the text line both keys and loss of focus lead to endEdit(). In the colour list mouse and
 * arrow keys just move current_, and a release or Enter reports it.
 */
#include "property_grid_editors.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

QColor fromPackedRgb(std::uint32_t rgb)
{
    // Red sits in the low byte: 0x6496C8 gives red 200, green 150, blue 100. Bits above the lowest
    // 24 are ignored and the colour is opaque.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

namespace {
// One end at a time: the grid deletes the editor while it handles the text,
// which takes the focus away again.
bool g_endingEdit = false;
} // namespace

GridInPlaceEdit::GridInPlaceEdit(QWidget* grid, const QString& startText) : QLineEdit(grid), startText_(startText)
{
    setFrame(false);
    setText(startText);
    // Puts the caret behind the last character with nothing selected, so typing appends instead of
    // replacing the value.
    end(false);
}

void GridInPlaceEdit::endEdit()
{
    // ended_ stops a second report from this editor, while the shared g_endingEdit stops one that
    // starts inside the slot, from whichever editor. Both are set before the signal because the
    // slot can move the focus and so re-enter through focusOutEvent.
    if (g_endingEdit || ended_)
        return;
    g_endingEdit = true;
    ended_ = true;
    // The text is copied first, and after the signal only the file-level flag is touched, because
    // the slot may delete this editor. Don't use members after the emit.
    const QString current = text();
    emit editAccepted(current);
    g_endingEdit = false;
}

void GridInPlaceEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Esc takes the normal way out with the starting text restored, so the receiver still gets
    // editAccepted, with the old value.
    case Qt::Key_Escape:
        setText(startText_);
        endEdit();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        parentWidget()->setFocus(Qt::OtherFocusReason);
        endEdit();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Without Ctrl these keys stay with the line edit. With Ctrl they end the edit, which
        // gives up the usual Ctrl+Left and Ctrl+Right word jumps.
        if (event->modifiers() & Qt::ControlModifier) {
            parentWidget()->setFocus(Qt::OtherFocusReason);
            endEdit();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void GridInPlaceEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    endEdit();
}

GridComboCompletion::GridComboCompletion(QWidget* grid) : QComboBox(grid)
{
    setEditable(true);
    // Otherwise Enter would add the typed text to the list as a new option and shift what the
    // indexes mean.
    setInsertPolicy(QComboBox::NoInsert);
    // The built-in completer would compete with onTextEdited for the text and the selection.
    setCompleter(nullptr);
    // Keys typed into an editable combo go to its inner line edit, so they have to be caught
    // there.
    lineEdit()->installEventFilter(this);
    // textEdited is sent for the user's typing but not for setText(), so the completion can
    // replace the text without calling itself again.
    connect(lineEdit(), &QLineEdit::textEdited, this, &GridComboCompletion::onTextEdited);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { emit listChoice(index); });
}

int GridComboCompletion::matchForEnter(const QString& text) const
{
    const int n = count();
    // With three options the order is 1, 2, 0, so for Low, Medium, Large the text "l" gives 2. An
    // empty list skips the loop, which also avoids a modulo by zero.
    for (int k = 1; k <= n; ++k) {
        const int i = k % n;
        if (itemText(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

void GridComboCompletion::showPopup()
{
    QAbstractItemView* list = view();
    list->setTextElideMode(Qt::ElideNone);
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const int frame = 2 * list->frameWidth() + 8;
    // Room for the scroll bar is always reserved, so it can't cover the longest option. The width
    // must be set before the base class lays out and opens the list.
    list->setMinimumWidth(std::max(width(), list->sizeHintForColumn(0) + scrollBar + frame));
    QComboBox::showPopup();
}

bool GridComboCompletion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Execute:
            // Returning true keeps the key from the line edit and the combo. The index is -1 when
            // no option matches, so the receiver has to allow for that.
            emit listChoice(matchForEnter(currentText()));
            return true;
        case Qt::Key_Escape:
            hide();
            return true;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // The key press arrives before textEdited. Without this, deleting the completed tail
            // would bring it straight back.
            autoComplete = false;
            break;
        default:
            autoComplete = true;
            break;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void GridComboCompletion::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Opening the list takes the focus from the combo, and hiding then would close the list at
    // once.
    if (event->reason() != Qt::PopupFocusReason && !view()->isVisible())
        hide();
}

void GridComboCompletion::onTextEdited(const QString& text)
{
    if (!autoComplete || text.isEmpty())
        return;
    QLineEdit* edit = lineEdit();
    // Read the caret before setText(), which moves it to the end.
    const int caret = edit->cursorPosition();
    for (int i = 0; i < count(); ++i) {
        const QString option = itemText(i);
        if (!option.startsWith(text, Qt::CaseInsensitive))
            continue;
        // The option's spelling replaces the typed case. The tail is then selected backwards: "gr"
        // completed to "Green" calls setSelection(5, -3), which marks "een" and leaves the caret
        // at 2, so the next key overwrites the tail.
        edit->setText(option);
        // The caret was inside the typed text: leave it there.
        if (caret < text.size())
            edit->setCursorPosition(caret);
        else
            edit->setSelection(option.size(), text.size() - option.size());
        return;
    }
}

GridColorPopup::GridColorPopup(QWidget* grid, const std::vector<ColorListEntry>& entries, int index,
                               const QFont& font)
    : QWidget(grid, Qt::Popup), entries_(entries), current_(index)
{
    setFont(font);
    // close() merely hides the popup; it is deleted by its owner or with its parent.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The font must be set first, since the row height is measured from it.
    rowHeight_ = fontMetrics().boundingRect(QStringLiteral("Gg")).height() + 4;
}

void GridColorPopup::paintEvent(QPaintEvent*)
{
    const int last = static_cast<int>(entries_.size()) - 1;
    // The starting index is not checked in the constructor, so it is brought into range here. The
    // inner max keeps the upper bound at 0 for an empty list, as clamp needs low <= high.
    current_ = std::clamp(current_, 0, std::max(last, 0));
    QPainter p(this);
    p.fillRect(rect(), background);
    p.setPen(text);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    static const QColor nine[9] = {{99, 55, 255}, {255, 0, 0},   {225, 255, 30},  {255, 128, 35}, {199, 155, 111},
                                   {0, 0, 255},   {0, 255, 0},   {50, 150, 0},    {130, 188, 170}};
    for (int i = 0; i <= last; ++i) {
        const int top = 1 + i * rowHeight_;
        const QRect swatch(4, top + 3, rowHeight_ - 4, rowHeight_ - 5);
        p.setPen(text);
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
        const QRect inner = swatch.adjusted(1, 1, -1, -1);
        // The last of several entries shows a three by three colour pattern instead of its own
        // colour. For an inner width of 12 a tile is 5 wide and tiles start at -1, 4 and 9; the
        // intersection cuts off what sticks out.
        if (i == last && last > 0) {
            const int cw = inner.width() / 3 + 1;
            const int ch = inner.height() / 3 + 1;
            for (int k = 0; k < 9; ++k)
                p.fillRect(QRect(inner.left() + (k % 3) * cw - 1, inner.top() + (k / 3) * ch - 1, cw, ch)
                               .intersected(inner),
                           nine[k]);
        } else {
            p.fillRect(inner, fromPackedRgb(entries_[i].color));
        }
        QRect textRect(inner.right() + 3, top, width() - inner.right() - 4, rowHeight_);
        if (i == current_) {
            p.fillRect(textRect.adjusted(1, 1, -1, -1), highlight);
            p.setPen(highlightText);
        } else {
            p.setPen(text);
        }
        p.drawText(textRect.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   QString::fromStdWString(entries_[i].name));
    }
}

void GridColorPopup::trackTo(int y)
{
    const int last = static_cast<int>(entries_.size()) - 1;
    // With rows 18 high, y = 40 selects row 2. Positions above or below the list stick to the
    // first or last row, so a drag may leave the popup.
    current_ = std::clamp(y / std::max(rowHeight_, 1), 0, std::max(last, 0));
    update();
}

void GridColorPopup::mousePressEvent(QMouseEvent* event)
{
    // A popup window also receives presses outside its area; such a press closes it without a
    // choice.
    if (!rect().contains(event->position().toPoint())) {
        close();
        return;
    }
    tracking_ = true;
    trackTo(event->position().toPoint().y());
}

void GridColorPopup::mouseMoveEvent(QMouseEvent* event)
{
    if (tracking_)
        trackTo(event->position().toPoint().y());
}

void GridColorPopup::mouseReleaseEvent(QMouseEvent*)
{
    // Ignores a release whose press was not made in this list, such as the end of the click that
    // opened it.
    if (!tracking_)
        return;
    tracking_ = false;
    update();
    emit listChoice(current_);
}

void GridColorPopup::keyPressEvent(QKeyEvent* event)
{
    const int last = static_cast<int>(entries_.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Execute:
        emit listChoice(current_);
        return;
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        current_ = std::max(current_ - 1, 0);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        current_ = std::min(current_ + 1, std::max(last, 0));
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    update();
}
