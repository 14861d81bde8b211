/*
 * Works out the drawn pieces of a dash pattern in whole pixels and paints them as thin filled
 * rectangles. The pieces are computed apart from the painting and relative to the entry's left
 * edge.
 */
#include "linetype_sample.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>

std::vector<SamplePiece> lineTypeSamplePieces(const std::vector<double>& dashes, const SampleSpan& span)
{
    std::vector<SamplePiece> pieces;
    if (dashes.empty()) {
        pieces.push_back({span.startX, span.endX});
        return pieces;
    }
    int x = span.startX;
    std::size_t i = 0;
    int cycleStartX = x;
    while (x < span.limitX) {
        const double length = dashes[i];
        int end = 0;
        // From startX 2 the pattern 0.5, -0.25, 0, -0.25 gives a dash from 2 to 6, a gap to 8, a
        // dot from 8 to 10 and a gap to 12, where the next cycle begins.
        if (length == 0.0)
            end = x + 2;
        else
            end = x + static_cast<int>(std::trunc(std::fabs(length) * 8.0));
        if (end > span.limitX)
            end = span.limitX;
        if (length >= 0.0)
            pieces.push_back({x, end});
        x = end;
        if (++i == dashes.size()) {
            i = 0;
            // A cycle that moved nothing never will: finish the line solid.
            if (x == cycleStartX) {
                pieces.push_back({x, span.limitX});
                break;
            }
            cycleStartX = x;
        }
    }
    return pieces;
}

void drawLineTypeSample(QPainter& painter, const QRect& rect, const std::vector<double>& dashes,
                        const SampleSpan& span, const QColor& pen)
{
    const int y = rect.top() + rect.height() / 2;
    painter.save();
    // Without a pen drawRect fills exactly width by 1 pixels; an outline would add to both.
    painter.setPen(Qt::NoPen);
    painter.setBrush(pen);
    for (const SamplePiece& piece : lineTypeSamplePieces(dashes, span)) {
        // A piece of width 0 still marks one pixel, as a 1-pixel pen does.
        const int width = std::max(1, piece.x2 - piece.x1);
        painter.drawRect(rect.left() + piece.x1, y, width, 1);
    }
    painter.restore();
}
