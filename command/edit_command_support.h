#pragma once

#include "point.h"

#include <string>

class CMyView;
class mmObject;
struct CommandContext;

// What the geometry-edit commands share: the first selected object, the
// command end, the polyline test and points typed at a point step.

// The entity of the selected object with the lowest id in the space worked
// on; null when nothing is selected or the entity is missing.
mmObject* firstSelectedEntity(CMyView& view);

// A picked object on a locked layer is not changed: the step says so, the
// pick is dropped and the step asks again. True when it was refused.
bool refuseLockedPick(CommandContext& ctx, const mmObject& entity);

// Ends the running command: the input is emptied, the command ends and the
// view is regenerated.
void endEditCommand(CommandContext& ctx, std::wstring& text);
// The same for a step that leaves the input as it is.
void endCommandAndRegen(CMyView& view);

// Whether the entity is there and a 2D or 3D polyline.
bool isPolyline(const mmObject* entity);

// A typed point, with the z typed (0 when none); it becomes the last point,
// the base of "@" next. A text that is no point is refused with a message.
bool typedPoint(CommandContext& ctx, const std::wstring& text, mmPoint& point);

// The point a point step takes: the stored pick when the input was picked,
// else the typed text read in the full form (z 0 when none is typed), which
// becomes lastPoint.
// False for a typed text that is not a point: the step shows why and keeps
// its prompt.
bool stepPoint(CommandContext& ctx, const std::wstring& text, bool picked, const mmPoint& pick, mmPoint& point);
