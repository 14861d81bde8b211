#pragma once

#include "command_states.h"

// The widgets that show a view's two dynamic-input boxes. The view keeps
// the boxes' records (CDynEdit) and tells the widgets when the keyboard is
// to go to a box; the application implements it, the default shows
// nothing.
class DynamicInputDisplay {
public:
    virtual ~DynamicInputDisplay() = default;
    // The box with the control id takes the keyboard.
    virtual void focusBox(int controlId);
    // The records changed: the widgets follow them.
    virtual void boxesChanged();
};

// The display a view starts with.
DynamicInputDisplay& silentDynamicInputDisplay();

// The commands whose points the boxes take.
inline bool takesDynamicInput(int commandId)
{
    return commandId == command_state::Line || commandId == command_state::Pline ||
           commandId == command_state::Poly3D;
}
