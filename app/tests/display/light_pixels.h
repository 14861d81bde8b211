#pragma once
// Light pixels of a grabbed view: white or near-white drawn over the dark
// background (XOR figures, the cached overlay, the default colour).
#include <QImage>
#include <QPoint>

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
