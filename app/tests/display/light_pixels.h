#pragma once
// Light pixels of a grabbed view: white or near-white drawn over the dark
// background (XOR figures, the cached overlay, the default colour).
#include "first_view.h"
#include "mouse_on_screen.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>

inline bool isLight(QRgb p)
{
    return qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) > 180;
}

// A light pixel at p or one of its eight neighbours.
inline bool lightNear(const QImage& image, QPoint p)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(p.x() + dx, p.y() + dy) && isLight(image.pixel(p.x() + dx, p.y() + dy)))
                return true;
    return false;
}

// Bright pixels in a box of the given half size around the point.
inline int brightAround(const QImage& picture, QPoint at, int half)
{
    int count = 0;
    for (int y = at.y() - half; y <= at.y() + half; ++y)
        for (int x = at.x() - half; x <= at.x() + half; ++x)
            if (picture.rect().contains(x, y)) {
                const QRgb p = picture.pixel(x, y);
                if (qRed(p) + qGreen(p) + qBlue(p) > 3 * 150)
                    ++count;
            }
    return count;
}

// The leftmost and rightmost light columns of a rectangle; right is -1 when
// it has none.
struct LightSpan {
    int left = 1 << 30;
    int right = -1;
};

// A grabbed view read in widget pixels: the picture holds ratio times as
// many device pixels.
struct ViewPicture {
    QImage shot;
    qreal ratio = 1.0;

    bool lit(int x, int y) const
    {
        const int px = static_cast<int>(x * ratio);
        const int py = static_cast<int>(y * ratio);
        return shot.valid(px, py) && isLight(shot.pixel(px, py));
    }

    // Light pixels in a rectangle, edges included.
    int litIn(const QRect& rect) const
    {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += lit(x, y) ? 1 : 0;
        return count;
    }

    // The light columns of the rows strictly between the rectangle's top and
    // bottom edges.
    LightSpan spanIn(const QRect& rect) const
    {
        LightSpan span;
        for (int y = rect.top() + 1; y < rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (lit(x, y)) {
                    span.left = std::min(span.left, x);
                    span.right = std::max(span.right, x);
                }
        return span;
    }
};

// The picture of a drawing's first view zoomed to a window of the drawing,
// with the crosshair parked in a corner away from what is drawn.

inline ViewPicture quietPicture(const FirstView& first, DrawingViewWidget* widget, MouseOnScreen& mouse, double x0,
                                double y0, double x1, double y1)
{
    first.view->zoomWindow(x0, y0, x1, y1, 0);
    first.view->requestRegen();
    waitFor([&] { return !first.view->sceneDirty; });
    mouse.moveTo(QPoint(widget->width() - 4, widget->height() - 4));
    waitFor([&] { return !first.view->sceneDirty; });
    return {widget->grabFramebuffer(), widget->devicePixelRatioF()};
}
