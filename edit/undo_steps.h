#pragma once

class CMyView;

// UNDO and REDO on the view's space: the drawing's undo ring swaps the live
// entities with the snapshots of its step, then a layout view's viewport
// lists are brought in line with the viewports that came back or went
// away. False, with nothing changed, when there is no step to undo or redo.
bool undoLastStep(CMyView& view);
bool redoNextStep(CMyView& view);
