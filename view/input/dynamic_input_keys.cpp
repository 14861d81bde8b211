// The keys of dynamic input: the filter that sees every key press of the
// view and of its two boxes first, the routing of LINE, PLINE and 3DPOLY's
// keys to the boxes, and the boxes' own editing.
#include "my_view.h"

#include "app_state.h"
#include "view_keys.h"

namespace {

// The characters a distance or an angle is typed with.
bool isValueChar(wchar_t ch)
{
    return (ch >= L'0' && ch <= L'9') || ch == L'-' || ch == L'.';
}

// The box takes the keys: framed, white, edited; the other one rests.
void activateBox(CDynEdit& active, CDynEdit& other)
{
    active.framed = true;
    active.backgroundColour = BoxWhite;
    active.textColour = BoxBlack;
    active.active = true;
    active.edited = true;
    other.setActive(false);
}

// Printable: what a key types as text, whatever the layout.
bool isTypedChar(wchar_t ch)
{
    return ch >= 0x20 && ch != 0x7f;
}

} // namespace

void CMyView::dispatchKey(int key, wchar_t ch, bool ctrlHeld, int boxId)
{
    // A box keeps the keyboard only while it takes command input; past
    // that its keys are the view's.
    const bool boxesTake = boxesTakeTyping();
    CDynEdit* box = !boxesTake ? nullptr : boxId == DistanceBoxId ? &distanceBox : boxId == AngleBoxId ? &angleBox : nullptr;
    // Typed characters are routed by what they type, not by their key:
    // layouts put "-", "<" or "@" on different keys, some behind Shift.
    if (!ctrlHeld && isTypedChar(ch) && boxesTake) {
        typeIntoBoxes(ch, box);
        return;
    }
    if (preTranslateKeyDown(key))
        return;
    if (!box) {
        OnKeyDown(key, ch, ctrlHeld);
    } else if (key == keys::Delete) {
        box->deleteKey();
    } else if (key == keys::Backspace) {
        box->typeChar(8);
        dynamicDisplay->boxesChanged();
    }
    if (!box && ch != 0 && keyUnhandled)
        OnChar(ch);
}

bool CMyView::boxesTakeTyping() const
{
    const AppState& state = appState();
    return state.dynInputOn && takesDynamicInput(commandId) && inputMode != 2 &&
           (commandStep == 1 || commandStep == 2) && state.tempPointIndex >= 1 && distanceBox.framed &&
           angleBox.framed;
}

void CMyView::typeIntoBoxes(wchar_t ch, const CDynEdit* focusedBox)
{
    if (ch == L' ') {
        // Space enters the values as Enter does, as on the command line.
        if (!preTranslateKeyDown(keys::Enter))
            routeDynamicInputKey(keys::Enter, 0);
        return;
    }
    keyUnhandled = false;
    if (!isValueChar(ch)) {
        handValuesToCommandLine(ch);
        return;
    }
    CDynEdit& active = distanceBoxActive ? distanceBox : angleBox;
    CDynEdit& other = distanceBoxActive ? angleBox : distanceBox;
    // Keys typed faster than the box takes the keyboard still come from the
    // view: only the first replaces what the box showed.
    if (focusedBox == &active || active.typed) {
        active.typeChar(ch);
    } else {
        // The first character replaces what the box showed.
        active.text.assign(1, ch);
        active.textSelected = false;
        dynamicDisplay->focusBox(active.controlId);
    }
    active.typed = true;
    activateBox(active, other);
    dynamicDisplay->boxesChanged();
    repaint();
}

void CMyView::handValuesToCommandLine(wchar_t ch)
{
    // What the boxes hold goes first, so the line reads as typed: "5" in
    // the distance box and "<" give "5<".
    std::wstring text;
    if (distanceBox.edited)
        text = distanceBox.text;
    else if (angleBox.edited)
        text = distanceBox.text + L"," + angleBox.text;
    text += ch;
    viewHasFocus = false;
    keyUnhandled = false;
    if (commandWindow) {
        for (wchar_t c : text)
            commandWindow->appendChar(c, false);
    }
    suppressNextChar = false;
    shortDynamicReset();
}

bool CMyView::dynamicInputFilterApplies() const
{
    const AppState& state = appState();
    return state.dynInputOn && commandId != 0 && state.tempPointIndex >= 1 && !ctrlDown && !shiftDown &&
           distanceBox.framed && angleBox.framed;
}

void CMyView::endFigureFromBoxes()
{
    viewHasFocus = false;
    keyUnhandled = false;
    if (commandWindow)
        commandWindow->runLine(std::wstring(), false);
    shortDynamicReset();
    window->takeFocus();
}

void CMyView::unlockBox(CDynEdit& box)
{
    box.typed = false;
    box.locked = false;
    box.edited = false;
    box.textSelected = true;
    box.fitWidth();
    window->takeFocus();
    dynamicDisplay->boxesChanged();
}

bool CMyView::preTranslateKeyDown(int key)
{
    if (!dynamicInputFilterApplies())
        return false;
    CDynEdit& active = distanceBoxActive ? distanceBox : angleBox;
    CDynEdit& other = distanceBoxActive ? angleBox : distanceBox;

    if ((key == keys::Enter || key == keys::Esc) && takesDynamicInput(commandId)) {
        const bool anyLocked = distanceBox.locked || angleBox.locked;
        const bool anyEdited = distanceBox.edited || angleBox.edited;
        if (!anyLocked && !anyEdited)
            endFigureFromBoxes();
        else if (key == keys::Enter)
            commitDynamicInput();
        else if (distanceBox.edited && distanceBox.locked)
            unlockBox(distanceBox);
        else if (distanceBox.edited)
            endFigureFromBoxes();
        else if (angleBox.edited && angleBox.locked)
            unlockBox(angleBox);
        else
            endFigureFromBoxes();
        return true;
    }
    if (key == keys::Delete) {
        dynamicDisplay->focusBox(active.controlId);
        active.typed = true;
        active.setActive(true);
        other.setActive(false);
        dynamicDisplay->boxesChanged();
        return false;
    }
    if (key == keys::Tab) {
        distanceBoxActive = !distanceBoxActive;
        CDynEdit& now = distanceBoxActive ? distanceBox : angleBox;
        CDynEdit& left = distanceBoxActive ? angleBox : distanceBox;
        dynamicDisplay->focusBox(now.controlId);
        now.setActiveSelectAll(true);
        left.setActiveSelectAll(false);
        if (left.typed) {
            left.locked = true;
            left.signPending = true;
            left.negativeAngle = false;
            left.fitWidth();
        }
        distanceBox.typed = false;
        angleBox.typed = false;
        window->takeFocus();
        dynamicDisplay->boxesChanged();
        return true;
    }
    return false;
}

void CMyView::preTranslateLeftButtonDown()
{
    if (!distanceBox.framed)
        return;
    shortDynamicReset();
    angleBox.active = false;
    window->takeFocus();
}

void CMyView::routeDynamicInputKey(int key, wchar_t ch)
{
    const AppState& state = appState();
    if (shiftDown || (key >= keys::A && key <= keys::Z)) {
        keyUnhandled = true;
        return;
    }
    auto forward = [&](int code, wchar_t typed) {
        viewHasFocus = false;
        keyUnhandled = false;
        if (commandWindow)
            commandWindow->forwardKey(code, typed);
    };
    if (commandStep == 0) {
        forward(key, ch);
        return;
    }
    if (commandStep != 1 && commandStep != 2)
        return;
    if (!state.dynInputOn || state.tempPointIndex < 1) {
        forward(key, ch);
        return;
    }

    CDynEdit& active = distanceBoxActive ? distanceBox : angleBox;
    CDynEdit& other = distanceBoxActive ? angleBox : distanceBox;
    auto activate = [&] { activateBox(active, other); };
    switch (key) {
    case keys::Backspace:
    case keys::Delete:
        dynamicDisplay->focusBox(active.controlId);
        if (key == keys::Delete)
            active.deleteKey();
        active.textSelected = false;
        activate();
        keyUnhandled = false;
        break;
    case keys::Tab: {
        distanceBoxActive = !distanceBoxActive;
        CDynEdit& now = distanceBoxActive ? distanceBox : angleBox;
        CDynEdit& left = distanceBoxActive ? angleBox : distanceBox;
        now.setActiveSelectAll(true);
        left.setActiveSelectAll(false);
        break;
    }
    case keys::Enter:
        if (distanceBox.locked || angleBox.locked) {
            commitDynamicInput();
            break;
        }
        [[fallthrough]];
    case keys::Esc:
        forward(keys::Esc, 0);
        distanceBoxActive = true;
        distanceBox.active = true;
        for (CDynEdit* box : {&distanceBox, &angleBox}) {
            box->edited = false;
            box->typed = false;
            box->locked = false;
        }
        break;
    case keys::F3:
    case keys::F7:
    case keys::F9:
    case keys::F11:
    case keys::F12:
        forward(key, ch);
        break;
    default:
        // Typed characters never get here (typeIntoBoxes has them).
        keyUnhandled = false;
        break;
    }
    dynamicDisplay->boxesChanged();
}
