#pragma once

#include "point.h"
#include "view_context.h"

// Pick and crossing tests that the outline classes share. Points are taken
// as presented (x + refX - offX, y + refY - offY); an outline is picked
// within 5 window pixels.
constexpr float PickPixels = 5.0f;

// Pixel distance from a cursor pixel to the segment a-b, whose ends go to
// whole window pixels first: in the plane z = 0, or with their z.
float segmentPixelDistance(const mmPoint& a, const mmPoint& b, int cursorX, int cursorY,
                           const ViewTransform& transform, bool withZ = false);

// The path through the stored vertices passes within 5 pixels of the cursor;
// closed adds the edge from the last vertex back to the first.
bool outlineNearCursor(const mmPointList& vertices, bool closed, int cursorX, int cursorY, const ViewContext& view);

// An edge of that path meets the rectangle.
bool outlineCrossesRect(const mmPointList& vertices, bool closed, const DrawingRect& rect, const ViewContext& view);

// The circle about a presented centre passes within 5 pixels of the cursor;
// the radius goes to the screen along x, in whole pixels.
bool circleNearCursor(const mmPoint& centre, double radius, int cursorX, int cursorY,
                      const ViewTransform& transform);
