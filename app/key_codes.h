#pragma once

class QKeyEvent;

// The key code (view_keys.h) of a Qt key event and the character it types:
// letters and digits by their upper-case code, the editing, arrow and
// function keys the view and the command line handle, 0 for any other key.
int keyCodeOf(const QKeyEvent& event);
wchar_t typedCharOf(const QKeyEvent& event);
