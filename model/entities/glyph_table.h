#pragma once

#include <memory>
#include <string>
#include <vector>

// Flattened outlines of the text font, one record per character code, that
// text entities lay their characters out from. Units are those of a font
// whose cell (ascent plus descent) is 1000 high; y points up and the
// character origin on the baseline is (0, 0).

inline constexpr unsigned kGlyphCount = 513; // character codes 0 to 512

struct GlyphPoint {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const GlyphPoint&) const = default;
};

// A closed polyline: the last point equals the first.
using GlyphContour = std::vector<GlyphPoint>;

struct GlyphFill; // glyph_fill.h

struct GlyphOutline {
    std::vector<GlyphContour> contours;
    double blackBoxWidth = 0.0;
    double blackBoxHeight = 0.0;
    double advanceX = 0.0;
    double advanceY = 0.0; // always 0
    double originX = 0.0;  // left edge of the black box
    double originY = 0.0;  // always 0
    double spare = 0.0;    // always 0
    // The interior as triangles over the contours' points; null where it
    // is filled through the stencil (glyph_fill.h).
    std::shared_ptr<const GlyphFill> fill;
};

// Codes above the table, outlined on first use: from the table's font when
// it has the character, else from a font fontconfig finds for it, else a box.
class GlyphFallbacks;

class GlyphTable {
public:
    // Index is the character code; always kGlyphCount records.
    std::vector<GlyphOutline> glyphs = std::vector<GlyphOutline>(kGlyphCount);
    // False when no usable font was found; the records are then all empty.
    bool fontFound = false;
    // Set with a font: shared by copies, safe to use from any thread.
    std::shared_ptr<GlyphFallbacks> fallbacks;
};

// The table of "Arial", built on first use and shared by the whole process.
// Needs no GL context; safe to call from any thread.
const GlyphTable& glyphTable();

// Builds a table from one font file (face index within the file).
GlyphTable buildGlyphTable(const std::string& fontPath, int faceIndex = 0);

// The record a text lays out for a code. Codes above the table come from the
// fallbacks: the character from whichever installed font has it, a hollow
// box when none does. Without a font they use the (empty) "?" record.
const GlyphOutline& glyphFor(const GlyphTable& table, unsigned code);

// One point of an unflattened contour as the font stores it.
struct OutlinePoint {
    enum Kind { OnCurve, Quadratic, Cubic };
    GlyphPoint p;
    Kind kind = OnCurve;
};

// Flattens one closed contour: line points as they are, every quadratic
// piece as three points (t = 1/3, 2/3, 1), cubic pieces dropped; the result
// starts at an on-curve point and ends by repeating it. A contour of fewer
// than two points gives an empty result.
GlyphContour flattenContour(const std::vector<OutlinePoint>& points);
