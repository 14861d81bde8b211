// Keys pressed while the drawing view holds the focus. The view keeps
// Space, Delete, Ctrl+A and the floating command box; every other key goes
// to the command line's input line.
#include "my_view.h"

#include "app_state.h"
#include "drawing_data.h"
#include "view_keys.h"

namespace {

bool isCommandBoxKey(int key)
{
    return key >= keys::Digit0 && key <= keys::Z;
}

} // namespace

namespace {

void forward(CMyView& view, int key, wchar_t ch)
{
    view.viewHasFocus = false;
    view.keyUnhandled = false;
    if (view.commandWindow)
        view.commandWindow->forwardKey(key, ch);
}

void runText(CMyView& view, const std::wstring& text)
{
    if (view.commandWindow)
        view.commandWindow->runLine(text, false);
}

} // namespace

void CMyView::OnKeyDown(int key, wchar_t ch, bool ctrlHeld)
{
    AppState& state = appState();
    keyUnhandled = true;
    // The flag drops only the character of the key that set it; that key is
    // forwarded whole, so a flag left from it must not eat the next key.
    suppressNextChar = false;
    if (key == keys::Ctrl) {
        ctrlDown = true;
        return;
    }
    if (key == keys::Shift) {
        shiftDown = true;
        lastModifierKey = keys::Shift;
        return;
    }
    if (key == keys::Backspace || key == keys::Tab || key == keys::Esc)
        keyUnhandled = false;

    const bool lineTyped = commandWindow && commandWindow->typingLine();
    // A value a module asks for is no command word: it is not completed.
    if (commandId == 0 && !moduleInputPending && state.dynInputOn && !commandBoxShown && isCommandBoxKey(key) && !ctrlDown &&
        !lineTyped) {
        commandBox.rect = {cursorPixel.x + 20, cursorPixel.y + 20, cursorPixel.x + 20 + 70, cursorPixel.y + 20 + 72};
        commandBoxShown = true;
        commandBox.dropped = true;
        viewHasFocus = false;
        commandBox.onSetFocus();
        if (ch)
            commandBox.typeChar(ch);
        keyUnhandled = false;
        repaint();
        return;
    }

    if ((commandId == 0 && extensionCommandId == 0) || inputMode == 2) {
        switch (key) {
        case keys::Backspace:
        case keys::Enter:
            suppressNextChar = true;
            forward(*this, key, ch);
            break;
        case keys::Esc:
        case keys::F1:
        case keys::F3:
        case keys::F7:
        case keys::F11:
        case keys::F12:
            forward(*this, key, ch);
            break;
        case keys::Space:
            keyUnhandled = false;
            if (!state.recentCommands.empty())
                runText(*this, state.recentCommands.back());
            break;
        case keys::Delete:
            keyUnhandled = false;
            if (getSelectedCount() > 0)
                runText(*this, L"ERASE");
            break;
        case keys::A:
            if (ctrlHeld) {
                selectAll();
                keyUnhandled = false;
            }
            break;
        default:
            lastModifierKey = 0;
            forward(*this, key, ch);
            break;
        }
        return;
    }

    if (key == keys::A && ctrlHeld) {
        selectAll();
        keyUnhandled = false;
    }
    switch (commandId) {
    case 6221: // ZOOM
    case 6231: // PAN
    case 9001: // 3DORBIT
        if (key == keys::Enter || key == keys::Esc)
            suppressNextChar = true;
        forward(*this, key, ch);
        break;
    default:
        if (takesDynamicInput(commandId))
            routeDynamicInputKey(key, ch);
        else
            forward(*this, key, ch);
        break;
    }
    repaint();
}

void CMyView::OnKeyUp(int)
{
    ctrlDown = false;
    shiftDown = false;
    lastModifierKey = 0;
}

void CMyView::OnChar(wchar_t ch)
{
    if (!keyUnhandled)
        return;
    if (commandWindow)
        commandWindow->appendChar(ch, suppressNextChar);
    suppressNextChar = false;
    viewHasFocus = false;
}

void CMyView::onCommandBoxChoice()
{
    keyUnhandled = false;
    // Closed before its word runs: the command it starts finds no box to
    // close, and the box's widget hides when this key is done.
    commandBox.onKillFocus();
    commandBoxShown = false;
    if (commandWindow) {
        commandWindow->runLine(commandBox.text, false);
        commandWindow->caretToPromptEnd();
    }
    if (window)
        window->takeFocus();
    viewHasFocus = true;
    repaint();
}
