#include "panes_command_window.h"

#include "help_page.h"
#include "key_codes.h"
#include "view_keys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

QString shownText(const std::wstring& text)
{
    QString out = QString::fromStdWString(text);
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

bool isClipboardKey(const QKeyEvent& key)
{
    return key.matches(QKeySequence::Copy) || key.matches(QKeySequence::Cut) || key.matches(QKeySequence::Paste);
}

} // namespace

CommandInputLine::CommandInputLine(CommandWindowShell& shell, QWidget* parent) : QLineEdit(parent), shell_(shell) {}

bool CommandInputLine::event(QEvent* event)
{
    // Tab belongs to the input line, not to the focus chain.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    // The line's text belongs to the command line's model, which has no
    // undo or redo of its own: the window's shortcuts (Ctrl+Z, Ctrl+Y,
    // Ctrl+O ...) win over the edit's claims. The clipboard keys stay here.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier) && !isClipboardKey(*key)) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CommandInputLine::keyPressEvent(QKeyEvent* event)
{
    CCustomEdit2& model = shell_.model();
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const int code = keyCodeOf(*event);
    const wchar_t ch = typedCharOf(*event);
    if (code == keys::Left || code == keys::Right) {
        // Caret moves of the edit itself; typing still goes where the
        // model's caret column says.
        QLineEdit::keyPressEvent(event);
        return;
    }
    model.onKeyDown(code, ctrl);
    if (ch && ch != L'\r' && ch != 27)
        model.onChar(ch);
    shell_.refresh();
}

CommandHistoryView::CommandHistoryView(CommandWindowShell& shell, QWidget* parent)
    : QPlainTextEdit(parent), shell_(shell)
{
}

void CommandHistoryView::keyPressEvent(QKeyEvent* event)
{
    CCustomEdit2& model = shell_.model();
    const int code = keyCodeOf(*event);
    if (code == keys::Enter || code == keys::Esc) {
        model.onKeyDown(code, false);
        shell_.refresh();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    model.historyKeyDown(code);
    if (const wchar_t ch = typedCharOf(*event))
        model.historyChar(ch);
    shell_.refresh();
}

CommandWindowShell::CommandWindowShell(QWidget* parent)
    : PaneShell(parent), history_(new CommandHistoryView(*this, this)), input_(new CommandInputLine(*this, this))
{
    history_->setReadOnly(true);
    // Long lines (the list of what an open left out, a long path) wrap at
    // the pane's edge, a path without spaces anywhere.
    history_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    history_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    history_->setFont(font);
    input_->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 2, 2);
    layout->setSpacing(3);
    layout->addWidget(history_, 1);
    layout->addWidget(input_);
    model_.host = this;
    refresh();
}

CommandWindowShell::~CommandWindowShell()
{
    model_.host = nullptr;
}

void CommandWindowShell::appendHistory(const QString& text)
{
    model_.echoMessage(text.toStdWString());
}

QString CommandWindowShell::historyText() const
{
    return history_->toPlainText();
}

void CommandWindowShell::refresh()
{
    if (refreshing_)
        return;
    refreshing_ = true;
    const std::wstring& text = model_.history;
    // The model's history only grows; anything else is shown afresh.
    if (text.size() < shownHistory_) {
        history_->setPlainText(shownText(text));
    } else if (text.size() > shownHistory_) {
        QTextCursor cursor(history_->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(shownText(text.substr(shownHistory_)));
    }
    shownHistory_ = text.size();
    history_->verticalScrollBar()->setValue(history_->verticalScrollBar()->maximum());
    const QString line = QString::fromStdWString(model_.line);
    if (input_->text() != line)
        input_->setText(line);
    input_->setCursorPosition(std::min(model_.caretColumn, static_cast<int>(line.size())));
    refreshing_ = false;
}

void CommandWindowShell::focusInputLine()
{
    input_->setFocus(Qt::OtherFocusReason);
}

void CommandWindowShell::openHelp()
{
    openHelpPage();
}

bool CommandWindowShell::clipboardText(std::wstring& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    text = clipboard->text().toStdWString();
    return true;
}

void CommandWindowShell::drawingAidsChanged()
{
    emit drawingAidsToggled();
}

void CommandWindowShell::linesChanged()
{
    refresh();
}
