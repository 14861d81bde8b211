/*
 * Measures outlines and circles against the cursor or a rectangle. The cursor tests take ends to
 * whole window pixels first and compare pixel distances with PickPixels, so the reach on screen is
 * the same at every zoom. The rectangle test stays in view coordinates. Both outline walks share
 * one edge scheme and stop at the first edge that meets the test.
 */
#include "outline_pick.h"

#include "distance.h"
#include "object.h"
#include "screen_conversion.h"

#include <cstdlib>

float segmentPixelDistance(const mmPoint& a, const mmPoint& b, int cursorX, int cursorY,
                           const ViewTransform& transform, bool withZ)
{
    int ax = 0;
    int ay = 0;
    int bx = 0;
    int by = 0;
    if (withZ) {
        worldToScreen3D(a.x, a.y, a.z, ax, ay, transform);
        worldToScreen3D(b.x, b.y, b.z, bx, by, transform);
    } else {
        worldToScreen(a.x, a.y, ax, ay, transform);
        worldToScreen(b.x, b.y, bx, by, transform);
    }
    return distancePointToSegment(Vector3D(cursorX, cursorY, 0.0), Vector3D(ax, ay, 0.0), Vector3D(bx, by, 0.0));
}

bool outlineNearCursor(const mmPointList& vertices, bool closed, int cursorX, int cursorY, const ViewContext& view)
{
    const int n = vertices.count;
    // An empty list gives 0 edges when closed and -1 when open, so the loop does not run and % n
    // never divides by zero. Four vertices give 4 edges closed, the last from 3 to 0, and 3 open.
    const int edges = closed ? n : n - 1;
    for (int i = 0; i < edges; ++i) {
        const mmPoint a = mmObject::presentedPoint(vertices[i], view);
        const mmPoint b = mmObject::presentedPoint(vertices[(i + 1) % n], view);
        if (segmentPixelDistance(a, b, cursorX, cursorY, view.transform) < PickPixels)
            return true;
    }
    return false;
}

bool outlineCrossesRect(const mmPointList& vertices, bool closed, const DrawingRect& rect, const ViewContext& view)
{
    const auto r = asArray(rect);
    const int n = vertices.count;
    const int edges = closed ? n : n - 1;
    for (int i = 0; i < edges; ++i) {
        const mmPoint a = mmObject::presentedPoint(vertices[i], view);
        const mmPoint b = mmObject::presentedPoint(vertices[(i + 1) % n], view);
        if (segmentIntersectsRect(a, b, r.data()))
            return true;
    }
    return false;
}

bool circleNearCursor(const mmPoint& centre, double radius, int cursorX, int cursorY,
                      const ViewTransform& transform)
{
    int cx = 0;
    int cy = 0;
    int ex = 0;
    int ey = 0;
    worldToScreen(centre.x, centre.y, cx, cy, transform);
    worldToScreen(centre.x + radius, centre.y, ex, ey, transform);
    // The absolute value keeps the radius positive when the rim pixel falls left of the centre
    // pixel.
    const float pixelRadius = static_cast<float>(std::abs(ex - cx));
    return distancePointToCircle(Vector3D(cursorX, cursorY, 0.0), Vector3D(cx, cy, 0.0), pixelRadius) < PickPixels;
}
