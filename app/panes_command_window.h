#pragma once

#include "panes.h"

#include <QString>

class QPlainTextEdit;

// The client of the "Command Window" pane: for now the command history
// alone; the input line comes with the command line.
class CommandWindowShell : public PaneShell {
    Q_OBJECT
public:
    explicit CommandWindowShell(QWidget* parent = nullptr);

    // Appends a line to the history and scrolls to its end.
    void appendHistory(const QString& text);
    QString historyText() const;
    QPlainTextEdit* history() const { return history_; }

private:
    QPlainTextEdit* history_;
};
