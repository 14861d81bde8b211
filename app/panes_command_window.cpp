#include "panes_command_window.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

CommandWindowShell::CommandWindowShell(QWidget* parent) : PaneShell(parent), history_(new QPlainTextEdit(this))
{
    history_->setReadOnly(true);
    history_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(history_);
}

void CommandWindowShell::appendHistory(const QString& text)
{
    history_->appendPlainText(text);
    history_->verticalScrollBar()->setValue(history_->verticalScrollBar()->maximum());
}

QString CommandWindowShell::historyText() const
{
    return history_->toPlainText();
}
