/*
 * Turns Qt key events into the program's own key codes and typed characters. Letters and digits
 * pass through as they are, a search through a small table covers the named keys, and 0 stands for
 * no match.
 */
#include "key_codes.h"

#include "view_keys.h"

#include <QKeyEvent>

namespace {

struct QtKeyCode {
    int qtKey;
    int code;
};

constexpr QtKeyCode keyTable[] = {
    {Qt::Key_Backspace, keys::Backspace}, {Qt::Key_Tab, keys::Tab},         {Qt::Key_Return, keys::Enter},
    {Qt::Key_Enter, keys::Enter},         {Qt::Key_Shift, keys::Shift},     {Qt::Key_Control, keys::Ctrl},
    {Qt::Key_Escape, keys::Esc},          {Qt::Key_Space, keys::Space},     {Qt::Key_Left, keys::Left},
    {Qt::Key_Up, keys::Up},               {Qt::Key_Right, keys::Right},     {Qt::Key_Down, keys::Down},
    {Qt::Key_Insert, keys::Insert},       {Qt::Key_Delete, keys::Delete},   {Qt::Key_F1, keys::F1},
    {Qt::Key_F3, keys::F3},               {Qt::Key_F7, keys::F7},           {Qt::Key_F9, keys::F9},
    {Qt::Key_F11, keys::F11},             {Qt::Key_F12, keys::F12},
};

} // namespace

int keyCodeOf(const QKeyEvent& event)
{
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key; // Qt's letter and digit keys carry the same numbers
    for (const QtKeyCode& row : keyTable) {
        if (row.qtKey == key)
            return row.code;
    }
    return 0;
}

wchar_t typedCharOf(const QKeyEvent& event)
{
    const QString text = event.text();
    // Empty text, as a modifier key gives, and text of several units, such as a surrogate pair,
    // both return 0, so any other result is one UTF-16 unit.
    if (text.size() != 1)
        return 0;
    return static_cast<wchar_t>(text.at(0).unicode());
}
