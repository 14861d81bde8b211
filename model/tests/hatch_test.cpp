/*
 * Tests mmHatch through its whole life: building loops, chaining edges, drawing, picking, editing
 * and copying. Small builders make pooled edges or polylines and add them to loops; finish() then
 * sets the pattern and moves the boundary into the frame of the hatch's origin, and tests that
 * need edges in order call chainBoundaryEdges() before that. After recentring, the loop geometry
 * is relative to vertices[0], so checks in drawing coordinates use the extents or add the origin
 * back. Drawing tests prepare a stencil frame, draw, and read the pixels back through Frame, with
 * a GL context as their precondition.
 */
#include "hatch.h"

#include "arc.h"
#include "circle.h"
#include "distance.h"
#include "ellipse.h"
#include "entity_factory.h"
#include "gl_view.h"
#include "line.h"
#include "plan_view.h"
#include "polyline_builders.h"
#include "pooled_entity.h"
#include "spline.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Corners = std::vector<std::pair<double, double>>;

constexpr double Pi = 3.141592653589793;

EntityHandle<mmLine> lineEdge(double x0, double y0, double x1, double y1)
{
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(x0, y0, 0));
    line->addPoint(mmPoint(x1, y1, 0));
    line->updateExtent();
    line->shown = true;
    return line;
}

// A bulge is the tangent of a quarter of the arc's sweep, so 1 gives a half circle. A positive one
// runs counterclockwise: from (-20, 0) to (20, 0) with bulge 1 the arc passes below the x axis,
// through (0, -20).
EntityHandle<mmArc> bulgeArcEdge(double bulge, double x0, double y0, double x1, double y1)
{
    auto arc = makePooledEntity<mmArc>();
    setArcFromBulge(bulge, x0, y0, x1, y1, *arc);
    return arc;
}

EntityHandle<mmSpline> splineEdge(const std::vector<mmPoint>& fit, double offsetX = 0.0, double offsetY = 0.0)
{
    auto s = makePooledEntity<mmSpline>();
    s->setOffset(offsetX, offsetY);
    for (const mmPoint& p : fit)
        s->addPoint(p);
    const int n = static_cast<int>(fit.size());
    // With fewer than five fit points the order equals their number, otherwise it is 4. Three
    // points give order 3, so degree 2 and 3 + 3 = 6 knots.
    s->order = n < 5 ? n : 4;
    EXPECT_TRUE(s->interpolate(n, s->order - 1, n + s->order, s->vertices, s->knots, s->controlPoints));
    // Tessellation works from the control points, so it has to come after interpolate() has
    // written them.
    s->tessellate();
    s->updateGrips();
    s->updateExtent();
    return s;
}

// The major axis lies along x and the angles are in degrees, so a start of 180 and an end of 270
// run from (cx - a, cy) to (cx, cy - b). The defaults give the full ellipse.
EntityHandle<mmEllipse> ellipseEdge(double cx, double cy, double a, double b, double start = 0.0,
                                    double end = 360.0)
{
    auto e = makePooledEntity<mmEllipse>();
    e->addPoint(mmPoint(cx, cy, 0));
    e->setMajorAxis(a, 0);
    e->setMinorRadius(b);
    e->startAngle = start;
    e->endAngle = end;
    e->updateGrips();
    e->updateExtent();
    return e;
}

EntityHandle<mmCircle> circleEdge(double cx, double cy, double r)
{
    auto c = makePooledEntity<mmCircle>();
    c->addPoint(mmPoint(cx, cy, 0));
    c->setRadius(r);
    return c;
}

// An edge loop of lines from corner to corner, closed.
void addLineLoop(mmHatch& hatch, const Corners& corners)
{
    hatch.addEdgeLoop();
    const int loop = static_cast<int>(hatch.loops.size()) - 1;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        // The modulo leads the last corner back to the first: with four corners, edge 3 runs from
        // corner 3 to corner 0, and the caller does not repeat the first point.
        const auto& b = corners[(i + 1) % corners.size()];
        hatch.addLoopEdge(lineEdge(a.first, a.second, b.first, b.second), loop);
    }
}

// A closed polyline loop around the rectangle.
void addRectLoop(mmHatch& hatch, double x0, double y0, double x1, double y1)
{
    hatch.addPolylineLoop();
    const mmPolyline p =
        makePolyline({mmPoint(x0, y0, 0), mmPoint(x1, y0, 0), mmPoint(x1, y1, 0), mmPoint(x0, y1, 0)}, {}, true);
    // The loop takes a copy of the polyline, so the local one may go out of scope here. The empty
    // bulge list above makes the sides straight, and the closing side comes from the closed flag.
    hatch.setLoopPolyline(p, static_cast<int>(hatch.loops.size()) - 1);
}

// Adds the edges in the order given and turns none of them. The hatch holds the same objects as
// the caller, so a test can keep a handle and later look at what became of its edge.
void addEdges(mmHatch& hatch, const std::vector<EntityPtr>& edges)
{
    hatch.addEdgeLoop();
    for (const auto& e : edges)
        hatch.addLoopEdge(e, static_cast<int>(hatch.loops.size()) - 1);
}

// The offset is in the line's own frame, as in a pattern file: dx is the shift along the line and
// dy the distance to the next one. In the dash list a positive number is a stroke, a negative one
// a gap and 0 a dot.
PatternLine family(double angle, double dx, double dy, std::vector<double> dashes = {}, double ox = 0.0,
                   double oy = 0.0)
{
    PatternLine line;
    line.angle = angle;
    line.origin = mmPoint(ox, oy, 0);
    line.offsetX = dx;
    line.offsetY = dy;
    line.dashes = std::move(dashes);
    return line;
}

HatchPattern filePattern(std::vector<PatternLine> lines, const std::wstring& name = L"TEST")
{
    HatchPattern p;
    p.name = name;
    p.description = L"test pattern";
    p.lines = std::move(lines);
    return p;
}

// The builders' last steps: pattern, solid flag, recentre.
void finish(mmHatch& hatch, const HatchPattern& pattern, double angle = 0.0, double scale = 1.0)
{
    // The loops have to be complete before this runs, because recenter() takes the centre from the
    // boundary it finds and subtracts it from those entities. Grips and extents are refreshed
    // after the origin has its final place.
    hatch.pattern = hatchFormPattern(pattern, angle, scale);
    hatch.solid = isSolidPattern(pattern);
    hatch.recenter();
    hatch.updateGrips();
    hatch.updateExtent();
    hatch.shown = true;
}

// The name is what makes this pattern solid: MaxPatternOffsetAndSolidNames gets true for a pattern
// of that name with no lines at all.
const HatchPattern& solidPattern()
{
    static const HatchPattern p = filePattern({family(0, 0, 0.125)}, L"SOLID");
    return p;
}

std::unique_ptr<mmHatch> solidRect(double x0, double y0, double x1, double y1)
{
    auto h = std::make_unique<mmHatch>();
    addRectLoop(*h, x0, y0, x1, y1);
    finish(*h, solidPattern());
    return h;
}

std::unique_ptr<mmHatch> patternRect(double x0, double y0, double x1, double y1, const HatchPattern& pattern)
{
    auto h = std::make_unique<mmHatch>();
    addRectLoop(*h, x0, y0, x1, y1);
    finish(*h, pattern);
    return h;
}

// The points an edge's outline starts and ends at, in drawing order, as the
// fill's triangle fan receives them.
std::pair<mmPoint, mmPoint> outlineEnds(const mmObject& e)
{
    switch (e.typeCode) {
    case EntityTypeLine:
        return {e.vertices[0], e.vertices[1]};
    case EntityTypeArc: {
        const auto& arc = static_cast<const mmArc&>(e);
        // Grips 1 and 3 are the arc's two ends. The direction flag decides which of them comes
        // first, so the same geometry can be drawn either way.
        return arc.direction ? std::pair{e.grips[1], e.grips[3]} : std::pair{e.grips[3], e.grips[1]};
    }
    case EntityTypeEllipse: {
        const auto& el = static_cast<const mmEllipse&>(e);
        return el.counterClockwise ? std::pair{e.grips[5], e.grips[6]} : std::pair{e.grips[6], e.grips[5]};
    }
    case EntityTypeSpline: {
        const auto& s = static_cast<const mmSpline&>(e);
        // The ends are taken from the tessellated curve, not from the fit points, because the
        // curve is what gets drawn. Chains with a spline in them are therefore compared with a
        // tolerance of 1e-3.
        const auto& a = s.curvePoints[0];
        const auto& b = s.curvePoints[mmSpline::TessellationPoints - 1];
        return {mmPoint(a[0], a[1], 0), mmPoint(b[0], b[1], 0)};
    }
    default:
        // An entity without ends, such as a circle, comes out as two default points, so it does
        // not belong in a chain that is checked.
        return {};
    }
}

// Every edge starts where the one before ends, and the last ends where the
// first starts.
void expectClosedChain(const HatchLoop::EdgeList& edges, double tolerance)
{
    // A failed ASSERT leaves just this helper. A caller that must not go on after it wraps the
    // call in ASSERT_NO_FATAL_FAILURE, as the mirror test does.
    ASSERT_FALSE(edges.empty());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const mmPoint end = outlineEnds(*edges[i]).second;
        const mmPoint next = outlineEnds(*edges[(i + 1) % edges.size()]).first;
        EXPECT_NEAR(end.x, next.x, tolerance) << "after edge " << i;
        EXPECT_NEAR(end.y, next.y, tolerance) << "after edge " << i;
    }
}

void expectRect(const DrawingRect& r, double minX, double minY, double maxX, double maxY, double tolerance = 1e-9)
{
    EXPECT_NEAR(r.minX, minX, tolerance);
    EXPECT_NEAR(r.minY, minY, tolerance);
    EXPECT_NEAR(r.maxX, maxX, tolerance);
    EXPECT_NEAR(r.maxY, maxY, tolerance);
}

// --- GL helpers ------------------------------------------------------------

void drawNormal(mmHatch& hatch, const ViewContext& view)
{
    glColor3f(1.0f, 1.0f, 1.0f);
    hatch.draw(view, DrawModeNormal, 3, true);
}

bool litAt(const Frame& frame, const ViewContext& view, double x, double y)
{
    return frame.lit(screenX(view, x), screenY(view, y));
}

// Lit pixels whose centre lies outside the drawing rectangle grown by margin.
int litOutside(const Frame& frame, const ViewContext& view, double x0, double y0, double x1, double y1,
               double margin = 1.5)
{
    int n = 0;
    for (int py = 0; py < 256; ++py)
        for (int px = 0; px < 256; ++px) {
            // Turns a pixel centre back into view coordinates for a frame of 256 by 256 with the
            // view's zero point in its middle. At zoom 1, px 128 gives x = 0.5. Rows count from
            // the top, so py 0 gives y = 127.5. A coordinate offset is not added, so the rectangle
            // has to be given less it.
            const double x = (px + 0.5 - 128.0) / view.zoom;
            const double y = (128.0 - py - 0.5) / view.zoom;
            // The margin is in drawing units, not pixels. At zoom 1 the default of 1.5 forgives
            // one and a half pixels; the test at zoom 0.2 passes 10, which is two pixels there.
            const bool inside = x > x0 - margin && x < x1 + margin && y > y0 - margin && y < y1 + margin;
            if (!inside && frame.lit(px, py))
                ++n;
        }
    return n;
}

} // namespace

// Construction and the pattern ----------------------------------------------

TEST(Hatch, ConstructorState)
{
    mmHatch hatch;
    EXPECT_EQ(hatch.typeCode, EntityTypeHatch);
    // The origin exists from the start, before there is a boundary; vertices[0] is read on the
    // next line, hence the ASSERT.
    ASSERT_EQ(hatch.vertices.count, 1);
    expectPoint(hatch.vertices[0], 0, 0, 0);
    EXPECT_EQ(hatch.grips.count, 1);
    EXPECT_TRUE(hatch.loops.empty());
    EXPECT_TRUE(hatch.pattern.lines.empty());
    EXPECT_EQ(hatch.nextBoundaryId, 0);
    EXPECT_FALSE(hatch.solid);

    // Without boundary entities the extents stay inverted, so every clip
    // test rejects the hatch.
    hatch.updateExtent();
    EXPECT_GT(hatch.extent.minX, hatch.extent.maxX);
    EXPECT_GT(hatch.extent.minY, hatch.extent.maxY);
    const ViewContext view = planView();
    EXPECT_FALSE(hatch.hitTest(128, 128, view, true));
    // A rectangle two million units wide still misses, so it is the inverted extents that decide
    // and not the distance.
    EXPECT_FALSE(hatch.crossesRect({-1e6, -1e6, 1e6, 1e6}, view, true));
}

TEST(Hatch, PatternInHatchForm)
{
    struct Case {
        const char* name;
        double angle;
        double scale;
        // expected line: angle, origin, offset vector, first dash
        double lineAngle, ox, oy, dx, dy, dash;
    };
    // r is both the sine and the cosine of 45 degrees. The file's offset (0.5, 2) turned by 45
    // becomes ((0.5 - 2)r, (0.5 + 2)r), about (-1.06, 1.77); a pattern angle of another 45 takes
    // it on to (-2, 0.5).
    const double r = std::sqrt(0.5);
    // File line: 45 degrees, origin (1, 0), offset (0.5, 2), dashes (1, -0.5).
    const Case cases[] = {
        {"as read", 0, 1, 45, 1, 0, (0.5 - 2) * r, (0.5 + 2) * r, 1},
        {"scaled", 0, 2, 45, 2, 0, (1 - 4) * r, (1 + 4) * r, 2},
        {"turned", 45, 1, 90, r, r, -2, 0.5, 1},
        {"turned and scaled", 90, 3, 135, 0, 3, -(1.5 + 6) * r, (1.5 - 6) * r, 3},
        {"negative scale keeps dashes", 0, -1, 45, -1, 0, -(0.5 - 2) * r, -(0.5 + 2) * r, 1},
    };
    const HatchPattern file = filePattern({family(45, 0.5, 2, {1, -0.5}, 1, 0)});
    for (const Case& c : cases) {
        const HatchPattern p = hatchFormPattern(file, c.angle, c.scale);
        EXPECT_EQ(p.angle, c.angle) << c.name;
        EXPECT_EQ(p.scale, c.scale) << c.name;
        EXPECT_EQ(p.name, L"TEST") << c.name;
        ASSERT_EQ(p.lines.size(), 1u);
        const PatternLine& l = p.lines[0];
        EXPECT_NEAR(l.angle, c.lineAngle, 1e-12) << c.name;
        // The origin is turned by the pattern angle alone, not by the line's own angle, and then
        // scaled: (1, 0) at angle 90 and scale 3 lands on (0, 3), although the line itself ends up
        // at 135 degrees.
        EXPECT_NEAR(l.origin.x, c.ox, 1e-12) << c.name;
        EXPECT_NEAR(l.origin.y, c.oy, 1e-12) << c.name;
        EXPECT_NEAR(l.offsetX, c.dx, 1e-12) << c.name;
        EXPECT_NEAR(l.offsetY, c.dy, 1e-12) << c.name;
        ASSERT_EQ(l.dashes.size(), 2u);
        // Dashes are scaled by the size of the factor without its sign, because their sign tells
        // stroke from gap. At scale -1 the origin and offset change sign, while the dashes stay 1
        // and -0.5.
        EXPECT_NEAR(l.dashes[0], c.dash, 1e-12) << c.name;
        EXPECT_NEAR(l.dashes[1], -0.5 * c.dash, 1e-12) << c.name;
    }
}

TEST(Hatch, PatternScaleAndAngleChangeTheLines)
{
    mmHatch hatch;
    hatch.pattern = hatchFormPattern(filePattern({family(0, 0.5, 2, {1, -0.5}, 1, 3)}), 0, 2);
    // Taken at scale 2, so going to scale 6 must multiply the lengths by 6 / 2 = 3 and not by 6.
    const PatternLine before = hatch.pattern.lines[0];

    EXPECT_TRUE(hatch.setPatternScale(6));
    EXPECT_EQ(hatch.pattern.scale, 6);
    // A reference, not a copy: the checks after setPatternScale(-6) read the changed values
    // through it, which relies on the line being rescaled in place.
    const PatternLine& l = hatch.pattern.lines[0];
    EXPECT_NEAR(l.origin.x, before.origin.x * 3, 1e-12);
    EXPECT_NEAR(l.origin.y, before.origin.y * 3, 1e-12);
    EXPECT_NEAR(l.offsetX, before.offsetX * 3, 1e-12);
    EXPECT_NEAR(l.offsetY, before.offsetY * 3, 1e-12);
    EXPECT_NEAR(l.dashes[0], 6, 1e-12);
    EXPECT_NEAR(l.dashes[1], -3, 1e-12);

    // A ratio of 0 would lose the pattern for good; a negative one keeps the
    // dashes dashes.
    EXPECT_FALSE(hatch.setPatternScale(0));
    EXPECT_EQ(hatch.pattern.scale, 6);
    EXPECT_TRUE(hatch.setPatternScale(-6));
    EXPECT_NEAR(l.dashes[0], 6, 1e-12);
    EXPECT_NEAR(l.offsetY, -before.offsetY * 3, 1e-12);
    hatch.pattern.scale = 0;
    // From a scale of 0 there is no ratio that leads to 1, so the call is refused and the stored
    // scale stays as it was.
    EXPECT_FALSE(hatch.setPatternScale(1));
    EXPECT_EQ(hatch.pattern.scale, 0);

    mmHatch turned;
    turned.pattern = hatchFormPattern(filePattern({family(0, 0, 2, {1}, 1, 0)}), 30, 1);
    // The new angle replaces the old 30 degrees, so the lines turn by the difference of 90. The
    // origin goes from (cos 30, sin 30) to (cos 120, sin 120), which is (-0.5, 0.866), and the
    // offset (0, 2) of the file ends at about (-1.73, -1).
    turned.setPatternAngle(120);
    EXPECT_EQ(turned.pattern.angle, 120);
    const PatternLine& t = turned.pattern.lines[0];
    EXPECT_NEAR(t.angle, 120, 1e-12);
    EXPECT_NEAR(t.origin.x, std::cos(120 * Pi / 180), 1e-12);
    EXPECT_NEAR(t.origin.y, std::sin(120 * Pi / 180), 1e-12);
    EXPECT_NEAR(t.offsetX, -2 * std::sin(120 * Pi / 180), 1e-12);
    EXPECT_NEAR(t.offsetY, 2 * std::cos(120 * Pi / 180), 1e-12);
    EXPECT_EQ(t.dashes[0], 1);
}

TEST(Hatch, MaxPatternOffsetAndSolidNames)
{
    mmHatch hatch;
    EXPECT_EQ(hatch.maxPatternOffset(), 0.0);
    hatch.pattern = hatchFormPattern(filePattern({family(0, 3, 4), family(90, 0, 2)}), 0, 1);
    // The result is 0.7 times the longest offset vector among the families: (3, 4) has length 5
    // and beats the other family's 2, which gives 3.5.
    EXPECT_NEAR(hatch.maxPatternOffset(), 0.7 * 5, 1e-12);

    // The comparison ignores case but takes the whole name, so one letter more or less is not
    // solid. The failure message prints the name's length, which tells the last three cases apart.
    const std::pair<const wchar_t*, bool> names[] = {
        {L"SOLID", true}, {L"solid", true}, {L"SoLiD", true}, {L"SOLID2", false}, {L"SOLI", false}, {L"", false},
    };
    for (const auto& [name, solid] : names)
        EXPECT_EQ(isSolidPattern(filePattern({}, name)), solid) << std::wstring(name).size();
}

// Building the boundary ------------------------------------------------------

TEST(Hatch, LoopBuildersNumberTheBoundaryAndRefuseWrongLoops)
{
    mmHatch hatch;
    hatch.addEdgeLoop();
    hatch.addPolylineLoop();
    ASSERT_EQ(hatch.loops.size(), 2u);
    EXPECT_FALSE(hatch.loops[0].isPolyline);
    EXPECT_TRUE(hatch.loops[1].isPolyline);
    EXPECT_EQ(hatch.loops[1].polyline->lineWeight, 1);
    EXPECT_EQ(hatch.loops[1].polyline->lineWeightSetting, -1);

    auto a = lineEdge(0, 0, 1, 0);
    auto b = lineEdge(1, 0, 1, 1);
    // An id set beforehand is overwritten. The hatch numbers its boundary entities in the order
    // they are added, counting on across loops: the two edges get 0 and 1, and the polyline in the
    // other loop gets 2.
    a->id = 77;
    EXPECT_TRUE(hatch.addLoopEdge(a, 0));
    EXPECT_TRUE(hatch.addLoopEdge(b, 0));
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(b->id, 1);

    mmPolyline source = makePolyline({mmPoint(0, 0, 0), mmPoint(5, 0, 0), mmPoint(5, 5, 0)}, {}, true);
    source.selected = true;
    source.id = 500;
    EXPECT_TRUE(hatch.setLoopPolyline(source, 1));
    // The loop holds a polyline of its own: the vertices and the closed flag are carried over,
    // while the source's id of 500 and its selection are not.
    const mmPolyline& copy = *hatch.loops[1].polyline;
    EXPECT_EQ(copy.vertices.count, 3);
    EXPECT_TRUE(copy.closed);
    EXPECT_EQ(copy.id, 2);
    EXPECT_FALSE(copy.selected);
    EXPECT_EQ(hatch.nextBoundaryId, 3);

    // Wrong kinds and indexes change nothing.
    EXPECT_FALSE(hatch.addLoopEdge(lineEdge(0, 0, 1, 1), 1));
    EXPECT_FALSE(hatch.addLoopEdge(lineEdge(0, 0, 1, 1), 2));
    EXPECT_FALSE(hatch.addLoopEdge(lineEdge(0, 0, 1, 1), -1));
    EXPECT_FALSE(hatch.addLoopEdge(nullptr, 0));
    EXPECT_FALSE(hatch.setLoopPolyline(source, 0));
    EXPECT_FALSE(hatch.setLoopPolyline(source, 5));
    EXPECT_EQ(hatch.loops[0].edges->size(), 2u);
    // A refused call must not use up an id, or the numbers of later entities would have holes.
    EXPECT_EQ(hatch.nextBoundaryId, 3);
}

TEST(Hatch, RecenterMakesTheBoundaryRelativeToTheCentre)
{
    mmHatch hatch;
    addLineLoop(hatch, {{10, 20}, {30, 20}, {30, 40}, {10, 40}});
    addRectLoop(hatch, 15, 25, 20, 30);
    hatch.recenter();
    // The centre of all loops together: x from 10 to 30 gives 20 and y from 20 to 40 gives 30. The
    // smaller loop lies inside and does not shift it.
    expectPoint(hatch.vertices[0], 20, 30, 0);
    ASSERT_EQ(hatch.grips.count, 1);
    expectPoint(hatch.grips[0], 20, 30, 0);
    // The hatch's own extents stay in drawing coordinates, while those of its edges become
    // relative to the origin, so the same bottom side reads 10 to 30 here and -10 to 10 below.
    expectRect(hatch.extent, 10, 20, 30, 40);
    const mmObject& first = *(*hatch.loops[0].edges)[0];
    expectPoint(first.vertices[0], -10, -10, 0);
    expectPoint(first.vertices[1], 10, -10, 0);
    expectRect(first.extent, -10, -10, 10, -10);
    expectPoint(hatch.loops[1].polyline->vertices[2], 0, 0, 0);
}

TEST(Hatch, RecenterTakesSplineEdgesOutOfTheDrawingOffset)
{
    mmHatch hatch;
    // The spline is built with a drawing offset of (1000, 2000), while its fit points are given in
    // full coordinates. After recentring, both have to be in the one frame of the hatch's origin.
    auto spline = splineEdge({mmPoint(1010, 2000, 0), mmPoint(1030, 2020, 0), mmPoint(1050, 2000, 0)}, 1000, 2000);
    addEdges(hatch, {spline, lineEdge(1050, 2000, 1010, 2000)});
    hatch.updateExtent();
    const DrawingRect before = hatch.extent;
    hatch.recenter();

    const mmPoint o = hatch.vertices[0];
    EXPECT_NEAR(o.x, 1030, 1e-3);
    EXPECT_TRUE(spline->blockRelative);
    expectPoint(spline->vertices[0], 1010 - o.x, 2000 - o.y, 0, 1e-9);
    // The curve follows its fit points into the origin's frame.
    EXPECT_NEAR(spline->curvePoints[0][0], spline->vertices[0].x, 1e-3);
    EXPECT_NEAR(spline->curvePoints[0][1], spline->vertices[0].y, 1e-3);
    // Control points lie in a flat array of x, y, z. The first one sits at the start of the curve,
    // so it must agree with the first fit point, about 1010 - 1030 = -20 in x.
    EXPECT_NEAR(spline->controlPoints[0], spline->vertices[0].x, 1e-3);
    expectRect(hatch.extent, before.minX, before.minY, before.maxX, before.maxY, 1e-3);
}

// Chaining the edges ----------------------------------------------------------

TEST(HatchChain, LinesOutOfOrderAndReversedBecomeOneOutline)
{
    mmHatch hatch;
    // The first edge stays and ends at (10, 0), which makes the last one given the second. The
    // side from (0, 10) to (10, 10) is then turned to start at (10, 10), and the left side is
    // turned to run down to (0, 0).
    addEdges(hatch, {lineEdge(0, 0, 10, 0), lineEdge(0, 10, 10, 10), lineEdge(0, 0, 0, 10), lineEdge(10, 0, 10, 10)});
    EXPECT_TRUE(hatch.chainBoundaryEdges());
    const auto& edges = *hatch.loops[0].edges;
    ASSERT_EQ(edges.size(), 4u);
    expectClosedChain(edges, 1e-12);
    expectPoint(edges[1]->vertices[0], 10, 0, 0);
    expectPoint(edges[2]->vertices[0], 10, 10, 0); // given end to start
}

TEST(HatchChain, ArcsEllipsesAndSplinesTurnToFollowTheOutline)
{
    // A first arc drawn backwards leaves at its start; the others are turned
    // as they meet: the arc and the spline reversed, the elliptical arc
    // forward.
    mmHatch hatch;
    auto first = bulgeArcEdge(1, -20, 0, 20, 0); // lower half, (-20, 0) -> (20, 0)
    first->direction = false;                     // drawn (20, 0) -> (-20, 0)
    auto upper = ellipseEdge(0, 0, 20, 10, 180, 270);      // (-20, 0) -> (0, -10)
    upper->counterClockwise = false;
    auto spline = splineEdge({mmPoint(20, 30, 0), mmPoint(10, 0, 0), mmPoint(0, -10, 0)}); // ends where the ellipse ends
    auto closing = lineEdge(20, 0, 20, 30);
    // The outline goes from (20, 0) to (-20, 0), (0, -10), (20, 30) and back to (20, 0). The edges
    // are handed over in another order, so the chain has to find the elliptical arc last in the
    // list and put it second.
    addEdges(hatch, {first, closing, spline, upper});
    hatch.chainBoundaryEdges();
    const auto& edges = *hatch.loops[0].edges;
    ASSERT_EQ(edges.size(), 4u);
    // Handles are compared, so this also shows that chaining reorders and turns the same objects
    // and does not replace them.
    EXPECT_EQ(edges[1], upper);
    EXPECT_TRUE(upper->counterClockwise);
    EXPECT_EQ(edges[2], spline);
    EXPECT_EQ(edges[3], closing);
    expectClosedChain(edges, 1e-3);
    expectPoint(spline->vertices[0], 0, -10, 0);
    expectPoint(closing->vertices[0], 20, 30, 0);
}

TEST(HatchChain, GapIsBridgedByTheNearestEndAndTheEdgeTurned)
{
    mmHatch hatch;
    // The second side ends 0.01 short of the first side's end.
    addEdges(hatch, {lineEdge(0, 0, 10, 0), lineEdge(10, 10, 10.01, 0), lineEdge(10, 10, 0, 10),
                     lineEdge(0, 10, 0, 0)});
    // From (10, 0) the nearest free end is (10.01, 0), 0.01 away, while the others are 10 or more
    // away. That is the second side's end, so the side is turned.
    hatch.chainBoundaryEdges();
    const auto& edges = *hatch.loops[0].edges;
    ASSERT_EQ(edges.size(), 4u);
    // The tolerance is just over the gap of 0.01: chaining picks and turns edges but moves no
    // point to close the gap.
    expectClosedChain(edges, 0.011);
    expectPoint(edges[1]->vertices[0], 10.01, 0, 0);

    // Edges without ends (a circle) keep their order after the rest.
    mmHatch mixed;
    auto circle = circleEdge(50, 50, 5);
    addEdges(mixed, {lineEdge(0, 0, 10, 0), circle, lineEdge(0, 0, 10, 0)});
    mixed.chainBoundaryEdges();
    EXPECT_EQ(mixed.loops[0].edges->back(), circle);
}

TEST(HatchChain, ReversedSplineStaysReversedAfterTransforms)
{
    mmHatch hatch;
    // The line ends at (40, 0), where this spline ends too, so the chain has to reverse it. The
    // control points must be reversed along with the curve points, or the next tessellation would
    // run the old way again and open the chain.
    auto spline = splineEdge({mmPoint(-40, 0, 0), mmPoint(0, 40, 0), mmPoint(40, 0, 0)});
    addEdges(hatch, {lineEdge(-40, 0, 40, 0), spline});
    hatch.chainBoundaryEdges();
    hatch.recenter();
    expectClosedChain(*hatch.loops[0].edges, 1e-3);

    // Every transform re-tessellates the curve from its control points.
    const ViewContext view = planView();
    hatch.rotate(mmPoint(0, 0, 0), 90, view);
    expectClosedChain(*hatch.loops[0].edges, 1e-3);
    EXPECT_NEAR(spline->curvePoints[0][0], spline->vertices[0].x, 1e-3);
    EXPECT_NEAR(spline->curvePoints[0][1], spline->vertices[0].y, 1e-3);
    hatch.scale(mmPoint(0, 0, 0), 2, 2, view);
    expectClosedChain(*hatch.loops[0].edges, 1e-3);
}

// Drawing ----------------------------------------------------------------------

TEST(HatchDraw, SolidFillCoversTheLoopAndLeavesTheStencilClean)
{
    REQUIRE_GL(gl);
    const ViewContext view = planView();
    auto hatch = solidRect(-40, -30, 50, 20);
    beginStencilFrame(gl, view);
    drawNormal(*hatch, view);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    GLboolean mask[4];
    // Colour writes, stencil test and scissor test must be back as they were, or whatever is drawn
    // after the hatch would be invisible or cut.
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);

    Frame frame(gl);
    for (const auto& [x, y] : Corners{{-38, -28}, {48, 18}, {0, 0}, {-38, 18}})
        EXPECT_TRUE(litAt(frame, view, x, y)) << x << "," << y;
    EXPECT_EQ(litOutside(frame, view, -40, -30, 50, 20), 0);
    // The rectangle is 90 by 50 units. The bound of 88 by 48 allows one pixel to be missing along
    // each side, so a fill with gaps in it fails.
    EXPECT_GT(frame.litCount(), 88 * 48);

    // Marks left in the stencil would show up as lit pixels here. They would also upset the next
    // hatch drawn over the same place.
    paintNonZeroStencil();
    EXPECT_EQ(Frame(gl).litCount(), 0);
}

TEST(HatchDraw, NestedLoopsLeaveAHoleAndOverlapsStayEmpty)
{
    REQUIRE_GL(gl);
    const ViewContext view = planView();
    mmHatch nested;
    addRectLoop(nested, -60, -60, 60, 60);
    // This loop runs clockwise and the outer one counterclockwise. The overlapping pair below runs
    // the same way round, so between them the tests show that direction does not matter.
    addLineLoop(nested, {{-20, -20}, {-20, 20}, {20, 20}, {20, -20}}); // the other way round
    finish(nested, solidPattern());
    beginStencilFrame(gl, view);
    drawNormal(nested, view);
    Frame frame(gl);
    EXPECT_TRUE(litAt(frame, view, 40, 0));
    EXPECT_TRUE(litAt(frame, view, -58, 58));
    EXPECT_FALSE(litAt(frame, view, 0, 0));
    EXPECT_FALSE(litAt(frame, view, 18, -18));
    EXPECT_TRUE(litAt(frame, view, 22, -22));

    mmHatch overlapping;
    addRectLoop(overlapping, -50, -50, 10, 10);
    addRectLoop(overlapping, -10, -10, 50, 50);
    finish(overlapping, solidPattern());
    beginStencilFrame(gl, view);
    drawNormal(overlapping, view);
    Frame second(gl);
    EXPECT_TRUE(litAt(second, view, -30, -30));
    EXPECT_TRUE(litAt(second, view, 30, 30));
    // This point lies in both loops. Both run counterclockwise, so a winding rule would fill it;
    // it stays empty because a point is inside when an odd number of loops surrounds it.
    EXPECT_FALSE(litAt(second, view, 0, 0));
    EXPECT_FALSE(litAt(second, view, 30, -30)); // outside both
}

TEST(HatchDraw, CurvedBoundariesAreFilled)
{
    REQUIRE_GL(gl);
    struct Case {
        const char* name;
        std::function<void(mmHatch&)> build;
        Corners inside;
        Corners outside;
    };
    // The test points lie close to the edge on either side. For radius 40, a distance of 37 is
    // inside and 43 outside, while (36, -36) is about 51 from the centre: inside the extents but
    // outside the curve.
    const Case cases[] = {
        {"circle", [](mmHatch& h) { addEdges(h, {circleEdge(0, 0, 40)}); }, {{0, 0}, {37, 0}, {0, -37}},
         {{-36, 36}, {36, -36}, {43, 0}}},
        {"two arcs",
         [](mmHatch& h) { addEdges(h, {bulgeArcEdge(1, 40, 0, -40, 0), bulgeArcEdge(1, -40, 0, 40, 0)}); },
         {{0, 0}, {0, 37}, {0, -37}}, {{-36, 36}, {36, -36}}},
        {"bulged polyline",
         [](mmHatch& h) {
             h.addPolylineLoop();
             // Two vertices with bulge 1 and the closed flag make two half circles, so this is the
             // same circle of radius 40 as in the cases before it.
             h.setLoopPolyline(makePolyline({mmPoint(-40, 0, 0), mmPoint(40, 0, 0)}, {1, 1}, true), 0);
         },
         {{0, 0}, {0, 37}, {0, -37}}, {{-36, 36}, {36, -36}}},
        {"ellipse", [](mmHatch& h) { addEdges(h, {ellipseEdge(0, 0, 60, 25)}); }, {{0, 0}, {57, 0}, {0, 22}},
         {{50, 20}, {-50, -20}, {0, 28}}},
        {"spline and line",
         [](mmHatch& h) {
             addEdges(h, {splineEdge({mmPoint(-40, 0, 0), mmPoint(0, 40, 0), mmPoint(40, 0, 0)}),
                          lineEdge(40, 0, -40, 0)});
         },
         {{0, 20}, {0, 37}, {-30, 5}}, {{-38, 35}, {38, 35}, {0, -5}}},
    };
    const ViewContext view = planView();
    for (const Case& c : cases) {
        mmHatch hatch;
        c.build(hatch);
        // The triangle fan takes an edge's points in drawing order, so the edges have to follow
        // one another before the hatch is filled.
        hatch.chainBoundaryEdges();
        finish(hatch, solidPattern());
        beginStencilFrame(gl, view);
        drawNormal(hatch, view);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
        Frame frame(gl);
        for (const auto& [x, y] : c.inside)
            EXPECT_TRUE(litAt(frame, view, x, y)) << c.name << " inside " << x << "," << y;
        for (const auto& [x, y] : c.outside)
            EXPECT_FALSE(litAt(frame, view, x, y)) << c.name << " outside " << x << "," << y;
    }
}

TEST(HatchDraw, FillFollowsTheOriginAndTheCoordinateOffset)
{
    REQUIRE_GL(gl);
    auto hatch = solidRect(1000, 2000, 1040, 2030);
    ViewContext view = planView();
    // The offset is subtracted when drawing, so a rectangle at (1000, 2000) shows from (0, 0) to
    // (40, 30). The view rectangle and the points tested below are in those reduced coordinates.
    view.offX = 1000;
    view.offY = 2000;
    view.viewRect = {-128, -128, 128, 128};
    beginStencilFrame(gl, view);
    drawNormal(*hatch, view);
    Frame frame(gl);
    EXPECT_TRUE(litAt(frame, view, 2, 2));
    EXPECT_TRUE(litAt(frame, view, 38, 28));
    EXPECT_EQ(litOutside(frame, view, 0, 0, 40, 30), 0);
}

TEST(HatchDraw, PatternFamiliesCoverTheAreaAndStayInside)
{
    REQUIRE_GL(gl);
    const ViewContext view = planView();
    // Each family puts a line at most 8 pixels from every point. Angles are
    // taken as stored: 330 is walked as a steep family, 360, 540 and -180
    // as flat ones.
    const double angles[] = {0, 30, 45, 90, 135, 170, 330, 359, 360, 540, -180};
    for (double angle : angles) {
        auto hatch = patternRect(-60, -50, 60, 50, filePattern({family(angle, 0, 8)}));
        beginStencilFrame(gl, view);
        // Raised on purpose beforehand, so that finding it clear afterwards proves that draw()
        // lowered it.
        hatchRenderStopped() = true;
        drawNormal(*hatch, view);
        EXPECT_FALSE(hatchRenderStopped()) << angle;
        Frame frame(gl);
        EXPECT_EQ(litOutside(frame, view, -60, -50, 60, 50), 0) << angle;
        // A square of 12 units measures at least 12 across in any direction, and the lines are 8
        // apart, so whatever the angle some line must pass through each block. A family that ends
        // early leaves a block dark.
        for (int bx = -60; bx < 60; bx += 12)
            for (int by = -50; by + 12 <= 50; by += 12) {
                bool any = false;
                for (int x = bx; x < bx + 12 && !any; ++x)
                    for (int y = by; y < by + 12 && !any; ++y)
                        any = litAt(frame, view, x + 0.5, y + 0.5);
                EXPECT_TRUE(any) << angle << " block " << bx << "," << by;
            }
    }
}

TEST(HatchDraw, PatternLinesLeaveHolesEmpty)
{
    REQUIRE_GL(gl);
    const ViewContext view = planView();
    mmHatch hatch;
    addRectLoop(hatch, -60, -60, 60, 60);
    addRectLoop(hatch, -30, -30, 30, 30);
    finish(hatch, filePattern({family(45, 0, 4), family(135, 0, 4)}));
    beginStencilFrame(gl, view);
    drawNormal(hatch, view);
    Frame frame(gl);
    EXPECT_EQ(litOutside(frame, view, -60, -60, 60, 60), 0);
    int inHole = 0;
    // The samples stop 2 units short of the hole's edge at 30, so pixels on the boundary itself
    // are not counted.
    for (int x = -28; x <= 28; ++x)
        for (int y = -28; y <= 28; ++y)
            inHole += litAt(frame, view, x, y) ? 1 : 0;
    EXPECT_EQ(inHole, 0);
    EXPECT_GT(frame.litCount(), 1000);
}

TEST(HatchDraw, DashesAndDots)
{
    REQUIRE_GL(gl);
    const ViewContext view = planView();
    // One horizontal family 10 apart, each line on a row of pixel centres.
    const auto litFor = [&](std::vector<double> dashes) {
        // The rectangle is centred on (-0.5, -0.5) and the pattern is counted from there, so the
        // lines fall at y = -0.5, 9.5, 19.5 and so on. A line between two rows of pixels could
        // light either one.
        auto hatch = patternRect(-50.5, -50.5, 49.5, 49.5, filePattern({family(0, 0, 10, std::move(dashes))}));
        beginStencilFrame(gl, view);
        glPointSize(1.0f);
        drawNormal(*hatch, view);
        EXPECT_FALSE(hatchRenderStopped());
        return static_cast<double>(Frame(gl).litCount());
    };
    const double continuous = litFor({});
    EXPECT_GT(continuous, 800);
    struct Case {
        const char* name;
        std::vector<double> dashes;
        double minShare;
        double maxShare;
    };
    // The shares follow from the dash lists: 5 on and 5 off is about a half, and a dot of one
    // pixel in every 4 units is about a quarter. The list {0, 0} has no length to step by, so the
    // line is drawn unbroken.
    const Case cases[] = {
        {"half dashes", {5, -5}, 0.4, 0.6},
        {"dots", {0, -4}, 0.15, 0.35},
        {"dots without length draw continuous lines", {0, 0}, 0.95, 1.05},
    };
    for (const Case& c : cases) {
        const double share = litFor(c.dashes) / continuous;
        EXPECT_GE(share, c.minShare) << c.name;
        EXPECT_LE(share, c.maxShare) << c.name;
    }
}

TEST(HatchDraw, TooFinePatternStopsAndRaisesTheWarningFlag)
{
    REQUIRE_GL(gl);
    const ViewContext view = planView();
    struct Case {
        const char* name;
        HatchPattern pattern;
    };
    // Each beyond the budget of segments one hatch may take.
    const Case cases[] = {
        {"too many lines", filePattern({family(0, 0, 0.00005)})},
        {"steep family", filePattern({family(90, 0, 0.00005)})},
        {"later family", filePattern({family(0, 0, 10), family(45, 0, 0.00005)})},
        {"too many dashes", filePattern({family(0, 0, 10, {0.0005, -0.0005})})},
        {"no offset", filePattern({family(0, 0, 0)})},
        {"offset along the lines only", filePattern({family(30, 5, 0)})},
    };
    for (const Case& c : cases) {
        auto hatch = patternRect(-50, -50, 50, 50, c.pattern);
        beginStencilFrame(gl, view);
        drawNormal(*hatch, view);
        EXPECT_TRUE(hatchRenderStopped()) << c.name;
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST)) << c.name;
        EXPECT_EQ(litOutside(Frame(gl), view, -50, -50, 50, 50), 0) << c.name;
    }
    // The families drawn before the stop stay.
    auto later = patternRect(-50, -50, 50, 50, filePattern({family(0, 0, 10), family(45, 0, 0.00005)}));
    beginStencilFrame(gl, view);
    drawNormal(*later, view);
    // The horizontal family alone gives about ten lines of 100 pixels; the bound fails if the stop
    // in the second family also threw the first away.
    EXPECT_GT(Frame(gl).litCount(), 900);

    // Every hatch clears the flag when it starts: a later complete hatch
    // leaves it clear.
    auto fine = patternRect(-50, -50, 50, 50, filePattern({family(0, 0, 10)}));
    drawNormal(*fine, view);
    EXPECT_FALSE(hatchRenderStopped());
}

TEST(HatchDraw, FinePatternsOverLargeAreasAreDrawnWhole)
{
    REQUIRE_GL(gl);
    // 256 pixels show 1280 units: every pixel of the area has lines through
    // it when the families reach across the whole of it.
    const ViewContext view = planView(0.2f);
    struct Case {
        const char* name;
        HatchPattern pattern;
        double scale;
    };
    const Case cases[] = {
        {"ANSI31 at scale 1 (0.125 apart at 45 degrees)", filePattern({family(45, 0, 0.125)}), 1.0},
        {"ANSI31 at scale 0.5", filePattern({family(45, 0, 0.125)}), 0.5},
        {"crossed families", filePattern({family(0, 0, 1), family(90, 0, 1)}), 1.0},
        {"dashed steep family", filePattern({family(60, 0, 2, {20, -5})}), 1.0},
    };
    for (const Case& c : cases) {
        mmHatch hatch;
        addRectLoop(hatch, -500, -500, 500, 500);
        finish(hatch, c.pattern, 0.0, c.scale);
        beginStencilFrame(gl, view);
        hatchRenderStopped() = true;
        drawNormal(hatch, view);
        EXPECT_FALSE(hatchRenderStopped()) << c.name;
        Frame frame(gl);
        // The samples reach out to 450 of 500 in all four corners, where a family that starts late
        // or ends early would leave a gap.
        for (double x : {-450.0, -250.0, 250.0, 450.0})
            for (double y : {-450.0, -250.0, 250.0, 450.0})
                EXPECT_TRUE(litNear(frame, screenX(view, x), screenY(view, y))) << c.name << " at " << x << "," << y;
        EXPECT_EQ(litOutside(frame, view, -500, -500, 500, 500, 10.0), 0) << c.name;
    }
}

TEST(HatchDraw, BaseLineNudgedByRoundingDoesNotStopTheWalk)
{
    REQUIRE_GL(gl);
    // A vertical dashed family whose base line starts left of the box, as in
    // a tile of a real pattern: aligning it moves it left by a rounding
    // error, which must not read as lines moving down.
    const ViewContext view = planView(4.0f);
    // In hatch form the second family's offset of about (-5.77, 10.0), along and across its lines,
    // becomes about (-10.0, -5.77): the next line lies to the left and is shifted down along
    // itself.
    auto hatch = patternRect(0, 0, 30, 30,
                             filePattern({family(-30, 0, 11.54765659064063, {10.58533813222201, -0.9623034665656376}),
                                          family(90, -5.773820799393825, 10.00056828944876,
                                                 {1.924606933131275, -9.623034665656375}, -0.8333775336237924,
                                                 0.4811517332828187)}));
    beginStencilFrame(gl, view);
    drawNormal(*hatch, view);
    EXPECT_FALSE(hatchRenderStopped());
}

TEST(HatchDraw, StoppedPatternIsReportedOncePerChangeNotPerRepaint)
{
    REQUIRE_GL(gl);
    const ViewContext view = planView();
    auto hatch = patternRect(-50, -50, 50, 50, filePattern({family(0, 0, 0.00005)}));
    // Tells whether this one draw raised the flag. The flag reports a stop that is new, not that
    // the hatch is incomplete: the repaint below is just as incomplete and leaves it clear.
    const auto drawnStops = [&] {
        beginStencilFrame(gl, view);
        drawNormal(*hatch, view);
        return hatchRenderStopped();
    };
    EXPECT_TRUE(drawnStops());
    EXPECT_FALSE(drawnStops()) << "a repaint";
    ViewContext moved = view;
    moved.offX = 7;
    beginStencilFrame(gl, moved);
    drawNormal(*hatch, moved);
    EXPECT_FALSE(hatchRenderStopped()) << "another view offset";
    // A clone shares the walked lines and what was said about them.
    auto copy = hatch->clone(nullptr, 0.0f);
    beginStencilFrame(gl, view);
    copy->draw(view, DrawModeNormal, 3, true);
    EXPECT_FALSE(hatchRenderStopped()) << "a clone";

    // A moved hatch keeps its lines; a changed pattern is walked again.
    hatch->move(3, 4, view);
    EXPECT_FALSE(drawnStops()) << "after a move";
    // Halves the spacing to 0.000025, which is still too fine. The lines are walked anew and the
    // stop is reported again, once.
    ASSERT_TRUE(hatch->setPatternScale(0.5));
    EXPECT_TRUE(drawnStops()) << "after a new scale";
    EXPECT_FALSE(drawnStops()) << "a repaint after the new scale";
}

// Moves shift the extents by amounts that change their size in the last
// bits; the walked lines must survive them all the same.
TEST(HatchLinesCache, MovesAndViewsKeepTheWalkedLines)
{
    auto hatch = patternRect(-50.3, -50.1, 49.7, 49.9, filePattern({family(45, 0, 0.7)}));
    // The address serves as identity: while patternLines() returns the same object, the lines have
    // not been walked again.
    const HatchLines* walked = &hatch->patternLines();
    const ViewContext view = planView();
    for (const double step : {0.1, 0.3, 1e5 + 0.1, -7.77, 1e-7, 123456.789}) {
        hatch->move(step, -step / 3.0, view);
        EXPECT_EQ(&hatch->patternLines(), walked) << "after a move by " << step;
    }
    ASSERT_TRUE(hatch->setPatternScale(0.5));
    EXPECT_NE(&hatch->patternLines(), walked) << "a new scale walks again";
}

TEST(HatchDraw, CoarsePatternEndsWithoutWarning)
{
    REQUIRE_GL(gl);
    const ViewContext view = planView();
    // A first family spaced wider than the hatch is high draws nothing.
    auto wide = patternRect(-50, -40, 50, 40, filePattern({family(0, 0, 100), family(90, 0, 5)}));
    beginStencilFrame(gl, view);
    drawNormal(*wide, view);
    // Ending a pattern because it is too coarse is a normal end and leaves the flag clear. The
    // spacing of 100 exceeds the height of 80, and the pixel count of 0 shows that the vertical
    // family after it is not drawn either.
    EXPECT_FALSE(hatchRenderStopped());
    EXPECT_EQ(Frame(gl).litCount(), 0);

    // A later family whose dashes are longer than the hatch is high ends the
    // pattern: only the vertical family before it is drawn.
    auto later = patternRect(-50, -40, 50, 40, filePattern({family(90, 0, 10), family(0, 0, 5, {200, -10})}));
    beginStencilFrame(gl, view);
    drawNormal(*later, view);
    EXPECT_FALSE(hatchRenderStopped());
    Frame frame(gl);
    EXPECT_GT(frame.litCount(), 500);
    int litRowPixels = 0;
    for (int x = -48; x <= 48; ++x)
        litRowPixels += litAt(frame, view, x, 0.5) ? 1 : 0;
    EXPECT_LT(litRowPixels, 30); // crossings of the vertical lines only
}

TEST(HatchDraw, StencilAndScissorOutsideTheHatchAreKept)
{
    REQUIRE_GL(gl);
    const ViewContext view = planView();
    auto hatch = patternRect(-20, -20, 20, 20, filePattern({family(0, 0, 4), family(60, 0, 4)}));
    beginStencilFrame(gl, view);
    // Odd stencil everywhere: pattern lines run far beyond the hatch, but
    // must not show outside it.
    glClearStencil(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // The caller's scissor box is wider than the hatch, which ends at pixel column 148. draw() may
    // narrow the box while it works but has to put back this width of 200.
    glScissor(0, 0, 200, 256);
    drawNormal(*hatch, view);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[2], 200);
    // Switched off so that the stencil painting further down reaches the whole frame.
    glDisable(GL_SCISSOR_TEST);
    Frame frame(gl);
    EXPECT_GT(frame.litCount(), 100);
    EXPECT_EQ(litOutside(frame, view, -20, -20, 20, 20), 0);

    // The stencil is 0 under the hatch and untouched elsewhere.
    paintNonZeroStencil();
    Frame stencil(gl);
    int underHatch = 0;
    for (int x = -20; x <= 20; ++x)
        for (int y = -20; y <= 20; ++y)
            underHatch += litAt(stencil, view, x, y) ? 1 : 0;
    EXPECT_EQ(underHatch, 0);
    // Both points are clear of the hatch, the first at column 188 and so still within the caller's
    // scissor box. Their stencil must keep the value it was cleared to.
    EXPECT_TRUE(litAt(stencil, view, 60, 0));
    EXPECT_TRUE(litAt(stencil, view, 0, -60));
}

TEST(HatchDraw, SelectedLooks)
{
    REQUIRE_GL(gl);
    const ViewContext view = planView();
    auto solid = solidRect(-40, -40, 40, 40);
    beginStencilFrame(gl, view);
    drawNormal(*solid, view);
    const int normal = Frame(gl).litCount();
    // The boundary's selected look sets the background grey; the stipple
    // lets part of the normal fill show.
    solid->draw(view, DrawModeSelected, 3, true);
    const int selected = Frame(gl).litCount();
    EXPECT_LT(selected, normal / 2);
    EXPECT_GT(selected, normal / 10);
    // A stipple left on would thin out whatever is drawn next; the line stipple is checked for the
    // same reason below.
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));

    // Pattern lines: the selected pass dashes them in the background grey.
    auto lines = patternRect(-40.5, -40.5, 39.5, 39.5, filePattern({family(0, 0, 10)}));
    beginStencilFrame(gl, view);
    drawNormal(*lines, view);
    const int solidLines = Frame(gl).litCount();
    lines->draw(view, DrawModeSelected, 3, true);
    const int dashed = Frame(gl).litCount();
    // About half of the line pixels should be overdrawn. The range of three to seven tenths leaves
    // room for where the dashes begin on each line.
    EXPECT_GT(dashed, solidLines * 3 / 10);
    EXPECT_LT(dashed, solidLines * 7 / 10);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
}

TEST(HatchDraw, GripAtTheOrigin)
{
    REQUIRE_GL(gl);
    const ViewContext view = planView();
    auto hatch = solidRect(0, 0, 40, 20); // origin (20, 10)
    struct Case {
        bool hover;
        bool hot;
        int r, g, b;
    };
    // A plain grip is blue, one under the cursor green and a hot one red. The last case sets both
    // flags: hot wins over hover.
    const Case cases[] = {{false, false, 0, 127, 255}, {true, false, 25, 204, 25}, {true, true, 204, 25, 25}};
    for (const Case& c : cases) {
        hatch->grips[0].hover = c.hover;
        hatch->grips[0].selected = c.hot;
        beginStencilFrame(gl, view);
        hatch->draw(view, DrawModeGrips, 3, true);
        Frame frame(gl);
        const int px = screenX(view, 20);
        const int py = screenY(view, 10);
        // The tolerance of 2 allows for rounding when the colour is stored as bytes.
        EXPECT_NEAR(frame.r(px, py), c.r, 2);
        EXPECT_NEAR(frame.g(px, py), c.g, 2);
        EXPECT_NEAR(frame.b(px, py), c.b, 2);
        EXPECT_FALSE(litAt(frame, view, 35, 5)); // no fill in grip mode
    }
}

// Picking ------------------------------------------------------------------------

TEST(Hatch, PickedThroughItsBoundaryAndItsFill)
{
    auto hatch = solidRect(10, 10, 50, 50); // origin (30, 30)
    const ViewContext view = planView();
    EXPECT_TRUE(hatch->hitTest(screenX(view, 10), screenY(view, 30), view, true));
    // Three units above the top side and still a hit, so picking has some reach beyond the
    // boundary. The next check is 20 units from any side and can only hit through the fill.
    EXPECT_TRUE(hatch->hitTest(screenX(view, 32), screenY(view, 53), view, true));
    EXPECT_TRUE(hatch->hitTest(screenX(view, 30), screenY(view, 30), view, true));
    EXPECT_FALSE(hatch->hitTest(screenX(view, -30), screenY(view, 30), view, true));

    EXPECT_TRUE(hatch->crossesRect({5, 25, 15, 35}, view, true));
    // This rectangle crosses no side of the boundary: the sides lie at 10 and 50.
    EXPECT_TRUE(hatch->crossesRect({25, 25, 35, 35}, view, true)) << "inside the solid fill";
    EXPECT_FALSE(hatch->crossesRect({60, 25, 70, 35}, view, true));

    // With a coordinate offset the boundary is presented less it.
    ViewContext shifted = planView();
    shifted.offX = 100;
    shifted.offY = 100;
    // With an offset of 100 the left side at x = 10 is presented at -90 and the middle height of
    // 30 at -70. The screen position uses the unshifted view because these numbers are already
    // less the offset.
    EXPECT_TRUE(hatch->hitTest(screenX(view, -90), screenY(view, -70), shifted, false));
    EXPECT_TRUE(hatch->crossesRect({-95, -75, -85, -65}, shifted, false));
    EXPECT_TRUE(hatch->crossesRect({-75, -75, -65, -65}, shifted, false)) << "inside the fill";
    EXPECT_FALSE(hatch->crossesRect({-45, -75, -35, -65}, shifted, false)) << "beside it";
}

TEST(Hatch, PickedInsideItsAreaOutsideItsHoles)
{
    // Horizontal lines 20 apart through y = 0 of a circle of radius 60 with
    // a square hole; a rectangle of lines 20 apart around it.
    const ViewContext view = planView();
    mmHatch round;
    addEdges(round, {circleEdge(0, 0, 60)});
    addRectLoop(round, -15, -15, 15, 15);
    finish(round, filePattern({family(0, 0, 20)}));
    mmHatch arcs;
    addEdges(arcs, {bulgeArcEdge(1, 60, 0, -60, 0), bulgeArcEdge(1, -60, 0, 60, 0)});
    arcs.chainBoundaryEdges();
    finish(arcs, filePattern({family(0, 0, 20)}));
    mmHatch bulged;
    bulged.addPolylineLoop();
    bulged.setLoopPolyline(makePolyline({mmPoint(-60, 0, 0), mmPoint(60, 0, 0)}, {1, 1}, true), 0);
    finish(bulged, filePattern({family(0, 0, 20)}));
    mmHatch oval;
    addEdges(oval, {ellipseEdge(0, 0, 60, 60)});
    finish(oval, filePattern({family(0, 0, 20)}));
    struct Case {
        const char* name;
        double x;
        double y;
        bool picked;
    };
    // Inside the area a hatch is picked between its lines too: (40, 30) is 10 units from the
    // nearest line and counts. The point (55, 60) lies on the height of a line and within the
    // extents, but about 81 from the centre, outside the radius of 60.
    const Case cases[] = {
        {"on a pattern line inside", 40, 20, true},
        {"near a pattern line inside", 40, 22, true},
        {"between pattern lines", 40, 30, true},
        {"on a pattern line in the hole", 5, 0, false},
        {"between pattern lines in the hole", 5, 10, false},
        {"on a line's extension in the extents' corner", 55, 60, false},
        {"on the boundary", 0, -60, true},
    };
    const std::pair<const char*, const mmHatch*> hatches[] = {
        {"circle with a hole", &round}, {"two arcs", &arcs}, {"bulged polyline", &bulged}, {"ellipse", &oval}};
    for (const auto& [shape, hatch] : hatches) {
        for (const Case& c : cases) {
            if (hatch != &round && c.x == 5)
                continue; // only the first has the hole
            EXPECT_EQ(hatch->hitTest(screenX(view, c.x), screenY(view, c.y), view, true), c.picked)
                << c.name << ", " << shape;
        }
    }
    // With a coordinate offset the fill is presented less it.
    ViewContext shifted = planView();
    shifted.offX = 100;
    shifted.offY = 100;
    // With the offset of 100 added back, these three points are (40, 30), (5, 10) and (55, 60),
    // the same places as in the table above.
    EXPECT_TRUE(round.hitTest(screenX(view, -60), screenY(view, -70), shifted, false));
    EXPECT_FALSE(round.hitTest(screenX(view, -95), screenY(view, -90), shifted, false)) << "in the hole";
    EXPECT_FALSE(round.hitTest(screenX(view, -45), screenY(view, -40), shifted, false)) << "in the corner";
}

TEST(Hatch, SnapsAtTheOriginGripOnly)
{
    auto hatch = solidRect(10, 10, 50, 50);
    const ViewContext view = planView();
    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint | SnapModeNearest, 0, 0);
    // The cursor is one unit off the centre in each direction, and the snap returns the exact
    // origin (30, 30), not the cursor's place.
    EXPECT_TRUE(hatch->snapPoint(0, false, screenX(view, 31), screenY(view, 29), snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindEndPoint);
    EXPECT_NEAR(snap.x, 30, 1e-9);
    EXPECT_NEAR(snap.y, 30, 1e-9);

    SnapInfo corner;
    corner.beginPass(SnapModeEndPoint | SnapModeNearest, 0, 0);
    // The corner is an end of two sides and a nearest point as well, yet it gives nothing:
    // snapping does not look at the boundary.
    EXPECT_FALSE(hatch->snapPoint(0, false, screenX(view, 10), screenY(view, 10), corner, view, true));
}

TEST(Hatch, SelectionReachesEveryBoundaryEntity)
{
    mmHatch hatch;
    addLineLoop(hatch, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    addRectLoop(hatch, 2, 2, 4, 4);
    finish(hatch, solidPattern());
    int count = 0;
    // The return value is the change in the number of selected entities: four edges and one
    // polyline, with the hatch itself not counted. Clearing the selection returns -5 and takes the
    // running count back to 0.
    EXPECT_EQ(hatch.setSelected(true, count), 5);
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(hatch.selected);
    EXPECT_TRUE((*hatch.loops[0].edges)[3]->selected);
    EXPECT_TRUE(hatch.loops[1].polyline->selected);
    EXPECT_EQ(hatch.setSelected(false, count), -5);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(hatch.loops[1].polyline->selected);
}

// Editing ---------------------------------------------------------------------

TEST(HatchEdit, MoveChangesOnlyTheOrigin)
{
    mmHatch hatch;
    addLineLoop(hatch, {{10, 10}, {50, 10}, {50, 50}, {10, 50}});
    finish(hatch, solidPattern());
    hatch.move(5, -5, planView());
    expectPoint(hatch.vertices[0], 35, 25, 0);
    expectPoint(hatch.grips[0], 35, 25, 0);
    // Still -20, which is 10 less the old centre of 30: the boundary is stored relative to the
    // origin, so a move does not touch the edges.
    expectPoint((*hatch.loops[0].edges)[0]->vertices[0], -20, -20, 0);
    expectRect(hatch.extent, 15, 5, 55, 45);
}

TEST(HatchEdit, RotateAndScaleTurnTheBoundaryNotThePattern)
{
    const HatchPattern pattern = filePattern({family(0, 0, 2, {1, -1})});
    mmHatch rotated;
    addLineLoop(rotated, {{10, 10}, {50, 10}, {50, 50}, {10, 50}});
    finish(rotated, pattern);
    const std::vector<PatternLine> lines = rotated.pattern.lines;
    rotated.rotate(mmPoint(0, 0, 0), 90, planView());
    expectPoint(rotated.vertices[0], -30, 30, 0, 1e-9);
    // The edges turn about the hatch's origin while the origin turns about the base point: the
    // relative corner (-20, -20) becomes (20, -20), and the centre goes from (30, 30) to (-30,
    // 30).
    expectPoint((*rotated.loops[0].edges)[0]->vertices[0], 20, -20, 0, 1e-9);
    expectRect(rotated.extent, -50, 10, -10, 50, 1e-9);
    EXPECT_EQ(rotated.pattern.lines[0].angle, lines[0].angle);
    EXPECT_EQ(rotated.pattern.lines[0].offsetY, lines[0].offsetY);

    // The base point is in view coordinates.
    ViewContext shifted = planView();
    shifted.offX = 10;
    shifted.offY = 10;
    mmHatch turnedAboutCorner;
    addLineLoop(turnedAboutCorner, {{10, 10}, {50, 10}, {50, 50}, {10, 50}});
    finish(turnedAboutCorner, pattern);
    // With an offset of 10 the view's (0, 0) is (10, 10) in the drawing. A half turn about that
    // corner takes the range 10 to 50 to -30 to 10.
    turnedAboutCorner.rotate(mmPoint(0, 0, 0), 180, shifted);
    expectRect(turnedAboutCorner.extent, -30, -30, 10, 10, 1e-9);

    mmHatch scaled;
    addLineLoop(scaled, {{10, 10}, {50, 10}, {50, 50}, {10, 50}});
    finish(scaled, pattern);
    // The boundary takes both factors, so the centre (30, 30) goes to (60, 90). A pattern has a
    // single scale and takes the one for x: the line distance grows from 2 to 4 and the dash from
    // 1 to 2.
    scaled.scale(mmPoint(0, 0, 0), 2, 3, planView());
    expectPoint(scaled.vertices[0], 60, 90, 0);
    expectRect(scaled.extent, 20, 30, 100, 150);
    EXPECT_EQ(scaled.pattern.scale, 2);
    EXPECT_NEAR(scaled.pattern.lines[0].offsetY, 4, 1e-12);
    EXPECT_NEAR(scaled.pattern.lines[0].dashes[0], 2, 1e-12);
}

TEST(HatchEdit, MirrorKeepsTheChainClosedAndOrdered)
{
    mmHatch hatch;
    addEdges(hatch, {lineEdge(10, 10, 50, 10), lineEdge(50, 10, 50, 50), bulgeArcEdge(0.5, 50, 50, 10, 50),
                     lineEdge(10, 50, 10, 10)});
    finish(hatch, solidPattern());
    const DrawingRect before = hatch.extent;
    const std::vector<PatternLine> lines = hatch.pattern.lines;
    hatch.mirror(mmPoint(0, 0, 0), mmPoint(0, 10, 0), planView());
    EXPECT_NEAR(hatch.vertices[0].x, -(before.minX + before.maxX) / 2, 1e-9);
    // In a mirror across the y axis the x limits change sign and places: 10 to 50 becomes -50 to
    // -10. The arc rises 0.5 * 20 = 10 above its chord, so the upper limit is 60 before and after.
    expectRect(hatch.extent, -before.maxX, before.minY, -before.minX, before.maxY, 1e-9);
    expectClosedChain(*hatch.loops[0].edges, 1e-6);
    EXPECT_EQ(hatch.pattern.lines[0].angle, lines[0].angle);
}

// Arcs and elliptical arcs running either way: after a mirror every edge
// keeps its place in the loop and its outline starts at the image of where
// it started, so a spline edge kept by its index stays in its place, its
// points mirrored.
TEST(HatchEdit, MirrorKeepsEveryEdgeInItsPlaceRunningFromTheImageOfItsStart)
{
    // The slanted axis mixes x and y. The far one puts the images near y = 4,000,000, where a
    // result put together from large differences would lose its last digits.
    const struct {
        const char* name;
        mmPoint p1, p2;
    } axes[] = {
        {"upright", mmPoint(0, 0, 0), mmPoint(0, 10, 0)},
        {"slanted", mmPoint(2, 1, 0), mmPoint(5, 3, 0)},
        {"level, far away", mmPoint(1e6, 2e6, 0), mmPoint(1e6 + 7, 2e6, 0)},
    };
    for (const auto& axis : axes) {
        SCOPED_TRACE(axis.name);
        auto dip = ellipseEdge(5, 6, 5, 3, 180, 360);
        // Drawn against its angles, this lower half runs from (10, 6) through (5, 3) to (0, 6).
        // That makes it start where the arc before it ends.
        dip->counterClockwise = false;
        mmHatch hatch;
        addEdges(hatch, {lineEdge(0, 0, 10, 0), bulgeArcEdge(0.5, 10, 0, 10, 6), dip, lineEdge(0, 6, 0, 0)});
        finish(hatch, solidPattern());
        // Names its place by an index into the loop's edge list, so edges must not change places
        // in a mirror. The control points are flat x, y, z triples relative to the origin, here
        // (5, -6) and (8, -3); they are set after finish(), when that frame is settled.
        HatchLoop::KeptSpline kept;
        kept.edge = 2;
        kept.controlPoints = {5, -6, 0, 8, -3, 0};
        hatch.loops[0].keptSplines = {kept};
        // Reads the hatch's origin at the time of the call, so it has to be used before mirror()
        // moves the origin.
        const auto imageOf = [&](const mmPoint& relative) {
            mmPoint image;
            mirrorPoint(mmPoint(relative.x + hatch.origin().x, relative.y + hatch.origin().y, 0), axis.p1, axis.p2,
                        0, 0, image);
            return image;
        };
        // Copies the list of handles, not the edges. It can show later that the order is
        // unchanged, but the edges themselves will have moved, so their starting points are saved
        // separately first.
        const HatchLoop::EdgeList before = *hatch.loops[0].edges;
        ASSERT_NO_FATAL_FAILURE(expectClosedChain(before, 1e-9));
        std::vector<mmPoint> starts;
        for (const auto& e : before)
            starts.push_back(imageOf(outlineEnds(*e).first));
        for (std::size_t k = 0; k < 2; ++k)
            starts.push_back(imageOf(mmPoint(kept.controlPoints[3 * k], kept.controlPoints[3 * k + 1], 0)));

        hatch.mirror(axis.p1, axis.p2, planView());

        const HatchLoop::EdgeList& after = *hatch.loops[0].edges;
        ASSERT_EQ(after, before);
        expectClosedChain(after, 1e-6);
        std::vector<mmPoint> moved;
        for (const auto& e : after)
            moved.push_back(outlineEnds(*e).first);
        ASSERT_EQ(hatch.loops[0].keptSplines.size(), 1u);
        const HatchLoop::KeptSpline& mirrored = hatch.loops[0].keptSplines[0];
        EXPECT_EQ(mirrored.edge, 2u);
        ASSERT_EQ(mirrored.controlPoints.size(), 6u);
        for (std::size_t k = 0; k < 2; ++k)
            moved.push_back(mmPoint(mirrored.controlPoints[3 * k], mirrored.controlPoints[3 * k + 1], 0));
        for (std::size_t i = 0; i < moved.size(); ++i) {
            // Both sides are compared in drawing coordinates, with the new origin added, so it
            // does not matter where the mirror puts the origin as long as the sum is right.
            EXPECT_NEAR(moved[i].x + hatch.origin().x, starts[i].x, 1e-6) << "point " << i;
            EXPECT_NEAR(moved[i].y + hatch.origin().y, starts[i].y, 1e-6) << "point " << i;
        }
    }
}

TEST(HatchDraw, MirroredAndRotatedHatchesStillFill)
{
    REQUIRE_GL(gl);
    const ViewContext view = planView();
    mmHatch hatch;
    // The curved side is given from its far end, so the chain reverses it.
    addEdges(hatch, {lineEdge(-40, -30, 40, -30),
                     splineEdge({mmPoint(0, 40, 0), mmPoint(35, 10, 0), mmPoint(40, -30, 0)}),
                     lineEdge(0, 40, -40, -30)});
    hatch.chainBoundaryEdges();
    finish(hatch, solidPattern());
    hatch.mirror(mmPoint(-100, 0, 0), mmPoint(100, 0, 0), view); // upside down
    hatch.rotate(mmPoint(0, 0, 0), 180, view);                    // up again, left for right
    beginStencilFrame(gl, view);
    drawNormal(hatch, view);
    Frame frame(gl);
    // The mirror and the half turn together swap left and right, so the bulging side is now on the
    // left. (-30, 5) is inside because of it, while (30, 20) lies outside the straight side.
    for (const auto& [x, y] : Corners{{0, 0}, {-25, 0}, {20, -20}, {-30, 5}})
        EXPECT_TRUE(litAt(frame, view, x, y)) << x << "," << y;
    for (const auto& [x, y] : Corners{{30, 20}, {0, -35}, {-38, 35}})
        EXPECT_FALSE(litAt(frame, view, x, y)) << x << "," << y;
}

// Copies ------------------------------------------------------------------------

TEST(Hatch, AssignMakesDeepCopiesThatKeepTheEdgeIds)
{
    mmHatch source;
    source.color = 0x00FF00;
    source.layerId = 3;
    source.style = 2;
    source.id = 42;
    source.extData.push_back(ObjectExtData{});
    // One edge of each kind that a boundary can hold, and last a plain entity, which gets an id
    // here but is left out of copies. Being last, it does not shift the indexes compared below.
    addEdges(source, {lineEdge(0, 0, 10, 0), bulgeArcEdge(1, 10, 0, 0, 0), ellipseEdge(5, 5, 2, 1),
                      circleEdge(5, 5, 1),
                      splineEdge({mmPoint(0, 0, 0), mmPoint(1, 1, 0), mmPoint(2, 0, 0)}),
                      makePooledEntity<mmObject>()});
    addRectLoop(source, 1, 1, 2, 2);
    finish(source, filePattern({family(30, 0, 1, {1, -1})}), 15, 2);
    source.selected = true;

    auto cloned = source.clone(nullptr, 0.0f);
    ASSERT_EQ(cloned->typeCode, EntityTypeHatch);
    const auto& copy = static_cast<const mmHatch&>(*cloned);
    EXPECT_TRUE(copy.selected);
    EXPECT_EQ(copy.color, 0x00FF00);
    EXPECT_EQ(copy.layerId, 3);
    EXPECT_EQ(copy.style, 2);
    EXPECT_EQ(copy.id, 42);
    EXPECT_EQ(copy.extData.size(), 1u);
    // The copied entities keep the ids they had and take none from the copy's own counter, which
    // stays at 0. The source has given out 7: six for the edges and one for the polyline.
    EXPECT_EQ(copy.nextBoundaryId, 0);
    EXPECT_EQ(source.nextBoundaryId, 7);
    expectPoint(copy.vertices[0], source.vertices[0].x, source.vertices[0].y, 0);
    expectRect(copy.extent, source.extent.minX, source.extent.minY, source.extent.maxX, source.extent.maxY);
    EXPECT_EQ(copy.pattern.name, L"TEST");
    EXPECT_EQ(copy.pattern.angle, 15);
    EXPECT_EQ(copy.pattern.scale, 2);
    ASSERT_EQ(copy.pattern.lines.size(), 1u);
    EXPECT_EQ(copy.pattern.lines[0].dashes, source.pattern.lines[0].dashes);

    ASSERT_EQ(copy.loops.size(), 2u);
    const auto& edges = *copy.loops[0].edges;
    ASSERT_EQ(edges.size(), 5u); // the plain entity is not a boundary kind
    const auto& sourceEdges = *source.loops[0].edges;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_NE(edges[i], sourceEdges[i]);
        EXPECT_EQ(edges[i]->typeCode, sourceEdges[i]->typeCode);
        EXPECT_EQ(edges[i]->id, sourceEdges[i]->id);
    }
    EXPECT_NE(copy.loops[1].polyline, source.loops[1].polyline);
    EXPECT_EQ(copy.loops[1].polyline->id, source.loops[1].polyline->id);

    // Changing the copy leaves the source alone.
    edges[0]->vertices[0].x = 999;
    copy.loops[1].polyline->vertices[0].x = 999;
    EXPECT_NE(sourceEdges[0]->vertices[0].x, 999);
    EXPECT_NE(source.loops[1].polyline->vertices[0].x, 999);

    // Assigning again replaces the loops instead of adding to them.
    mmHatch target;
    mmHatch::assign(target, source);
    mmHatch::assign(target, source);
    EXPECT_EQ(target.loops.size(), 2u);
}

TEST(Hatch, FactoryCreatesClonesAndCopiesHatches)
{
    auto created = createEntity(EntityTypeHatch);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->typeCode, EntityTypeHatch);

    auto source = solidRect(0, 0, 10, 10);
    source->selected = true;
    EntityPtr clone;
    cloneEntity(*source, clone, nullptr, 0.0f);
    ASSERT_NE(clone, nullptr);
    // cloneEntity() gives an unselected clone, unlike clone() called directly, which keeps the
    // selection in AssignMakesDeepCopiesThatKeepTheEdgeIds.
    EXPECT_FALSE(clone->selected);
    EXPECT_EQ(static_cast<mmHatch&>(*clone).loops.size(), 1u);
    EXPECT_TRUE(static_cast<mmHatch&>(*clone).solid);

    // copyEntity empties the target's points first; vertex 0 comes back.
    EntityPtr target = makePooledEntity<mmHatch>();
    EXPECT_TRUE(copyEntity(target, *source, nullptr, 0.0f));
    // Without this vertex the hatch would have no origin for its relative boundary. It must come
    // from the source, whose centre is (5, 5).
    ASSERT_EQ(target->vertices.count, 1);
    expectPoint(target->vertices[0], 5, 5, 0);
    ASSERT_EQ(target->grips.count, 1);
    expectRect(target->extent, 0, 0, 10, 10);
}
