/*
 * Shows the command box that a drawing view keeps as a model, and turns key presses into edits of
 * that model. A key goes from keyPressEvent to the view or its box, not to the line edit's own
 * editing, and sync then copies text, selection and rows back into the widgets.
 */
#include "command_box_widget.h"

#include "key_codes.h"
#include "module_host.h"
#include "my_view.h"
#include "view_keys.h"

#include <QKeyEvent>

namespace {

constexpr int EditHeight = 20;

} // namespace

CommandBoxWidget::CommandBoxWidget(CMyView* view, QWidget* viewWidget)
    : QLineEdit(viewWidget), view_(view), list_(new QListWidget(viewWidget))
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    setFont(font);
    list_->setFont(font);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setAttribute(Qt::WA_ShowWithoutActivating);
    hide();
    list_->hide();
}

CommandBoxWidget::~CommandBoxWidget()
{
    // The list is a child of viewWidget, not of this edit, so it is deleted here; the pointer is
    // null when viewWidget deleted it first.
    delete list_.data();
}

void CommandBoxWidget::sync()
{
    if (!view_ || !view_->commandBoxShown) {
        // Read before hide(), so the focus return and the idle call run once per closing, not on
        // every sync of a hidden box.
        const bool closing = isVisible();
        if (closing && window()->focusWidget() == this && parentWidget())
            parentWidget()->setFocus(Qt::OtherFocusReason);
        hide();
        if (list_)
            list_->hide();
        // Lines modules sent while the word was typed wait for the box.
        if (closing)
            moduleHost().commandLineIdle();
        return;
    }
    const CAutoCombo& box = view_->commandBox;
    const int width = box.rect.right - box.rect.left;
    setGeometry(box.rect.left, box.rect.top, width, EditHeight);
    const QString text = QString::fromStdWString(box.text);
    if (this->text() != text)
        setText(text);
    setSelection(box.selectionStart, box.selectionEnd - box.selectionStart);
    if (list_) {
        list_->clear();
        for (int row = 0; row < box.rowCount(); ++row)
            list_->addItem(QString::fromStdWString(box.rowText(row)));
        if (box.selectedRow >= 0)
            list_->setCurrentRow(box.selectedRow);
        // The list starts right below the edit: for a box from top 50 to bottom 70 it sits at 70
        // and is 70 - 50 - 20 + 100 = 100 high.
        list_->setGeometry(box.rect.left, box.rect.top + EditHeight, list_->sizeHintForColumn(0) + 24,
                           box.rect.bottom - box.rect.top - EditHeight + 100);
        list_->setVisible(box.dropped);
        list_->raise();
    }
    show();
    raise();
    if (window()->focusWidget() != this)
        setFocus(Qt::OtherFocusReason);
}

bool CommandBoxWidget::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab)
        return true; // the focus stays in the box
    // The window's shortcuts win over the edit's own.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier)) {
        // An ignored override lets Qt go on to match shortcuts; an accepted one would arrive here
        // as an ordinary key press.
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void CommandBoxWidget::keyPressEvent(QKeyEvent* event)
{
    if (!view_)
        return;
    const int code = keyCodeOf(*event);
    if (code == keys::Enter) {
        view_->onCommandBoxChoice();
    } else if (code == keys::Esc) {
        view_->commandBox.onKillFocus();
        view_->commandBoxShown = false;
    } else if (code == keys::Backspace) {
        view_->commandBox.typeChar(8);
    } else if (const wchar_t ch = typedCharOf(*event); ch >= L' ') {
        view_->commandBox.typeChar(ch);
    }
    sync();
}
