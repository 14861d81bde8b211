/*
 * Works out segment widths when an edit shortens or lengthens a polyline. For a cut, the part's
 * segments are added in order and finish() supplies the entry for the last vertex. For an
 * extension, the taper of one segment is continued at its moved end. Both leave the width lists
 * alone unless there is one entry per vertex.
 */
#include "polyline_cut_widths.h"

#include "polyline.h"

#include <algorithm>

namespace {

bool hasWidthPerVertex(const PolylineWidths* widths, int vertexCount)
{
    const auto n = static_cast<std::size_t>(vertexCount);
    return widths && n > 0 && widths->start.size() == n && widths->end.size() == n;
}

double widthAt(const PolylineWidths& widths, int segment, double fraction)
{
    // Linear between the ends: start 2, end 6 and fraction 0.25 give 3.
    const auto i = static_cast<std::size_t>(segment);
    return widths.start[i] + (widths.end[i] - widths.start[i]) * fraction;
}

} // namespace

PolylinePartWidths::PolylinePartWidths(const mmPolyline& source)
    : source_(source), given_(source.widths.get()), perVertex_(hasWidthPerVertex(given_, source.vertices.count))
{
    // Copying first keeps whatever else the widths hold; only the two lists are rebuilt.
    if (given_) {
        widths_ = *given_;
        widths_.start.clear();
        widths_.end.clear();
    }
}

void PolylinePartWidths::addSegment(int segment, double from, double to)
{
    lastSegment_ = segment;
    lastTo_ = to;
    if (!perVertex_ || segment < 0 || segment >= source_.vertices.count)
        return;
    widths_.start.push_back(widthAt(*given_, segment, from));
    widths_.end.push_back(widthAt(*given_, segment, to));
}

PolylineWidths PolylinePartWidths::finish() const
{
    PolylineWidths widths = widths_;
    if (!perVertex_ || widths.start.empty())
        return widths;
    const int last = source_.vertices.count - 1;
    // The source's own last entry applies only when the part runs right to the end: with 4
    // vertices, segment 2 up to fraction 1.0.
    if (!source_.closed && lastSegment_ == last - 1 && lastTo_ == 1.0) {
        widths.start.push_back(given_->start[static_cast<std::size_t>(last)]);
        widths.end.push_back(given_->end[static_cast<std::size_t>(last)]);
    } else {
        const double reached = widths.end.back();
        widths.start.push_back(reached);
        widths.end.push_back(reached);
    }
    return widths;
}

void extendEndWidths(mmPolyline& polyline, int segment, bool atStart, double grown)
{
    const PolylineWidths* given = polyline.widths.get();
    if (!hasWidthPerVertex(given, polyline.vertices.count) || segment < 0 || segment >= polyline.vertices.count)
        return;
    PolylineWidths widths = *given;
    const auto i = static_cast<std::size_t>(segment);
    // The moved end's width, from the end that stays.
    const double kept = atStart ? widths.end[i] : widths.start[i];
    double& moved = atStart ? widths.start[i] : widths.end[i];
    // Scales the difference from the fixed end. With 4 kept and 2 at the moved end, growth 1.5
    // gives 4 - 2 * 1.5 = 1, while growth 3 would give -2 and stops at 0.
    moved = std::max(0.0, kept + (moved - kept) * grown);
    polyline.widths.set(widths);
}
