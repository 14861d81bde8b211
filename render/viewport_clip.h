#pragma once

#include "view_transform.h"

class mmViewport;

// GL. Limits what is drawn next to the inside of a viewport's frame by the
// stencil buffer, within the scissor box in force, when the frame is not the
// rectangle of its extents (a viewport clipped to a boundary). The frame is
// drawn through the paper transform. False, with nothing changed, for a
// rectangular frame or a target without stencil.
bool beginBoundaryClip(const mmViewport& viewport, const ViewTransform& paper);
// GL. Lifts the limit again.
void endBoundaryClip();
