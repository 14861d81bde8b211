#pragma once

#include "glyph_table.h"

#include <cstdint>
#include <memory>
#include <vector>

// A glyph's interior by the even-odd rule as triangles over the glyph's own
// contour points, so that every text showing the glyph fills it from the
// points it already holds: one draw, no stencil pass. Points are numbered
// over the contours in order, every point counted (the closing repeat too),
// as a text lays them out.
struct GlyphFill {
    std::vector<std::uint16_t> triangles; // three point numbers a triangle
};

// Null when the interior cannot be made of the contour points alone
// (contours that cross need points of their own) or there are too many
// points to number: such a glyph is filled through the stencil instead.
std::shared_ptr<const GlyphFill> triangulateGlyph(const std::vector<GlyphContour>& contours);
