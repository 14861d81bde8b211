// A glyph's shared triangles cover exactly what the even-odd rule fills:
// every sample inside an odd number of contours lies in one triangle, every
// other sample in none. Contours that cross get no triangles (the stencil
// fills them).
#include "glyph_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Repeats the first point at the end, since insideEvenOdd takes each edge from point i to i + 1
// and would otherwise miss the closing side. The list must not be empty, as front() is called on
// it.
GlyphContour closed(std::vector<GlyphPoint> points)
{
    points.push_back(points.front());
    return points;
}

// Counter-clockwise unless turned.
GlyphContour square(double x0, double y0, double x1, double y1, bool clockwise = false)
{
    if (clockwise)
        return closed({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
    return closed({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Puts the points of the contours in one list, in order and with the repeated closing points,
// because the triangle indices count through them that way: after a square of five points the
// second contour starts at index 5.
std::vector<GlyphPoint> numbered(const std::vector<GlyphContour>& contours)
{
    std::vector<GlyphPoint> all;
    for (const GlyphContour& c : contours)
        all.insert(all.end(), c.begin(), c.end());
    return all;
}

bool insideEvenOdd(const std::vector<GlyphContour>& contours, double x, double y)
{
    bool in = false;
    for (const GlyphContour& c : contours)
        for (std::size_t i = 0; i + 1 < c.size(); ++i) {
            const GlyphPoint& a = c[i];
            const GlyphPoint& b = c[i + 1];
            // Looks for edges crossing the ray from (x, y) towards larger x. The half-open
            // comparison keeps the parity right at vertices and skips level edges, so b.y - a.y is
            // never 0 here. In a 6 x 6 square with a hole from 2 to 4, the sample (1, 3) meets x =
            // 2, 4 and 6 and is in; (3, 3) meets 4 and 6 and is out.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
                in = !in;
        }
    return in;
}

int trianglesCovering(const GlyphFill& fill, const std::vector<GlyphPoint>& points, double x, double y)
{
    int n = 0;
    for (std::size_t t = 0; t + 2 < fill.triangles.size(); t += 3) {
        const GlyphPoint& a = points[fill.triangles[t]];
        const GlyphPoint& b = points[fill.triangles[t + 1]];
        const GlyphPoint& c = points[fill.triangles[t + 2]];
        const double d1 = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        const double d2 = (c.x - b.x) * (y - b.y) - (c.y - b.y) * (x - b.x);
        const double d3 = (a.x - c.x) * (y - c.y) - (a.y - c.y) * (x - c.x);
        // Three equal signs mean the sample lies on the same side of all three edges, whichever
        // way the triangle winds. A sample on an edge gives 0 and is not counted.
        if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0))
            ++n;
    }
    return n;
}

// Samples on a grid offset from every whole and half unit, so none lies on
// an edge of the shapes here.
void expectEvenOddCover(const std::vector<GlyphContour>& contours, const GlyphFill& fill, double step)
{
    const std::vector<GlyphPoint> points = numbered(contours);
    ASSERT_EQ(fill.triangles.size() % 3, 0u);
    // Indices are checked first because trianglesCovering uses them without a bounds check.
    for (const std::uint16_t n : fill.triangles)
        ASSERT_LT(n, points.size());
    double minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
    for (const GlyphPoint& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Starts and ends outside the bounding box, so triangles spilling over the outline are caught
    // as well.
    for (double y = minY - step + 0.0173; y < maxY + step; y += step)
        for (double x = minX - step + 0.0391; x < maxX + step; x += step)
            ASSERT_EQ(trianglesCovering(fill, points, x, y), insideEvenOdd(contours, x, y) ? 1 : 0)
                << "at " << x << "," << y;
}

} // namespace

TEST(GlyphFill, TrianglesCoverWhatTheEvenOddRuleFills)
{
    struct Row {
        const char* name;
        std::vector<GlyphContour> contours;
        bool triangles; // false: left to the stencil
    };
    // A contour given twice still expects a result, with no sample covered, as each point inside
    // lies in two contours. In the nested squares (4.5, 4.5) lies in three and is filled, (3, 3)
    // in two and is not.
    const std::vector<Row> rows = {
        {"square", {square(0, 0, 4, 3)}, true},
        {"square with a hole wound the other way", {square(0, 0, 6, 6), square(2, 2, 4, 4, true)}, true},
        {"square with a hole wound the same way", {square(0, 0, 6, 6), square(2, 2, 4, 4)}, true},
        {"three nested squares", {square(0, 0, 9, 9), square(2, 2, 7, 7, true), square(4, 4, 5, 5)}, true},
        {"two squares apart", {square(0, 0, 2, 2), square(5, 0, 7, 3, true)}, true},
        {"a contour given twice fills nothing", {square(0, 0, 3, 3), square(0, 0, 3, 3)}, true},
        {"points along the sides", {closed({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {1.5, 2}, {0, 2}})}, true},
        {"concave", {closed({{0, 0}, {6, 0}, {6, 5}, {3, 1}, {0, 5}})}, true},
        {"two squares meeting at a corner", {square(0, 0, 2, 2), square(2, 2, 4, 4)}, true},
        {"overlapping squares", {square(0, 0, 4, 4), square(2, 2, 6, 6)}, false},
        {"a contour crossing itself", {closed({{0, 0}, {4, 4}, {4, 0}, {0, 4}})}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::shared_ptr<const GlyphFill> fill = triangulateGlyph(row.contours);
        ASSERT_EQ(fill != nullptr, row.triangles);
        if (fill)
            expectEvenOddCover(row.contours, *fill, 0.25);
    }
    EXPECT_EQ(triangulateGlyph({}), nullptr);
}

TEST(GlyphFill, EveryGlyphOfTheFontWithTrianglesIsCoveredExactly)
{
    const GlyphTable& table = glyphTable();
    ASSERT_TRUE(table.fontFound);
    int filled = 0;
    for (unsigned code = 32; code < kGlyphCount; ++code) {
        const GlyphOutline& glyph = table.glyphs[code];
        if (glyph.contours.empty() || !glyph.fill)
            continue;
        SCOPED_TRACE("code " + std::to_string(code));
        // Glyph coordinates run to hundreds of units, so the step is far coarser than the 0.25
        // used for the small shapes.
        expectEvenOddCover(glyph.contours, *glyph.fill, 9.7);
        ++filled;
    }
    // Every printable ASCII character has triangles of its own.
    for (unsigned code = 33; code < 127; ++code)
        EXPECT_TRUE(table.glyphs[code].fill) << "code " << code;
    // Guards against the loop passing because it skipped nearly every glyph.
    EXPECT_GT(filled, 300);
}
