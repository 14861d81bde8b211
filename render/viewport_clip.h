#pragma once

#include "view_context.h"

class mmObject;

// Paints the background over whatever the model drawing of a viewport left
// inside its frame but outside its clip boundary: the boundary's outline
// (curves at the sheet's resolution) goes into the stencil by the even-odd
// rule, then the frame is filled in grey where the stencil stayed clear.
// Needs the sheet's transform loaded and the scissor box on the frame; the
// stencil ends cleared there and its test off.
void maskOutsideClipBoundary(mmObject& boundary, const ViewContext& sheet, const DrawingRect& frame, float grey);
