#pragma once

// Where a dimension's text is drawn, for the tests of where it stands.

#include "dimension.h"

#include <cmath>

struct TextPoint {
    double x = 0.0;
    double y = 0.0;
};

// The middle of the dimension's text as it is drawn: its first point, half
// its length along and half its height up.
inline TextPoint drawnTextMiddle(const mmDimension& dimension)
{
    const mmText& text = dimension.dimText;
    const double radians = text.rotation * 3.141592653589793 / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double along = text.textLength / 2.0;
    const double up = dimension.textHeight / 2.0;
    return {text.vertices[0].x + c * along - s * up, text.vertices[0].y + s * along + c * up};
}

inline double apart(TextPoint a, TextPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
