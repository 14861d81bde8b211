#pragma once

#include "view_context.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

// A stretch of a curve's parameter (an angle), from <= to.
struct ParameterSpan {
    double from = 0.0;
    double to = 0.0;
};

// Sorts the parameters where a curve crosses the sides of rect (the range's
// two ends among them) and appends each piece between two of them whose
// middle, pointAt(m, x, y), lies inside rect; touching pieces are joined.
template <class PointAt>
void appendSpansInside(std::span<double> cuts, const DrawingRect& rect, PointAt&& pointAt,
                       std::vector<ParameterSpan>& spans)
{
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        double x = 0.0;
        double y = 0.0;
        pointAt((cuts[i] + cuts[i + 1]) / 2.0, x, y);
        if (x < rect.minX || x > rect.maxX || y < rect.minY || y > rect.maxY)
            continue;
        if (!spans.empty() && spans.back().to >= cuts[i])
            spans.back().to = cuts[i + 1];
        else
            spans.push_back({cuts[i], cuts[i + 1]});
    }
}

// Walks a dash list along the stretch [first, last] of a curve's length, the
// pattern starting at length 0 and repeating every `repeat`: for each entry
// dot(at), dash(from, to) or gap(from, to), then anchor(entry, end), with
// lengths that may run past the stretch (the caller clips). pieces counts
// across calls; past maxPieces rest(at) draws the remainder and the walk
// stops, returning false.
template <class Dot, class Dash, class Gap, class Anchor, class Rest>
bool walkDashPattern(const std::vector<double>& dashes, double repeat, double first, double last, double total,
                     int& pieces, int maxPieces, Dot&& dot, Dash&& dash, Gap&& gap, Anchor&& anchor, Rest&& rest)
{
    // Whole repeats before the stretch leave the pattern where it was.
    double s = std::floor(first / repeat) * repeat;
    std::size_t entry = 0;
    while (s <= last && s <= total) {
        if (++pieces > maxPieces) {
            rest(s);
            return false;
        }
        const std::size_t walked = entry;
        const double d = dashes[entry];
        entry = (entry + 1) % dashes.size();
        const double from = s;
        if (d == 0.0) {
            dot(s);
        } else if (d > 0.0) {
            s += d;
            dash(from, s);
        } else {
            s += -d;
            gap(from, s);
        }
        anchor(walked, s);
    }
    return true;
}
