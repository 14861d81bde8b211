#pragma once

#include <QColor>
#include <QRect>

#include <vector>

class QPainter;

// One drawn piece of a linetype sample, in pixels: from x1 to x2 on the
// sample's line.
struct SamplePiece {
    int x1 = 0;
    int x2 = 0;
    bool operator==(const SamplePiece&) const = default;
};

// Where a sample lies in its cell or entry.
struct SampleSpan {
    int startX = 0;
    int limitX = 0;
    int endX = 0; // a continuous line ends here
};

// The pieces of a dash list (drawing units; positive a dash, negative a gap,
// 0 a 2-pixel dot; 1 unit = 8 pixels), walked cyclically from startX to
// limitX. Empty dashes give one continuous piece to endX. A pattern whose
// whole cycle no longer moves on (every length below 1/8 unit) is drawn
// solid up to the limit.
std::vector<SamplePiece> lineTypeSamplePieces(const std::vector<double>& dashes, const SampleSpan& span);

// Draws the pieces 1 pixel high on the vertical middle of rect, x relative
// to rect's left edge.
void drawLineTypeSample(QPainter& painter, const QRect& rect, const std::vector<double>& dashes,
                        const SampleSpan& span, const QColor& pen);

// The spans of the users of the sample.
inline constexpr SampleSpan LayerCellSampleSpan{2, 88, 88};
inline constexpr SampleSpan ClosedBoxSampleSpan{5, 91, 94};
// The names in a list cell or entry start here.
inline constexpr int SampleNameX = 95;
