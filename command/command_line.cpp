// The input line's entry operations, echo helpers and keys.
#include "command_line.h"

#include "app_state.h"
#include "block.h"
#include "block_ref.h"
#include "command_output.h"
#include "drawing_data.h"
#include "drawing_steps.h"
#include "locked_layers.h"
#include "module_host.h"
#include "object.h"
#include "my_view.h"
#include "render_state.h"
#include "settings_store.h"
#include "system_variables.h"
#include "unfinished_entity.h"
#include "view_frame.h"
#include "view_keys.h"

#include <algorithm>

namespace {

// Esc, Enter, Ctrl+letters and Delete: keys, never text of the line.
bool isControlChar(wchar_t ch)
{
    // Every code below the blank counts, so Tab and Backspace are keys here too.
    return ch < 0x20 || ch == 0x7f;
}

// Where a ";" outside a string starts the line's comment; the length when
// there is none.
std::size_t commentStart(std::wstring_view text)
{
    // Quotes are tracked so that a ";" inside a string does not count: for (a ";") ;x the result
    // is 8, not 4.
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'"')
            inString = !inString;
        else if (text[i] == L';' && !inString)
            return i;
    }
    return text.size();
}

// The parentheses an expression's text leaves open: those in strings and
// comments do not count, and a stray ")" closes nothing.
int openParentheses(std::wstring_view text)
{
    // For (a (b ")" the result is 2, since the quoted parenthesis is skipped. For ") (" it is 1,
    // because the depth does not go below zero.
    int depth = 0;
    bool inString = false;
    for (const wchar_t c : text.substr(0, commentStart(text))) {
        if (c == L'"')
            inString = !inString;
        else if (!inString && c == L'(')
            ++depth;
        else if (!inString && c == L')' && depth > 0)
            --depth;
    }
    return depth;
}

} // namespace

void CommandLineHost::focusInputLine() {}
void CommandLineHost::openHelp() {}
bool CommandLineHost::clipboardText(std::wstring&)
{
    // With false, onChar drops a Ctrl+V and leaves the line as it was.
    return false;
}
void CommandLineHost::drawingAidsChanged() {}
void CommandLineHost::linesChanged() {}

bool commandEchoOn()
{
    return GetSysVar(L"CMDECHO").intValue != 0;
}

CCustomEdit2::CCustomEdit2() = default;

CCustomEdit2::~CCustomEdit2()
{
    // The view may have been bound to another line since, so its pointer is cleared only while it
    // still points here.
    if (view && view->commandWindow == this)
        view->commandWindow = nullptr;
}

void CCustomEdit2::attach(CMyView* activeView)
{
    if (!activeView)
        return;
    // The drawing and frame are copied from the view, so a later change of the view's own pointers
    // shows here only after another attach.
    view = activeView;
    drawing = activeView->drawing;
    frame = activeView->frame;
    activeView->commandWindow = this;
}

std::wstring CCustomEdit2::typedText() const
{
    // The prompt is cut off by length alone, without checking that the line starts with it;
    // userText makes that check. A line no longer than the prompt gives an empty text.
    return line.size() > prompt.size() ? line.substr(prompt.size()) : std::wstring();
}

std::wstring CCustomEdit2::userText() const
{
    return line.starts_with(prompt) ? line.substr(prompt.size()) : std::wstring();
}

void CCustomEdit2::changed()
{
    if (host)
        host->linesChanged();
}

void CCustomEdit2::focusView()
{
    // The focus flag is set only when there is a window to take the focus.
    if (view && view->window) {
        view->window->takeFocus();
        view->viewHasFocus = true;
    }
}

// ---- Echo and prompt ----------------------------------------------------------

void CCustomEdit2::appendHistoryLine(const std::wstring& text)
{
    // A text that starts with a line break brings its own. Otherwise a break goes in first unless
    // the history already ends with one: "A" then "B" on an empty history gives "\r\nA\r\nB".
    const bool breaks = !text.empty() && (text[0] == L'\r' || text[0] == L'\n');
    if (!breaks && (history.empty() || history.back() != L'\n'))
        history += L"\r\n";
    history += text;
    changed();
}

void CCustomEdit2::echoToHistory(const std::wstring& text, bool withMessage)
{
    // CMDECHO governs only the pending message; the text itself goes in either way.
    if (withMessage)
        flushMessage();
    appendHistoryLine(text);
}

void CCustomEdit2::showPrompt()
{
    // The whole line is replaced, so typed text is lost; showPromptKeeping is for callers that
    // must save it.
    line = prompt;
    changed();
}

void CCustomEdit2::showPromptKeeping(const std::wstring& typed)
{
    line = prompt + typed;
    caretColumn = static_cast<int>(line.size());
    changed();
}

void CCustomEdit2::flushMessage()
{
    if (pendingMessage.empty())
        return;
    // With CMDECHO off the message skips the history but is still moved to lastMessage and
    // cleared, so it does not turn up after a later line.
    if (commandEchoOn())
        appendHistoryLine(pendingMessage);
    lastMessage = pendingMessage;
    pendingMessage.clear();
    changed();
}

void CCustomEdit2::addMessage(const std::wstring& text)
{
    flushMessage();
    pendingMessage = text;
}

void CCustomEdit2::newLine()
{
    echoPrefix = L"\r\n";
    // The line goes into the history unrun, prompt included. Here the pending message follows the
    // line, whereas enterLine puts it in front.
    echoToHistory(line, false);
    flushMessage();
    showPrompt();
    moduleHost().commandLineIdle();
}

void CCustomEdit2::showNewPrompt()
{
    // An empty line or the bare "> " leaves no trace in the history; any other prompt is recorded
    // even when unanswered.
    if (line != L"> " && !line.empty())
        appendHistoryLine(line);
    flushMessage();
    line = prompt;
    caretColumn = static_cast<int>(prompt.size());
    echoPrefix.clear();
    changed();
}

void CCustomEdit2::setPrompt(const std::wstring& text)
{
    // The visible line does not change until showPrompt copies the prompt into it.
    prompt = text;
    caretColumn = static_cast<int>(prompt.size());
}

// ---- Entry operations ----------------------------------------------------------

void CCustomEdit2::executeLine(const std::wstring& text)
{
    // A line sent while the user types runs beside the typing, which stays.
    const std::wstring typed = userText();
    echoPrefix = L"\r\n";
    echoToHistory(L"> " + text, true);
    // The typed text was saved first because the line run here may set another prompt. With "LI"
    // typed after "> " and a new prompt "Point: ", the line ends up as "Point: LI".
    processInput(text, false);
    flushMessage();
    showPromptKeeping(typed);
}

void CCustomEdit2::executeLiteralLine(const std::wstring& text)
{
    // The flag stands while this one line runs and is dropped as soon as executeLine returns.
    literalLine_ = true;
    executeLine(text);
    literalLine_ = false;
}

void CCustomEdit2::runCommandText(const std::wstring& text, bool picked)
{
    echoPrefix = L"\r\n";
    // The echo joins the text to what the line shows, so "> " and "LINE" give "> LINE". The text
    // #EXT# is still run but is left out of the echo.
    std::wstring shown = line;
    if (text != L"#EXT#")
        shown += text;
    echoToHistory(shown, false);
    processInput(text, picked);
    flushMessage();
    showPrompt();
    echoPrefix.clear();
    moduleHost().commandLineIdle();
}

void CCustomEdit2::sendCommand(const std::wstring& text, int kind)
{
    // Read once, because the text run below may itself change CMDECHO and the steps before and
    // after it must agree.
    const bool echo = commandEchoOn();
    const std::wstring typed = userText();
    if (echo) {
        echoPrefix = L"\r\n";
        // The former prompt is kept for the echo, then reset to the plain one before the run, so a
        // prompt set by the command is the one that remains. Sending "1,2" at "Point: " puts
        // "Point: 1,2" in the history; kinds 4 and 5 show the prompt alone.
        const std::wstring shown = prompt;
        prompt = L"> ";
        caretColumn = 2;
        echoToHistory(kind == 4 || kind == 5 ? shown : shown + text, true);
    }
    if (kind == 5) {
        if (view && drawing) {
            EntitySpace* space = view->activeSpace();
            // Parsed wide and checked before the cast, so 4294967296 finds no set instead of
            // wrapping round to 0.
            const long long index = std::wcstoll(text.c_str(), nullptr, 10);
            const std::vector<int32_t>* ids =
                index >= 0 && index <= INT32_MAX ? moduleHost().selectionSet(static_cast<int>(index)) : nullptr;
            if (space && ids) {
                // A program's set is handed to the command as picks are: what
                // lies on a locked layer stays out.
                const LockedLayers locked(&drawing->layers);
                int leftOut = 0;
                for (int32_t id : *ids) {
                    // An id that finds no entity, or an erased one, is passed over and not counted
                    // as left out.
                    const mmObject* entity = FindEntity(*space, id);
                    if (entity && !entity->erased && locked.holds(*entity))
                        ++leftOut;
                    else if (entity && !entity->erased)
                        space->selection.add(id, true);
                }
                if (leftOut > 0)
                    commandOutput().echoMessage(lockedLeftOutMessage(leftOut));
            }
        }
        // A built-in command waiting for a selection ends here if nothing is selected, whether the
        // set was missing, empty or wholly on locked layers. Entities selected earlier still
        // count, and then the command goes on.
        if (view && view->commandId != 0 && view->commandId < 100000 && !view->moduleInputPending &&
            view->inputMode == 2 && view->getSelectedCount() == 0)
            endForEmptySelection();
        else {
            // The selection itself is the answer, so the line run is empty and marked as picked.
            // The flag has to be set before the run that reads it.
            pickWithoutPoint = true;
            processInput(std::wstring(), true);
        }
    } else {
        // A fed line is entered as Enter enters one: a text prompt takes it
        // whole, and its text mode ends with it.
        textLine_ = textMode;
        // Cleared before the run, so that a text mode set by the command for its next question
        // survives.
        textMode = false;
        processInput(text, false);
        textLine_ = false;
    }
    // With CMDECHO off a pending message stays pending, and the line is not redrawn here.
    if (echo) {
        flushMessage();
        showPromptKeeping(typed);
    }
}

void CCustomEdit2::cancelCommand()
{
    echoPrefix = L"\r\n";
    std::wstring shown = line;
    // More than two characters means the line holds more than the bare "> ", so the mark goes on a
    // line of its own: "> LINE" is followed by "> *Cancel*". A bare prompt becomes "> *Cancel*"
    // itself.
    shown += shown.size() > 2 ? L"\r\n> *Cancel*" : L"*Cancel*";
    echoToHistory(shown, false);
    // Only the line is reset here; escape ends the command itself afterwards through
    // endBuiltinCommand.
    prompt = L"> ";
    caretColumn = 2;
    showPrompt();
    echoPrefix.clear();
    moduleHost().commandLineIdle();
}

// ---- The view's way in ---------------------------------------------------------

void CCustomEdit2::runLine(const std::wstring& text, bool picked)
{
    runCommandText(text, picked);
}

void CCustomEdit2::showPrompt(const std::wstring& text)
{
    // The prompt must be set first, since showPrompt without an argument copies it into the line.
    setPrompt(text);
    showPrompt();
}

void CCustomEdit2::setPendingMessage(const std::wstring& text)
{
    // Replaces a message still pending, where addMessage would show it first.
    pendingMessage = text;
}

void CCustomEdit2::refuseTypedNumber(const std::wstring& typed)
{
    // The refused text is echoed behind the line but does not reach processInput, so the running
    // command keeps its question and the same prompt returns.
    echoToHistory(line + typed, false);
    addMessage(notANumberMessage(typed));
    flushMessage();
    showPrompt();
}

void CCustomEdit2::forwardKey(int key, wchar_t ch)
{
    if (host)
        host->focusInputLine();
    // The key goes before the character because onKeyDown sets passKey and caretStep, which onChar
    // relies on. A ch of zero means the key has no character.
    onKeyDown(key, false);
    if (ch)
        onChar(ch);
}

void CCustomEdit2::appendChar(wchar_t ch, bool suppress)
{
    // A key the view leaves as text (Esc or Enter with Shift held) may
    // carry a control character: never text, or a box in the history.
    if (!suppress && !isControlChar(ch)) {
        line.push_back(ch);
        ++caretColumn;
    }
    // The focus moves even when the character was dropped.
    if (host)
        host->focusInputLine();
    changed();
}

void CCustomEdit2::caretToPromptEnd()
{
    caretColumn = static_cast<int>(prompt.size());
}

void CCustomEdit2::viewClosed(const CMyView* closed)
{
    // The closing of another view is ignored, so a line already bound to a new view keeps it.
    if (closed != view)
        return;
    // All three pointers came from the same view in attach and have to go together.
    view = nullptr;
    drawing = nullptr;
    frame = nullptr;
}

void CCustomEdit2::clearInputModes()
{
    textMode = false;
    expressionMode = false;
}

bool CCustomEdit2::typingLine() const
{
    // An expression counts as typing even when nothing stands after its continuation prompt yet.
    return expressionMode || !userText().empty();
}

void CCustomEdit2::echoMessage(const std::wstring& text)
{
    // With CMDECHO off the text is dropped, not kept as pending.
    if (commandEchoOn())
        appendHistoryLine(text);
}

// ---- Keys ------------------------------------------------------------------------

void CCustomEdit2::onKeyDown(int key, bool ctrlHeld)
{
    // Both are set afresh for each key, so that onChar does not act on what the key before left
    // behind.
    passKey = true;
    caretStep = 1;
    // Ctrl alone returns before the end of this method, so pressing it does not lose the place in
    // the recent commands.
    if (key == keys::Ctrl)
        return;

    // enterLine starts the prompt of a continued expression with "(". Up and Down then do nothing,
    // as a recalled command would replace the part being typed.
    const bool continuation = !prompt.empty() && prompt[0] == L'(';
    switch (key) {
    case keys::Backspace:
        // Backspace must not eat into the prompt: with "> " it is refused at column 2 and allowed
        // from column 3.
        if (caretColumn < static_cast<int>(prompt.size()) + 1)
            passKey = false;
        else
            caretStep = -1;
        break;
    case keys::Enter:
        enterLine();
        break;
    case keys::Esc:
        passKey = false;
        escape();
        break;
    case keys::Space:
        spaceKey();
        break;
    case keys::Up: {
        passKey = false;
        if (continuation)
            break;
        const int n = static_cast<int>(appState().recentCommands.size());
        // The index counts back from the newest command and stops at the oldest: with three
        // commands, Up at 3 changes nothing.
        if (historyIndex + 1 <= n)
            recall(historyIndex + 1);
        break;
    }
    case keys::Down: {
        passKey = false;
        if (continuation)
            break;
        const int i = historyIndex - 1;
        // Down from the newest command returns to the empty line. Down from the empty line gives
        // -1, and nothing happens.
        if (i == 0) {
            line = L"> ";
            historyIndex = 0;
            caretColumn = static_cast<int>(line.size());
            changed();
        } else if (i > 0) {
            recall(i);
        }
        break;
    }
    case keys::A:
        // With Ctrl held the key selects in the drawing, not in the line; without it A is an
        // ordinary character.
        if (ctrlHeld) {
            if (view)
                view->selectAll();
            passKey = false;
        }
        break;
    case keys::F1:
        passKey = false;
        if (host)
            host->openHelp();
        break;
    case keys::F3:
        toggleAid(appState().osnapOn);
        break;
    case keys::F11:
        toggleAid(appState().otrackOn);
        break;
    case keys::F7: {
        // A reference, so the toggle changes the render state itself. Unlike the aids of F3 and
        // F11, this one is also written to the settings here and asks for a regen.
        bool& grid = renderState().gridDisplay;
        grid = !grid;
        if (host)
            host->drawingAidsChanged();
        settings::writeInt("dispGridLines", grid ? 1 : 0);
        focusView();
        if (view) {
            view->requestRegen();
            if (view->window)
                view->window->postMouseMove(view->cursorPixel);
        }
        break;
    }
    case keys::F12: {
        AppState& state = appState();
        state.dynInputOn = !state.dynInputOn;
        if (host)
            host->drawingAidsChanged();
        // Switching off hides both floating boxes at once; switching on leaves showing them to
        // others.
        if (!state.dynInputOn && view) {
            view->distanceBox.shown = false;
            view->angleBox.shown = false;
        }
        settings::writeInt("dynInput", state.dynInputOn ? 1 : 0);
        focusView();
        if (view && view->window)
            view->window->postMouseMove(view->cursorPixel);
        break;
    }
    default:
        break;
    }

    // Any other key starts the recall anew: after two Ups and a letter, the next Up brings the
    // newest command again.
    if (key != keys::Up && key != keys::Down)
        historyIndex = 0;
    else if (continuation)
        historyIndex = 0;
}

void CCustomEdit2::recall(int index)
{
    const std::vector<std::wstring>& recent = appState().recentCommands;
    historyIndex = index;
    // The index must lie between 1 and the number of commands. The newest stands last, so with
    // three commands index 1 reads element 2 and index 3 element 0.
    line = L"> " + recent[recent.size() - static_cast<std::size_t>(index)];
    caretColumn = static_cast<int>(line.size());
    // Recalled text has not passed through onChar, which would have noticed the expression, so
    // mode and depth are set here. Without them Enter would run an expression with open
    // parentheses as if it were complete.
    if (line.size() > 2 && line[2] == L'(') {
        expressionMode = true;
        parenDepth = openParentheses(std::wstring_view(line).substr(2));
    }
    changed();
}

void CCustomEdit2::toggleAid(bool& flag)
{
    // The caller's flag is changed through the reference, before the host is told to read it.
    flag = !flag;
    if (host)
        host->drawingAidsChanged();
    focusView();
    if (view && view->window)
        view->window->postMouseMove(view->cursorPixel);
}

void CCustomEdit2::enterLine()
{
    passKey = false;
    // Nothing is run while parentheses are open; the line is only added to the buffer and a
    // continuation prompt is shown.
    if (expressionMode && parenDepth > 0) {
        // The line break parts tokens as a blank does: "(list 1" then "2)" is
        // (list 1 2). A comment ends with its line.
        const std::wstring typed = typedText();
        expressionBuffer.append(typed, 0, commentStart(typed));
        expressionBuffer += L' ';
        echoPrefix = L"\r\n";
        const std::wstring whole = line;
        // One "(" stands for each parenthesis still open: after "(a (b" the depth is 2 and the
        // prompt "((_> ". onKeyDown and escape know a continued expression by that first
        // character.
        prompt = std::wstring(static_cast<std::size_t>(parenDepth), L'(') + L"_> ";
        caretColumn = static_cast<int>(prompt.size());
        echoToHistory(whole, true);
        showPrompt();
        return;
    }
    std::wstring text = typedText();
    if (expressionMode) {
        // The buffer holds the earlier lines, so "(list 1 " and a last line "2)" run as "(list 1
        // 2)".
        text = expressionBuffer + text;
        // A module's expression runs without a prompt; a value given to the
        // running command keeps its question until the command moves on.
        if (!text.empty() && moduleHost().isCommandPrefix(text[0]) && (!view || view->commandId == 0))
            prompt.clear();
    }
    // The modes are cleared before the run, so those the command sets for its next question stay.
    // textLine_ carries the old text mode for this line alone.
    parenDepth = 0;
    textLine_ = textMode;
    textMode = false;
    expressionMode = false;
    echoPrefix = L"\r\n";
    // The line still holds the prompt as it was shown, so the echo is right even when the prompt
    // has just been cleared.
    echoToHistory(line, true);
    processInput(text, false);
    textLine_ = false;
    flushMessage();
    showPrompt();
    // With dynamic input on, typing goes on in the view, otherwise in the input line.
    if (appState().dynInputOn) {
        focusView();
        if (view && view->window)
            view->window->postMouseMove(view->cursorPixel);
    } else if (host) {
        host->focusInputLine();
    }
    moduleHost().commandLineIdle();
}

void CCustomEdit2::spaceKey()
{
    const std::wstring typed = typedText();
    // An expression ends with Enter only: several may stand on one line.
    if (expressionMode || textMode)
        return; // an ordinary character
    // The Space is used up as Enter, so onChar must not insert a blank as well.
    passKey = false;
    // Cleared before the line runs, so that a command started by this Space
    // keeps the text mode it sets for its first answer.
    textMode = false;
    // On an empty line with no built-in command running, Space repeats the newest command. While a
    // command runs, the empty text goes to it as its answer.
    if (typed.empty() && view && view->commandId == 0) {
        const std::vector<std::wstring>& recent = appState().recentCommands;
        if (!recent.empty())
            runCommandText(recent.back(), false);
    } else {
        parenDepth = 0;
        echoPrefix = L"\r\n";
        echoToHistory(line, true);
        processInput(typed, false);
        flushMessage();
        showPrompt();
        if (host)
            host->focusInputLine();
    }
    expressionMode = false;
    moduleHost().commandLineIdle();
}

void CCustomEdit2::escape()
{
    // Without a view there is no command state to cancel, and Esc leaves the line untouched.
    if (!view)
        return;
    CMyView& v = *view;
    // A module's program running on its own thread stops, unless Esc
    // answers its question.
    if (!v.moduleInputPending)
        moduleHost().cancelExtensionWork();
    const int id = v.commandId;
    // For these commands Esc finishes the figure and keeps it, so no *Cancel* is echoed and the
    // command does not count as unfinished.
    if (id == 4541 || id == 4531 || id == 4551 || id == 5171) {
        endBuiltinCommand();
        return;
    }
    // An expression continued over lines is dropped unfinished.
    const bool continuing = expressionMode && !prompt.empty() && prompt[0] == L'(';
    // Read before the fields below are cleared, because the answer is needed again after them.
    if (continuing) {
        expressionBuffer.clear();
        expressionMode = false;
        parenDepth = 0;
    }
    // With neither a built-in nor a module command running, *Cancel* appears only for a dropped
    // expression, and the selection is cleared too.
    if (id == 0 && v.extensionCommandId == 0) {
        if (continuing)
            cancelCommand();
        // What was typed or recalled goes with the Esc.
        line = prompt;
        caretColumn = static_cast<int>(prompt.size());
        changed();
        v.clearSelectionAndInput(true);
        v.selectionWindowOpen = false;
        if (v.host)
            v.host->requestRepaint();
    } else {
        cancelCommand();
        // Set for whoever feeds lines, so that a cancelled command can be told from one that was
        // done.
        commandEndedUnfinished = true;
        if (v.moduleInputPending) {
            // The module's question ends unanswered, so the next line is a
            // line of its own.
            v.moduleInputPending = false;
            moduleHost().cancelExtensionInput(v, v.extensionCommandId);
        }
        // Comes after cancelCommand, so the cancelled line is in the history before the command is
        // taken down.
        endBuiltinCommand();
    }
    moduleHost().commandLineIdle();
    focusView();
    if (v.window)
        v.window->postMouseMove(v.cursorPixel);
}

void CCustomEdit2::endForEmptySelection()
{
    // The message is only made pending here; the caller's next flush shows it.
    addMessage(L"Nothing selected.");
    commandEndedUnfinished = true;
    endBuiltinCommand();
    // Reset last, because endBuiltinCommand may run a line that sets a prompt of its own.
    prompt = L"> ";
    caretColumn = 2;
}

void CCustomEdit2::endBuiltinCommand()
{
    if (!view)
        return;
    CMyView& v = *view;
    const int id = v.commandId;
    // An empty picked line lets the command finish itself, so none of the clean-up below may touch
    // what was drawn.
    if (id == 4541 || id == 4531 || id == 4551 || id == 5171) {
        // Ends the figure as drawn so far.
        runCommandText(std::wstring(), true);
        return;
    }
    AppState& state = appState();
    if (id == 5131) {
        // The reference was never in the drawing.
        if (state.tempEntity == v.insertPreview.get())
            state.tempEntity = nullptr;
        // The temporary pointer was cleared first; otherwise the test further down would reach
        // through it to the released preview.
        v.insertPreview.reset();
    }
    if (id == 5121 && state.tempBlock && v.activeSpace()) {
        // The block that was never named goes.
        removeBlock(*v.activeSpace(), state.tempBlock->blockId);
        state.tempBlock = nullptr;
    }
    // An entity still without vertices, or one a drawing command had
    // not finished, never stays in the drawing.
    if (state.tempEntity && (v.commandStep < v.keepTempFromStep || state.tempEntity->vertices.count == 0 ||
                             state.tempEntity == unfinishedEntity(v)))
        state.tempEntity->erased = true;
    // Comes after the tests above, which read the view's command step. With keepTempFromStep at 2,
    // an entity at step 1 is marked erased; at step 2 it stays if it has vertices and is not the
    // unfinished one.
    v.endCommand();
    v.requestRegen();
}

void CCustomEdit2::onChar(wchar_t ch)
{
    // Handled before the passKey test, so pasting does not depend on the key before. When the
    // clipboard fails, the line and caret stay as they were.
    if (ch == 22) { // Ctrl+V
        std::wstring pasted;
        if (!host || !host->clipboardText(pasted))
            return;
        caretColumn += static_cast<int>(pasted.size());
        line += pasted;
        changed();
        return;
    }
    // onKeyDown clears the flag for keys it has dealt with, such as Enter or Esc, so their
    // characters stop here.
    if (!passKey)
        return;
    // Other control characters (Ctrl+C, Tab ...) are the edit's own
    // commands, never text.
    if (ch < 0x20 && ch != 8)
        return;
    // The caret column can lie beyond the text, and insert or erase there would throw: column 9 in
    // a line of 4 characters becomes 4.
    const int at = std::clamp(caretColumn, 0, static_cast<int>(line.size()));
    caretColumn += caretStep;

    if (parenDepth == 0 && moduleHost().isCommandPrefix(ch)) {
        // The buffer is emptied only when an expression begins; in one already under way it holds
        // the earlier lines.
        if (!expressionMode)
            expressionBuffer.clear();
        expressionMode = true;
    }

    if (ch == 8) {
        // Removes the character before the caret: at 4, index 3 goes.
        if (at > 0)
            line.erase(static_cast<std::size_t>(at - 1), 1);
    } else {
        line.insert(static_cast<std::size_t>(at), 1, ch);
    }
    // Counted anew over the buffer and the typed text, since a quote or parenthesis put in or
    // removed midway can change the meaning of everything after it.
    if (expressionMode)
        parenDepth = openParentheses(expressionBuffer + typedText());
    // Outside an expression one key press lets one character in; the next needs onKeyDown to set
    // the flag again.
    if (!expressionMode)
        passKey = false;
    changed();
}

void CCustomEdit2::historyKeyDown(int key)
{
    // Tells historyChar whether the character that follows belongs to the input line; Backspace
    // and Space turn it off.
    historyTyping_ = true;
    if (key == keys::Backspace) {
        historyTyping_ = false;
        return;
    }
    if (key == keys::Space) {
        historyTyping_ = false;
        const std::vector<std::wstring>& recent = appState().recentCommands;
        // Space in the history repeats the newest command, with no check whether one is already
        // running.
        if (!recent.empty())
            runCommandText(recent.back(), false);
    }
}

void CCustomEdit2::historyChar(wchar_t ch)
{
    if (isControlChar(ch) || !historyTyping_)
        return;
    // Text typed into the history goes to the end of the input line, and the focus moves there so
    // that further typing lands in the same place.
    line.push_back(ch);
    ++caretColumn;
    if (host)
        host->focusInputLine();
    changed();
}
