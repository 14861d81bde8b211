#pragma once

#include "undo_ring.h"

#include <cstdint>
#include <vector>

class CMyView;

// UNDO and REDO on the view's space: the selection is emptied (grips and
// all), the drawing's undo ring swaps the live entities with the snapshots
// of its step, then a layout view's viewport lists are brought in line with
// the viewports that came back or went away. False, with nothing else
// changed, when there is no step to undo or redo.
bool undoLastStep(CMyView& view);
bool redoNextStep(CMyView& view);

// One undo step for the entities a command added (ids of the view's space):
// undoing it erases them again. A started step (what else the command
// changed) takes them in. Nothing is stored when the step stays empty.
void pushCreationStep(CMyView& view, const std::vector<int32_t>& createdIds, UndoRecord started = nullptr);

// pushCreationStep for every entity the view's space took an id for since
// its next id was firstNewId.
void pushCreationStepSince(CMyView& view, int32_t firstNewId);
// The next id of the view's space (0 without one), to pass to
// pushCreationStepSince after adding.
int32_t nextIdOfSpace(CMyView& view);

