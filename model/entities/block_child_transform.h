#pragma once

#include "drawing_data.h"
#include "view_context.h"

// How a block reference takes its children through its scale and through a
// mirror, in the children's local axes (about the local origin). Every class
// ends up where the one transform of the reference puts it, texts included:
// a text inside a reflected block reads backwards, as a file's reader draws
// it.

// The true reflection about the line through the origin and direction:
// texts reflect their glyphs, every other class mirrors.
void reflectBlockChild(mmObject& child, const mmPoint& direction, const ViewContext& local);

// Scales by (sx, sy) about the origin. A negative factor is a reflection
// after the positive scale; unequal factors turn a circle or an arc into an
// elliptical one (the child is replaced) and stretch an ellipse along the
// block's axes; a nested reference scales along these axes too
// (mmBlockRef::scaleAsChild).
void scaleBlockChild(EntityPtr& child, double sx, double sy, const ViewContext& local);
