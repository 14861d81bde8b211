#pragma once

#include "linetype_table.h"
#include "point.h"
#include "view_context.h"

#include <cstddef>
#include <limits>
#include <vector>

// The texts of a complex linetype along a dashed outline. A text follows the
// pattern entry it belongs to: where that entry ends on the outline is its
// anchor, its X and Y offsets run along and across the outline there, and it
// turns with the outline unless its rotation is absolute. Shapes of shape
// files are not drawn.

// Where one text goes: its insertion point and baseline direction.
struct LineTypeTextPose {
    mmPoint at;
    double degrees = 0.0;
    std::size_t element = 0; // index into the linetype's elements
};

// The capital height a text element is drawn at: its scale, times the fixed
// height of its style where the style has one.
double lineTypeTextHeight(const LineTypeElement& element);

// The texts of a linetype by the pattern entry they follow; at a zoom
// (pixels per drawing unit), only those at least a pixel tall.
class LineTypeTexts {
public:
    explicit LineTypeTexts(const LineType& type, double zoom = std::numeric_limits<double>::infinity());

    bool empty() const { return !any_; }
    // Per pattern entry: whether a text follows it.
    const std::vector<bool>& marked() const { return marked_; }
    // Drawing units a text may reach from its anchor, offsets included.
    double reach() const { return reach_; }
    // The view's visible rectangle less (offX, offY), widened by the reach:
    // where an anchor's text may be seen.
    DrawingRect reachedRect(const ViewContext& view, double offX, double offY) const;

    // Appends the poses of the texts after entry, anchored at a distance
    // along an outline of the given length, where the outline passes
    // anchor in the direction (radians). A text whose gap would run past
    // the end of the outline is left out: the outline closes with a dash
    // there.
    void place(std::size_t entry, double distance, double length, const mmPoint& anchor, double direction,
               std::vector<LineTypeTextPose>& poses) const;

private:
    const LineType& type_;
    std::vector<bool> marked_;
    std::vector<double> room_; // the gaps right after each entry
    double reach_ = 0.0;
    bool any_ = false;
};

// The poses of the texts along the straight segment a-b, placed as
// splitSegmentIntoDashes cuts its dashes; with a rectangle (in the points'
// coordinates), only those anchored inside it.
void lineTypeTextsAlongSegment(const mmPoint& a, const mmPoint& b, const LineTypeTexts& texts,
                               const LineType& type, std::vector<LineTypeTextPose>& poses,
                               const DrawingRect* within = nullptr);

// Draws the texts at their poses, less (offX, offY), in the current colour,
// with the glyph table a text uses; poses whose text cannot reach the view's
// visible rectangle are skipped. Each text is laid out once and kept.
void drawLineTypeTexts(const LineType& type, const std::vector<LineTypeTextPose>& poses, const ViewContext& view,
                       double offX, double offY);
