#pragma once

#include "hatch_pattern.h"

#include <cstddef>
#include <vector>

// The pattern of one hatch as segments and dots, walked once across the
// hatch's extents and kept until the pattern or the size of the extents
// changes. Coordinates are relative to the extents' lower left corner, so a
// move or another view offset draws the same lines.
class HatchLines {
public:
    // Segments and dots one hatch may hold: far more than a real fill needs
    // (ANSI31 at scale 1 over 10 m x 10 m in millimetres takes about 113,000
    // lines), so only an absurdly fine scale stops there.
    static constexpr std::size_t Budget = 1'000'000;

    // Walks each family in order. The walk stops at a family spaced wider
    // than the extents (silently) or at one that could pass the budget,
    // which is then left out (stopped() holds); the families before stay.
    HatchLines(const std::vector<PatternLine>& lines, double width, double height);

    bool builtFor(const std::vector<PatternLine>& lines, double width, double height) const;
    bool stopped() const { return stopped_; }
    std::size_t segmentCount() const { return segments_.size() / 4; }

    // Sends the segments and dots with the extents' corner at (x, y).
    void draw(double x, double y) const;

    // The stop has been said once; clones share it with their lines.
    bool stopReported = false;

private:
    std::vector<PatternLine> lines_;
    double width_ = 0.0;
    double height_ = 0.0;
    std::vector<float> segments_; // x0, y0, x1, y1 per segment
    std::vector<float> dots_;     // x, y per dot
    bool stopped_ = false;
};
