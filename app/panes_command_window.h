#pragma once

#include "command_line.h"
#include "panes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

class CommandWindowShell;

// The input line: every key goes to the command line's model, and the
// widget shows the model's line and caret.
class CommandInputLine : public QLineEdit {
    Q_OBJECT
public:
    CommandInputLine(CommandWindowShell& shell, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    CommandWindowShell& shell_;
};

// The history: read only; Enter and Esc act on the input line, other typing
// goes into the input line.
class CommandHistoryView : public QPlainTextEdit {
    Q_OBJECT
public:
    CommandHistoryView(CommandWindowShell& shell, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CommandWindowShell& shell_;
};

// The client of the "Command Window" pane: the history above the input
// line, both over the command line's model.
class CommandWindowShell : public PaneShell, private CommandLineHost {
    Q_OBJECT
public:
    explicit CommandWindowShell(QWidget* parent = nullptr);
    ~CommandWindowShell() override;

    CCustomEdit2& model() { return model_; }
    // Appends a line to the history when command echo is on (renderer
    // messages).
    void appendHistory(const QString& text);
    // The history as shown: lines separated by "\n".
    QString historyText() const;
    QPlainTextEdit* history() const { return history_; }
    QLineEdit* inputLine() const { return input_; }

    // Shows the model's history and line again.
    void refresh();

signals:
    // A drawing-aid flag changed on the command line (F3, F7, F11, F12).
    void drawingAidsToggled();

private:
    void focusInputLine() override;
    void openHelp() override;
    bool clipboardText(std::wstring& text) override;
    void drawingAidsChanged() override;
    void linesChanged() override;

    CCustomEdit2 model_;
    CommandHistoryView* history_;
    CommandInputLine* input_;
    std::size_t shownHistory_ = 0; // characters of the model's history shown
    bool refreshing_ = false;
};
