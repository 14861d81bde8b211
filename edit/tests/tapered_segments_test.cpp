// TRIM, BREAK and EXTEND of polyline segments with start and end widths: a
// cut gives the width the taper has there (along the arc of a bulged
// segment), an extended end carries the taper on.
#include "geometry_edit_fixture.h"

#include "break_entity.h"
#include "extend.h"
#include "trim.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using Widths = std::vector<std::pair<double, double>>; // (start, end) per vertex

constexpr double kPi = std::numbers::pi;

// The point at `degrees` on the circle of centre (50, 0) and radius 50.
mmPoint onCircle(double degrees)
{
    const double a = degrees * kPi / 180.0;
    return mmPoint(50.0 + 50.0 * std::cos(a), 50.0 * std::sin(a), 0);
}

// From (50, 0) out through the circle's point at `degrees`: it crosses the
// circle there only.
std::pair<mmPoint, mmPoint> radialEdge(double degrees)
{
    const double a = degrees * kPi / 180.0;
    return {mmPoint(50, 0, 0), mmPoint(50.0 + 80.0 * std::cos(a), 80.0 * std::sin(a), 0)};
}

struct Shape {
    std::vector<mmPoint> points;
    std::vector<double> bulges;
    Widths widths;
    bool closed = false;
};

// 100 long, width 2 to 3.
Shape straight()
{
    return {{mmPoint(0, 0, 0), mmPoint(100, 0, 0)}, {}, {{2, 3}, {0, 0}}};
}

// The lower half circle from (0, 0) to (100, 0) round (50, 0), width 2 to 3.
Shape halfCircle()
{
    return {{mmPoint(0, 0, 0), mmPoint(100, 0, 0)}, {1, 0}, {{2, 3}, {0, 0}}};
}

// Two straight segments, 2 to 3 and 4 to 6.
Shape corner()
{
    return {{mmPoint(0, 0, 0), mmPoint(100, 0, 0), mmPoint(100, 100, 0)}, {}, {{2, 3}, {4, 6}, {0, 0}}};
}

// A closed square whose segments taper 1 to 2, 2 to 3, 3 to 4 and 4 to 5.
Shape square()
{
    return {{mmPoint(0, 0, 0), mmPoint(100, 0, 0), mmPoint(100, 100, 0), mmPoint(0, 100, 0)},
            {},
            {{1, 2}, {2, 3}, {3, 4}, {4, 5}},
            true};
}

class TaperedSegmentTest : public GeometryEditTest {
protected:
    mmPolyline& tapered(const Shape& shape)
    {
        mmPolyline& p = polyline(shape.points, shape.closed, shape.bulges);
        PolylineWidths widths;
        for (const auto& [start, end] : shape.widths) {
            widths.start.push_back(start);
            widths.end.push_back(end);
        }
        p.widths.set(widths);
        return p;
    }

    static Widths widthsOf(const mmObject& entity)
    {
        Widths out;
        const PolylineWidths* widths = static_cast<const mmPolyline&>(entity).widths.get();
        if (!widths)
            return out;
        for (std::size_t i = 0; i < widths->start.size() && i < widths->end.size(); ++i)
            out.emplace_back(widths->start[i], widths->end[i]);
        return out;
    }

    static void expectWidths(const mmObject& entity, const Widths& expected)
    {
        const Widths got = widthsOf(entity);
        ASSERT_EQ(got.size(), expected.size());
        ASSERT_EQ(got.size(), static_cast<std::size_t>(entity.vertices.count));
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, expected[i].first, 1e-9) << "start width of vertex " << i;
            EXPECT_NEAR(got[i].second, expected[i].second, 1e-9) << "end width of vertex " << i;
        }
    }
};

struct CutCase {
    const char* name;
    Shape shape;
    std::vector<std::pair<mmPoint, mmPoint>> edges; // TRIM's cutting edges
    mmPoint pick;                                   // TRIM's pick, BREAK's point
    std::vector<Widths> pieces;
};

TEST_F(TaperedSegmentTest, TrimmedPiecesTaperToTheWidthAtTheCut)
{
    const std::pair<mmPoint, mmPoint> middle = {mmPoint(50, -10, 0), mmPoint(50, 10, 0)};
    const std::vector<CutCase> cases = {
        {"straight, start kept", straight(), {middle}, mmPoint(75, 0, 0), {{{2, 2.5}, {2.5, 2.5}}}},
        {"straight, end kept", straight(), {middle}, mmPoint(25, 0, 0), {{{2.5, 3}, {0, 0}}}},
        {"straight, cut at both ends of the gap",
         straight(),
         {{mmPoint(25, -10, 0), mmPoint(25, 10, 0)}, {mmPoint(75, -10, 0), mmPoint(75, 10, 0)}},
         mmPoint(50, 0, 0),
         {{{2, 2.25}, {2.25, 2.25}}, {{2.75, 3}, {0, 0}}}},
        // A quarter of the way round the arc, where the chord's fraction
        // would be 0.38.
        {"bulged, start kept", halfCircle(), {radialEdge(225)}, onCircle(300), {{{2, 2.25}, {2.25, 2.25}}}},
        {"bulged, end kept", halfCircle(), {radialEdge(225)}, onCircle(200), {{{2.25, 3}, {0, 0}}}},
        {"second segment, start kept",
         corner(),
         {{mmPoint(90, 25, 0), mmPoint(110, 25, 0)}},
         mmPoint(100, 60, 0),
         {{{2, 3}, {4, 4.5}, {4.5, 4.5}}}},
        {"second segment, end kept",
         corner(),
         {{mmPoint(90, 25, 0), mmPoint(110, 25, 0)}},
         mmPoint(100, 10, 0),
         {{{4.5, 6}, {0, 0}}}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.reset();
        mmPolyline& trimmed = tapered(c.shape);
        view.commandParams.idSet.clear();
        for (const auto& [a, b] : c.edges)
            view.commandParams.idSet.insert(line(a.x, a.y, b.x, b.y).id);
        const std::size_t before = space().entities.size();
        ASSERT_TRUE(trimEntity(view, trimmed, c.pick));
        const auto added = addedSince(before);
        ASSERT_EQ(added.size(), c.pieces.size());
        for (std::size_t i = 0; i < added.size(); ++i)
            expectWidths(*added[i], c.pieces[i]);
    }
}

TEST_F(TaperedSegmentTest, BrokenPiecesMeetAtTheWidthOfTheBreakPoint)
{
    const std::vector<CutCase> cases = {
        {"straight", straight(), {}, mmPoint(50, 0, 0), {{{2, 2.5}, {2.5, 2.5}}, {{2.5, 3}, {0, 0}}}},
        {"bulged, a quarter round", halfCircle(), {}, onCircle(225), {{{2, 2.25}, {2.25, 2.25}}, {{2.25, 3}, {0, 0}}}},
        {"second segment", corner(), {}, mmPoint(100, 25, 0),
         {{{2, 3}, {4, 4.5}, {4.5, 4.5}}, {{4.5, 6}, {0, 0}}}},
        // The closed square opens at its first vertex; the closing segment
        // ends the second piece there.
        {"closed",
         square(),
         {},
         mmPoint(100, 50, 0),
         {{{1, 2}, {2, 2.5}, {2.5, 2.5}}, {{2.5, 3}, {3, 4}, {4, 5}, {5, 5}}}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.reset();
        mmPolyline& broken = tapered(c.shape);
        const std::size_t before = space().entities.size();
        ASSERT_TRUE(breakEntity(view, broken, c.pick));
        const auto added = addedSince(before);
        ASSERT_EQ(added.size(), c.pieces.size());
        for (std::size_t i = 0; i < added.size(); ++i)
            expectWidths(*added[i], c.pieces[i]);
    }
}

struct ExtendCase {
    const char* name;
    Shape shape;
    std::pair<mmPoint, mmPoint> boundary;
    mmPoint pick;
    Widths widths;
};

TEST_F(TaperedSegmentTest, ExtendedEndCarriesTheTaperOn)
{
    const Shape quarter = {{mmPoint(0, 0, 0), mmPoint(50, -50, 0)}, {std::tan(kPi / 8.0), 0}, {{2, 3}, {0, 0}}};
    const std::vector<ExtendCase> cases = {
        {"straight end, twice as long", straight(), {mmPoint(200, -10, 0), mmPoint(200, 10, 0)}, mmPoint(90, 0, 0),
         {{2, 4}, {0, 0}}},
        {"straight start, twice as long", straight(), {mmPoint(-100, -10, 0), mmPoint(-100, 10, 0)},
         mmPoint(10, 0, 0), {{1, 3}, {0, 0}}},
        {"a taper to 1 ends at 0, not below",
         {{mmPoint(0, 0, 0), mmPoint(50, 0, 0)}, {}, {{3, 1}, {0, 0}}},
         {mmPoint(150, -10, 0), mmPoint(150, 10, 0)},
         mmPoint(40, 0, 0),
         {{3, 0}, {0, 0}}},
        // The quarter arc goes on round to a half circle.
        {"bulged end", quarter, {mmPoint(90, 0, 0), mmPoint(110, 0, 0)}, onCircle(260), {{2, 4}, {0, 0}}},
        // Back round by 45 degrees: 1.5 times the turn.
        {"bulged start", quarter, radialEdge(135), onCircle(190), {{1.5, 3}, {0, 0}}},
    };
    for (const ExtendCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.reset();
        mmPolyline& extended = tapered(c.shape);
        view.commandParams.ids = {line(c.boundary.first.x, c.boundary.first.y, c.boundary.second.x,
                                       c.boundary.second.y)
                                      .id};
        ASSERT_TRUE(extendEntity(view, extended, c.pick));
        expectWidths(extended, c.widths);
    }
}

} // namespace
