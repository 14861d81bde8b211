#pragma once

#include "point.h"

class GlyphTable;
class mmDimension;

// What a dimension is rebuilt with while it is reshaped: the glyphs and
// grey level of the view, and the view's coordinate offset (zero in a
// layout's paper space).
struct DimensionFrame {
    const GlyphTable* glyphs = nullptr;
    float greyLevel = 0.0f;
    double offsetX = 0.0;
    double offsetY = 0.0;
};

// Keeps a dimension consistent while the definition point of one grip is
// dragged: the point of the grip moves to P = point + offset (point in view
// coordinates), the points that depend on it follow, and the dimension is
// built again. Grip numbers follow the dimension's vertices, which mirror
// its definition points in the order its kind keeps them.
//
// linearHorizontal carries the orientation of a linear dimension (1: the
// dimension line is horizontal and measures x, 0: vertical, measuring y)
// from one move to the next, which gives the switch between them its
// hysteresis; other kinds leave it alone.
//
// A dependent point whose direction is undefined (a zero-length difference,
// such as a radius point dropped on the centre or two coinciding origins)
// stays where it was, and a point that is not finite changes nothing, so no
// definition point ever becomes a non-number. A text kept where a file put
// it is placed by the kind's rule from then on. The caller draws the result.
void updateDimensionGeometry(mmDimension& dimension, int grip, const mmPoint& point, const DimensionFrame& frame,
                             int& linearHorizontal);

// The dimension arc of an angular dimension placed through P = point +
// offset: the arc-line point (the location on the arc of the two-line kind,
// the arc point of the three-point kind) and the text go to P, the
// dimension is built, the arc-line point moves to three eighths along the
// arc and the text to the arc's middle, lifted off the arc by half the text
// height plus the gap unless the text was placed by the user; then the
// dimension is built again. Other kinds are left alone.
void placeDimensionArc(mmDimension& dimension, const mmPoint& point, const DimensionFrame& frame);

// An angular dimension whose text nobody placed: the text goes to the middle
// of the arc, lifted off it by half the text height plus the gap, and the
// dimension is built again. Other kinds are left alone.
void placeAngularTextOnArc(mmDimension& dimension, const DimensionFrame& frame);

// A radial or angular dimension whose text nobody placed: an angular text as
// placeAngularTextOnArc places it, a radial one beyond the curve, a tenth
// of the line's length past its end, as the build places a text off the
// line; then the dimension is built again. Other kinds are left alone.
void placeUnplacedText(mmDimension& dimension, const DimensionFrame& frame);
