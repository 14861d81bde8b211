#pragma once

#include "command_output.h"
#include "view_services.h"

#include <string>

class CMyView;
class DrawingData;
class ViewFrame;

// What the input line asks of the window around it. The command pane
// implements it; the default does nothing.
class CommandLineHost {
public:
    virtual ~CommandLineHost() = default;
    // The input line takes the keyboard focus.
    virtual void focusInputLine();
    // F1: the help file.
    virtual void openHelp();
    // The clipboard's text; false when the clipboard cannot be opened.
    virtual bool clipboardText(std::wstring& text);
    // A drawing-aid flag changed: the status toggles follow the flags.
    virtual void drawingAidsChanged();
    // The history or the input line changed: the widgets follow the model.
    virtual void linesChanged();
};

// The command line's model: the history text, the input line (prompt and
// typed text) with its caret and expression state, the entry operations
// through which every line of input reaches the interpreter, and the keys
// of the input line. Plain C++; the command pane shows it. UI thread only.
class CCustomEdit2 : public CommandLineLink, public CommandOutput {
public:
    // Ends the running built-in command as Esc does: a line or polyline
    // keeps what was drawn, any other command's unfinished entity goes.
    void endBuiltinCommand();
    // A selection given by a program (Lisp) selected nothing: said, and the
    // command that asked for it ends.
    void endForEmptySelection();
    CCustomEdit2();
    ~CCustomEdit2() override;

    // ---- Fields ---------------------------------------------------------------

    std::wstring prompt = L"> ";
    std::wstring pendingMessage; // for the history at the next echo
    std::wstring lastMessage;
    // Set when a command ends refused (nothing selected) or cancelled rather
    // than done; whoever feeds lines clears it first.
    bool commandEndedUnfinished = false;
    // The object of the line being run came from a program as an entity or
    // a set, without the point a click gives.
    bool pickWithoutPoint = false;
    std::wstring echoPrefix;     // in front of the next echo
    std::wstring expressionBuffer;
    int caretColumn = 2;  // where the next typed character goes
    int caretStep = 1;    // +1, or -1 for Backspace
    bool passKey = true;  // the key goes on to the edit's own processing
    bool textMode = false; // Space is an ordinary character (TEXT, PURGE)
    bool expressionMode = false;
    int parenDepth = 0;
    int historyIndex = 0; // 0 the empty line, 1 the newest recent command

    // The input line's text (prompt and typed text) and the history's text.
    std::wstring line = L"> ";
    std::wstring history;

    // Bound with attach: the active view of the bound child frame.
    CMyView* view = nullptr;
    DrawingData* drawing = nullptr;
    ViewFrame* frame = nullptr;
    CommandLineHost* host = nullptr; // not owned; null for none

    // Binds the line to a view (its drawing and frame) and the view to the
    // line. A null view is ignored.
    void attach(CMyView* activeView);

    // The typed text: the line after the prompt.
    std::wstring typedText() const;
    // What the user has typed after the prompt shown now; empty when the
    // line does not show the prompt.
    std::wstring userText() const;

    // ---- Entry operations -----------------------------------------------------

    // Command words of the main frame, the modules and MNULOAD.
    void executeLine(const std::wstring& text);
    // The same for a name that is data (a block name): no prefix is
    // stripped and no module evaluates it.
    void executeLiteralLine(const std::wstring& text);
    // Text from the view (picks, keys, menu, the floating box).
    void runCommandText(const std::wstring& text, bool picked);
    // Text a module sends; kind 5 names a module selection set.
    void sendCommand(const std::wstring& text, int kind);
    // Esc while a command runs.
    void cancelCommand();

    // ---- The interpreter --------------------------------------------------------

    // Routes one line of input: the running command's next input, a system
    // variable, a module or a built-in command name.
    void processInput(std::wstring text, bool picked);
    // Sets a prompt with the caret at its end.
    void setPrompt(const std::wstring& text);

    // ---- Echo and prompt --------------------------------------------------------

    // Every text reaches the history on a line of its own; a pending
    // message asked for goes in first, as it came before the text.
    void echoToHistory(const std::wstring& text, bool withMessage);
    void appendHistoryLine(const std::wstring& text);
    void showPrompt();
    // The prompt with what the user had typed after the former one.
    void showPromptKeeping(const std::wstring& typed);
    void flushMessage();
    // A module's message: one already pending is shown first, so none is lost.
    void addMessage(const std::wstring& text);
    void newLine();
    void showNewPrompt();

    // ---- Keys -------------------------------------------------------------------

    // key is a key code of view_keys.h; ctrlHeld whether Ctrl is down.
    void onKeyDown(int key, bool ctrlHeld = false);
    void onChar(wchar_t ch);
    // Keys and characters typed into the history.
    void historyKeyDown(int key);
    void historyChar(wchar_t ch);

    // ---- CommandLineLink (the view's way in) -------------------------------

    void runLine(const std::wstring& text, bool picked) override;
    void showPrompt(const std::wstring& text) override;
    void setPendingMessage(const std::wstring& text) override;
    void refuseTypedNumber(const std::wstring& typed) override;
    void forwardKey(int key, wchar_t ch) override;
    void appendChar(wchar_t ch, bool suppress) override;
    void caretToPromptEnd() override;
    void viewClosed(const CMyView* closed) override;
    void clearInputModes() override;
    bool typingLine() const override;
    bool moduleClick(bool pending, int commandId) override;

    // ---- CommandOutput ------------------------------------------------------------

    void echoMessage(const std::wstring& text) override;

private:
    void enterLine();
    void escape();
    void spaceKey();
    void recall(int index);
    void toggleAid(bool& flag);
    void focusView();
    void changed();

    bool historyTyping_ = false;
    bool literalLine_ = false;
    bool textLine_ = false; // typed as text (TEXT): parentheses are no expression
};

// Whether the system variable CMDECHO is on.
bool commandEchoOn();
