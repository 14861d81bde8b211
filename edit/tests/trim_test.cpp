/*
 * Trims lines, circles, arcs, ellipses, polylines and splines at a pick point and checks the
 * pieces left over. A test builds its entities, fills the set of cutting edges, notes the entity
 * count, calls trimEntity and reads what was added since. The trim adds pieces and leaves the
 * original in place; erasing it is a separate step for the caller. The edge set must be filled
 * after the last edge is added, because it is a list of ids taken at that moment. Angles are
 * mostly compared modulo a full turn, since one arc can be written in several ways.
 */
#include "geometry_edit_fixture.h"

#include "pooled_entity.h"
#include "replacement_undo.h"
#include "text.h"
#include "trim.h"
#include "trim_cuts.h"

#include <cmath>
#include <functional>

namespace {

// An angle in degrees brought into [0, 360).
double turn(double degrees)
{
    // fmod keeps the sign of its input, so the inner result lies between -360 and 360. Adding 360
    // makes it positive and the outer fmod takes off the surplus: -90 gives 270, 630 gives 270 and
    // 360 gives 0.
    return std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
}

// The expected form of one piece. The type decides which list is read: lines use the points, arcs
// the values, polylines both. An ellipse row puts its start and end parameters in the values.
struct ShapePiece {
    int type;
    std::vector<std::pair<double, double>> points; // line ends or polyline vertices
    std::vector<double> values;                    // arc: cx, cy, r, start, end; polyline: bulges
};

class TrimTest : public GeometryEditTest {
protected:
    // Every live entity becomes a cutting edge, as TRIM's "select all".
    void allAreEdges()
    {
        // Clearing first drops ids left from an earlier table row, whose entities went with the
        // drawing reset. The entity to be trimmed lands in the set too, so the trim itself has to
        // keep it from cutting itself.
        view.commandParams.idSet.clear();
        for (const auto& e : space().entities)
            if (!e->erased)
                view.commandParams.idSet.insert(e->id);
    }
};

TEST_F(TrimTest, LineBetweenTwoEdgesLeavesBothOuterPieces)
{
    mmLine& h = line(0, 0, 10, 0);
    line(3, -5, 3, 5);
    line(7, -5, 7, 5);
    allAreEdges();
    // Drops the events of the three lines just added, so that the check below sees those of the
    // trim alone.
    sink.events.clear();
    const std::size_t before = space().entities.size();
    EditOutcome outcome;
    // The crossings lie at x = 3 and x = 7 and the pick at 5, so the stretch from 3 to 7 goes.
    ASSERT_TRUE(trimEntity(view, h, mmPoint(5, 0, 0), &outcome));

    const auto pieces = addedSince(before);
    ASSERT_EQ(pieces.size(), 2u);
    expectPoints(*pieces[0], {{0, 0}, {3, 0}});
    expectPoints(*pieces[1], {{7, 0}, {10, 0}});
    EXPECT_EQ(outcome.createdIds, (std::vector<int32_t>{pieces[0]->id, pieces[1]->id}));
    // The pieces cut the objects trimmed after them.
    EXPECT_TRUE(view.commandParams.idSet.count(pieces[0]->id));
    EXPECT_TRUE(view.commandParams.idSet.count(pieces[1]->id));
    // The trim does not erase its source. The events below show the same: two additions and
    // nothing else.
    EXPECT_FALSE(h.erased);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"+3", "+4"}));

    // The erase that follows holds the pieces in its undo step.
    eraseReplacedEntity(view, h, outcome.createdIds);
    // The created ids are handed to the erase so that one undo brings back the line and takes away
    // both pieces, and one redo reverses that.
    EXPECT_TRUE(h.erased);
    ASSERT_TRUE(drawing.undo.undo(space(), nullptr, 0.0f));
    // Looked up by id, so the check reads the entity the space holds after the undo. The pieces
    // stay findable and are marked erased, not removed.
    EXPECT_FALSE(FindEntity(space(), h.id)->erased);
    EXPECT_TRUE(FindEntity(space(), pieces[0]->id)->erased);
    EXPECT_TRUE(FindEntity(space(), pieces[1]->id)->erased);
    ASSERT_TRUE(drawing.undo.redo(space(), nullptr, 0.0f));
    EXPECT_TRUE(FindEntity(space(), h.id)->erased);
    EXPECT_FALSE(FindEntity(space(), pieces[0]->id)->erased);
}

// One row of the line table. An empty list of pieces means that the trim must refuse and add
// nothing.
struct LineTrimCase {
    const char* name;
    std::vector<std::pair<mmPoint, mmPoint>> edges;
    mmPoint pick;
    std::vector<std::vector<std::pair<double, double>>> pieces;
};

TEST_F(TrimTest, LineCasesTable)
{
    // Each row trims the line from (0, 0) to (10, 0). An edge may stop short by up to 1 % of its
    // own length: 0.015 on a length of 2 is 0.75 % and cuts, 0.05 is 2.5 % and does not. The
    // trimmed line gets no such reach, so a crossing at 10.05 is ignored. Among crossings at 2, 4,
    // 6 and 8 with the pick at 5, the nearest on each side, 4 and 6, bound the gap.
    const std::vector<LineTrimCase> cases = {
        {"one crossing, picked beyond it", {{mmPoint(4, -1, 0), mmPoint(4, 1, 0)}}, mmPoint(8, 0, 0),
         {{{0, 0}, {4, 0}}}},
        {"one crossing, picked before it", {{mmPoint(4, -1, 0), mmPoint(4, 1, 0)}}, mmPoint(1, 0, 0),
         {{{4, 0}, {10, 0}}}},
        // 0.015 short of the line, under 1 % of the edge's length of 2.
        {"edge stopping just short still cuts", {{mmPoint(6, 0.015, 0), mmPoint(6, 2.015, 0)}}, mmPoint(9, 0, 0),
         {{{0, 0}, {6, 0}}}},
        {"edge stopping short by more than 1 % does not", {{mmPoint(6, 0.05, 0), mmPoint(6, 2.05, 0)}},
         mmPoint(9, 0, 0), {}},
        // The trimmed line has no reach beyond its own ends.
        {"crossing just beyond the trimmed end", {{mmPoint(10.05, -1, 0), mmPoint(10.05, 1, 0)}},
         mmPoint(5, 0, 0), {}},
        {"edge touching the far end cuts nothing there",
         {{mmPoint(10, 0, 0), mmPoint(10, 5, 0)}, {mmPoint(8, -1, 0), mmPoint(8, 1, 0)}}, mmPoint(9, 0, 0),
         {{{0, 0}, {8, 0}}}},
        {"crossing beyond the 1 % reach", {{mmPoint(10.2, -1, 0), mmPoint(10.2, 1, 0)}}, mmPoint(5, 0, 0), {}},
        {"nearest crossing on each side wins",
         {{mmPoint(2, -1, 0), mmPoint(2, 1, 0)},
          {mmPoint(4, -1, 0), mmPoint(4, 1, 0)},
          {mmPoint(8, -1, 0), mmPoint(8, 1, 0)},
          {mmPoint(6, -1, 0), mmPoint(6, 1, 0)}},
         mmPoint(5, 0, 0), {{{0, 0}, {4, 0}}, {{6, 0}, {10, 0}}}},
        {"crossing at the pick counts on neither side", {{mmPoint(5, -1, 0), mmPoint(5, 1, 0)}}, mmPoint(5, 0, 0),
         {}},
        {"parallel edge never cuts", {{mmPoint(0, 0, 0), mmPoint(10, 0, 0)}}, mmPoint(5, 0, 0), {}},
    };
    for (const LineTrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.reset();
        mmLine& trimmed = line(0, 0, 10, 0);
        for (const auto& [a, b] : c.edges)
            line(a.x, a.y, b.x, b.y);
        // Has to follow the loop above, or the edges would be missing from the set.
        allAreEdges();
        const std::size_t before = space().entities.size();
        // The return value and the pieces are tied together: success exactly when the row expects
        // a piece.
        EXPECT_EQ(trimEntity(view, trimmed, c.pick), !c.pieces.empty());
        const auto added = addedSince(before);
        // A fatal check, because the loop below indexes the expected pieces by the number added.
        ASSERT_EQ(added.size(), c.pieces.size());
        for (std::size_t i = 0; i < added.size(); ++i) {
            EXPECT_EQ(added[i]->typeCode, EntityTypeLine);
            expectPoints(*added[i], c.pieces[i], 1e-9);
        }
    }
}

TEST_F(TrimTest, CircleBecomesTheArcAwayFromThePick)
{
    mmCircle& c = circle(0, 0, 5);
    // Set to a chosen colour so that the check at the end can tell that the arc takes it over from
    // the circle.
    c.color = 0x0000ff;
    line(-10, 0, 10, 0);
    allAreEdges();
    const std::size_t before = space().entities.size();
    // The line cuts the circle at 0 and 180 degrees and the pick sits at 90, so the upper half
    // goes and the lower half stays.
    ASSERT_TRUE(trimEntity(view, c, mmPoint(0, 5, 0)));
    const auto added = addedSince(before);
    ASSERT_EQ(added.size(), 1u);
    ASSERT_EQ(added[0]->typeCode, EntityTypeArc);
    const auto& a = static_cast<const mmArc&>(*added[0]);
    EXPECT_NEAR(a.vertices[0].x, 0.0, 1e-12);
    EXPECT_NEAR(a.radius, 5.0, 1e-12);
    EXPECT_NEAR(a.startAngle, 180.0, 1e-9);
    // Compared without bringing it into one turn: the end is given as 360, not 0, and stays above
    // the start.
    EXPECT_NEAR(a.endAngle, 360.0, 1e-9);
    EXPECT_EQ(a.color, 0x0000ff);
}

TEST_F(TrimTest, CircleCutByTwoLinesKeepsTheArcOutsideThePickedGap)
{
    mmCircle& c = circle(0, 0, 5);
    line(3, -10, 3, 10); // crossings at about +-53.13 degrees
    line(-10, 3, 10, 3); // crossings at about 36.87 and 143.13 degrees
    allAreEdges();
    const std::size_t before = space().entities.size();
    // 0.78 radians is about 44.7 degrees, inside the narrow gap between the cuts at 36.87 and
    // 53.13.
    ASSERT_TRUE(trimEntity(view, c, mmPoint(5 * std::cos(0.78), 5 * std::sin(0.78), 0)));
    const auto added = addedSince(before);
    ASSERT_EQ(added.size(), 1u);
    const auto& a = static_cast<const mmArc&>(*added[0]);
    // From the after cut (53.13) counter-clockwise round to the before cut (36.87).
    EXPECT_NEAR(turn(a.startAngle), std::atan2(4.0, 3.0) * 180.0 / M_PI, 1e-6);
    // The end may come as 36.87 or as 396.87, one turn further on. Bringing both sides into one
    // turn accepts either.
    EXPECT_NEAR(turn(a.endAngle), std::atan2(3.0, 4.0) * 180.0 / M_PI, 1e-6);
}

// Three ways to be refused: a circle that no edge reaches, a line that no edge crosses, and a
// polyline that is crossed at the origin but marked as made by an extension. A refusal must add no
// entity and send no event.
TEST_F(TrimTest, EntitiesWithoutCutOrNotTrimmedStayAsTheyWere)
{
    mmCircle& lone = circle(50, 50, 1);
    line(-10, 0, 10, 0);
    mmLine& far = line(100, 100, 110, 100);
    mmPolyline& refused = polyline({mmPoint(-10, -1, 0), mmPoint(10, 1, 0)});
    refused.extensionCreated = true;
    allAreEdges();
    sink.events.clear();
    const std::size_t before = space().entities.size();
    EXPECT_FALSE(trimEntity(view, lone, mmPoint(51, 50, 0)));
    EXPECT_FALSE(trimEntity(view, far, mmPoint(105, 100, 0)));
    EXPECT_FALSE(trimEntity(view, refused, mmPoint(5, 0.5, 0)));
    EXPECT_EQ(space().entities.size(), before);
    EXPECT_TRUE(sink.events.empty());
}

// Ellipses are trimmed to elliptical arcs and cut other entities on their
// true curve.
TEST_F(TrimTest, EllipsesAreTrimmedAndCutOnTheirCurve)
{
    // Where the x axis meets the ellipse with radii 5 and 2 turned by 45 degrees. A point (x, 0)
    // has x / sqrt(2) along each of its axes, so x² / 50 + x² / 8 = 1 and x is about 2.63.
    const double turnedCrossing = 1.0 / std::sqrt(1.0 / 50.0 + 1.0 / 8.0);
    // The circle of radius 4 meets the ellipse x² / 36 + y² / 9 = 1 where x² = 28/3 and y² = 16 -
    // 28/3, at about 40.2 degrees. By symmetry the other cuts are at 139.8, 220.2 and 319.8.
    const double circleCrossing = std::atan2(std::sqrt(16.0 - 28.0 / 3.0), std::sqrt(28.0 / 3.0)) * 180.0 / M_PI;
    struct Row {
        const char* name;
        // Adds the edges as well and returns the entity to trim, so the order of creation is up to
        // the row.
        std::function<mmObject&()> build;
        mmPoint pick;
        ShapePiece piece; // the first piece added
        std::size_t pieces;
    };
    auto ellipseAcrossLine = [this](double start, double end) {
        // The angles are captured by value because the returned builder runs later, when this
        // call's parameters are gone.
        return [=, this]() -> mmObject& {
            mmEllipse& e = ellipse(0, 0, 6, 3);
            e.startAngle = start;
            e.endAngle = end;
            // The angles were changed after the ellipse was built, so its grips and extent have to
            // be worked out again.
            e.updateGrips();
            e.updateExtent();
            // On the ellipse x = 6 cos(p), so x = 3 gives p = 60 and 300. The full ellipse picked
            // at parameter 0 keeps 60 to 300; the arc from 0 to 180 has just the cut at 60 and,
            // picked near 85, keeps 0 to 60.
            line(3, -10, 3, 10); // at the parameters 60 and 300
            return e;
        };
    };
    const std::vector<Row> rows = {
        {"ellipse keeps the part away from the pick", ellipseAcrossLine(0, 360), mmPoint(6, 0, 0),
         {EntityTypeEllipse, {}, {60, 300}}, 1},
        {"elliptical arc keeps its start", ellipseAcrossLine(0, 180), mmPoint(0.5, 2.99, 0),
         {EntityTypeEllipse, {}, {0, 60}}, 1},
        {"line inside an ellipse edge",
         [this]() -> mmObject& {
             ellipse(0, 0, 6, 3);
             return line(-10, 0, 10, 0);
         },
         mmPoint(0, 0, 0), {EntityTypeLine, {{-10, 0}, {-6, 0}}, {}}, 2},
        {"line across a turned ellipse edge",
         [this]() -> mmObject& {
             mmEllipse& e = ellipse(0, 0, 5, 2);
             // Gives the direction of the long axis, 45 degrees; the radii stay 5 and 2.
             e.majorAxis = mmPoint(1, 1, 0);
             e.updateGrips();
             e.updateExtent();
             return line(-10, 0, 10, 0);
         },
         mmPoint(9, 0, 0), {EntityTypeLine, {{-10, 0}, {turnedCrossing, 0}}, {}}, 1},
        {"circle cut by an ellipse edge",
         [this]() -> mmObject& {
             ellipse(0, 0, 6, 3);
             return circle(0, 0, 4);
         },
         mmPoint(0, 4, 0), {EntityTypeArc, {}, {0, 0, 4, 180 - circleCrossing, 360 + circleCrossing}}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        drawing.reset();
        mmObject& trimmed = row.build();
        allAreEdges();
        const std::size_t before = space().entities.size();
        ASSERT_TRUE(trimEntity(view, trimmed, row.pick));
        const auto added = addedSince(before);
        ASSERT_EQ(added.size(), row.pieces);
        const mmObject& got = *added[0];
        ASSERT_EQ(got.typeCode, row.piece.type);
        if (row.piece.type == EntityTypeEllipse) {
            const auto& e = static_cast<const mmEllipse&>(got);
            EXPECT_NEAR(turn(e.startAngle), turn(row.piece.values[0]), 1e-6);
            EXPECT_NEAR(turn(e.endAngle), turn(row.piece.values[1]), 1e-6);
            EXPECT_EQ(e.majorRadius, 6.0);
        } else if (row.piece.type == EntityTypeArc) {
            const auto& a = static_cast<const mmArc&>(got);
            EXPECT_NEAR(turn(a.startAngle), turn(row.piece.values[3]), 1e-6);
            // Compares the sweep, not the end angle, so the arc passes in whatever turn its angles
            // are given. Here it runs from 139.8 to 400.2, a sweep of about 260.4.
            EXPECT_NEAR(turn(a.endAngle - a.startAngle), turn(row.piece.values[4] - row.piece.values[3]), 1e-6);
        } else {
            expectPoints(got, row.piece.points, 1e-9);
        }
    }
}

TEST_F(TrimTest, AKindNotTrimmedIsNamed)
{
    auto text = makePooledEntity<mmText>(L"A", nullptr, 1.0f);
    mmText& t = add(text);
    line(-10, 0, 10, 0);
    allAreEdges();
    EditOutcome outcome;
    // A line runs through the pick, yet the trim fails because of the entity's kind, and the
    // outcome carries the message for the user.
    EXPECT_FALSE(trimEntity(view, t, mmPoint(0, 0, 0), &outcome));
    EXPECT_EQ(outcome.message, L"Error: TEXT objects cannot be trimmed!");
}

TEST_F(TrimTest, ClosedPolylineKeepsOnePieceRoundItsFirstVertex)
{
    // Runs counter-clockwise from (0, 0), so the crossing at (5, 10) comes before the corner (0,
    // 10) and the one at (0, 5) after it. The kept piece starts at the later cut, passes the first
    // vertex and ends at the earlier cut.
    mmPolyline& square = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0)}, true);
    line(5, 5, 5, 15); // crosses the top side
    line(-5, 5, 5, 5); // crosses the left side
    allAreEdges();
    const std::size_t before = space().entities.size();
    // The corner at (0, 10) goes; the rest runs on through the first vertex.
    ASSERT_TRUE(trimEntity(view, square, mmPoint(1, 10, 0)));
    const auto added = addedSince(before);
    ASSERT_EQ(added.size(), 1u);
    expectPoints(*added[0], {{0, 5}, {0, 0}, {10, 0}, {10, 10}, {5, 10}});
    // The piece has two free ends and must not inherit the closed flag, while the source keeps its
    // flag and its four vertices.
    EXPECT_FALSE(static_cast<const mmPolyline&>(*added[0]).closed);
    EXPECT_TRUE(square.closed);
    EXPECT_EQ(square.vertices.count, 4);

    // One crossing opens the loop but cuts nothing off.
    drawing.reset();
    mmPolyline& once = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0)}, true);
    line(5, 5, 5, 15);
    allAreEdges();
    EXPECT_FALSE(trimEntity(view, once, mmPoint(2, 0, 0)));
}

TEST_F(TrimTest, ThreeDPolylinePiecesStayThreeDAndKeepZ)
{
    // Height rises with the path: z = x on the first segment and z = 10 + y on the second. The
    // cuts at x = 4 and y = 5 therefore get z 4 and 15.
    mm3DPolyline& p = polyline3D({mmPoint(0, 0, 0), mmPoint(10, 0, 10), mmPoint(10, 10, 20)});
    line(4, -1, 4, 1);
    line(9, 5, 11, 5);
    allAreEdges();
    const std::size_t before = space().entities.size();
    // The pick has z 0 although the polyline is at z 12 there, so it is matched in plan. The gap
    // spans the vertex (10, 0), which belongs to neither piece.
    ASSERT_TRUE(trimEntity(view, p, mmPoint(10, 2, 0)));
    const auto added = addedSince(before);
    ASSERT_EQ(added.size(), 2u);
    for (mmObject* piece : added)
        EXPECT_EQ(piece->typeCode, EntityType3DPolyline);
    expectPoints(*added[0], {{0, 0}, {4, 0}});
    EXPECT_NEAR(added[0]->vertices[1].z, 4.0, 1e-9);
    expectPoints(*added[1], {{10, 5}, {10, 10}});
    EXPECT_NEAR(added[1]->vertices[0].z, 15.0, 1e-9);
    EXPECT_NEAR(added[1]->vertices[1].z, 20.0, 1e-9);
}

TEST_F(TrimTest, TrimmedEntityNeverCutsItselfAndPiecesCutLaterTrims)
{
    mmLine& a = line(0, 0, 10, 0);
    mmLine& b = line(5, -5, 5, 5);
    allAreEdges();
    ASSERT_TRUE(trimEntity(view, a, mmPoint(8, 0, 0)));
    // Does by hand what the caller does after a trim. With the source out of the set, the piece,
    // which the trim put into the set itself, is what is left to cut b.
    view.commandParams.idSet.erase(a.id);
    a.erased = true;
    // The piece of a, (0,0)-(5,0), still cuts b.
    const std::size_t before = space().entities.size();
    ASSERT_TRUE(trimEntity(view, b, mmPoint(5, 3, 0)));
    const auto added = addedSince(before);
    ASSERT_EQ(added.size(), 1u);
    expectPoints(*added[0], {{5, -5}, {5, 0}});
}

TEST_F(TrimTest, SplineIsCutWhereALineCrossesIt)
{
    mmSpline& s = spline({mmPoint(0, 0, 0), mmPoint(3, 2, 0), mmPoint(6, 0, 0), mmPoint(10, 1, 0)});
    line(5, -5, 5, 5);
    allAreEdges();
    const std::size_t before = space().entities.size();
    ASSERT_TRUE(trimEntity(view, s, mmPoint(8, 0.5, 0)));
    const auto added = addedSince(before);
    ASSERT_EQ(added.size(), 1u);
    ASSERT_EQ(added[0]->typeCode, EntityTypeSpline);
    const auto& piece = static_cast<const mmSpline&>(*added[0]);
    // The remaining piece runs from the start to the line.
    EXPECT_NEAR(piece.curvePoints[0][0], 0.0, 1e-3);
    // The curve points are the tessellated curve, so the first and last of them are the ends of
    // the piece.
    EXPECT_NEAR(piece.curvePoints[mmSpline::TessellationPoints - 1][0], 5.0, 1e-3);
}

TEST_F(TrimTest, CircleEdgeCutsALineAtBothCrossings)
{
    mmLine& h = line(-10, 0, 10, 0);
    circle(0, 0, 5);
    allAreEdges();
    const std::size_t before = space().entities.size();
    // The circle crosses at x = -5 and 5 and the pick at 1 lies between them, so both outer pieces
    // stay.
    ASSERT_TRUE(trimEntity(view, h, mmPoint(1, 0, 0)));
    const auto added = addedSince(before);
    ASSERT_EQ(added.size(), 2u);
    expectPoints(*added[0], {{-10, 0}, {-5, 0}});
    expectPoints(*added[1], {{5, 0}, {10, 0}});
}

TEST_F(TrimTest, IrregularSplineEdgeWarnsAndOtherEdgesStand)
{
    mmLine& h = line(0, 0, 10, 0);
    mmSpline& bad = spline({mmPoint(2, -5, 0), mmPoint(3, 0, 0), mmPoint(2, 5, 0), mmPoint(3, 8, 0)});
    // A regular spline has as many knots as control points plus its order; one knot fewer breaks
    // that rule.
    bad.knots.pop_back();
    line(6, -1, 6, 1);
    allAreEdges();
    EditOutcome outcome;
    // The trim still succeeds, so a message in the outcome does not by itself mean failure: here
    // it is a warning beside a created piece.
    ASSERT_TRUE(trimEntity(view, h, mmPoint(8, 0, 0), &outcome));
    EXPECT_EQ(outcome.message, L"Warning: SPLINE object is not regular!");
    ASSERT_EQ(outcome.createdIds.size(), 1u);
    expectPoints(*FindEntity(space(), outcome.createdIds[0]), {{0, 0}, {6, 0}});
}

// What a trim must leave, for a table row: the kind and geometry of each
// piece (line ends, arc centre/radius/angles, polyline vertices and bulges).
class TrimShapeTest : public TrimTest {
public:
    using GeometryEditTest::arc;
    using GeometryEditTest::circle;
    using GeometryEditTest::line;
    using GeometryEditTest::polyline;
};

struct ShapeCase {
    const char* name;
    // Builders reach the shape helpers through a reference to the fixture. C++ does not allow
    // protected access that way from the derived test body, which is why the fixture makes them
    // public.
    std::function<mmObject&(TrimShapeTest&)> build; // adds the edges, returns the trimmed entity
    mmPoint pick;
    std::vector<ShapePiece> pieces;
};

void expectPiece(const mmObject& got, const ShapePiece& want)
{
    ASSERT_EQ(got.typeCode, want.type);
    if (want.type == EntityTypeArc) {
        const auto& a = static_cast<const mmArc&>(got);
        EXPECT_NEAR(a.vertices[0].x, want.values[0], 1e-6);
        EXPECT_NEAR(a.vertices[0].y, want.values[1], 1e-6);
        EXPECT_NEAR(a.radius, want.values[2], 1e-6);
        EXPECT_NEAR(turn(a.startAngle), turn(want.values[3]), 1e-6);
        // The sweep is compared in place of the end angle, so 270 to 450 and -90 to 90 count as
        // the same arc.
        EXPECT_NEAR(turn(a.endAngle - a.startAngle), turn(want.values[4] - want.values[3]), 1e-6);
        return;
    }
    expectPoints(got, want.points, 1e-6);
    if (want.type == EntityTypePolyline) {
        const auto& p = static_cast<const mmPolyline&>(got);
        // There is one bulge per vertex, and the last one of an open polyline is there too, as 0.
        ASSERT_EQ(p.bulges.size(), want.values.size());
        for (std::size_t i = 0; i < want.values.size(); ++i)
            EXPECT_NEAR(p.bulges[i], want.values[i], 1e-6) << "bulge " << i;
    }
}

TEST_F(TrimShapeTest, KindEdgeAndPickTable)
{
    // A bulge is the tangent of a quarter of the arc's angle: 1 for a half circle, tan(22.5
    // degrees), about 0.414, for a quarter.
    const double quarterBulge = std::tan(M_PI / 8.0); // a quarter turn
    auto cornerArc = [](double start, double end) {
        return [=](TrimShapeTest& self) -> mmObject& {
            mmLine& bottom = self.line(0, 0, 240, 0);
            self.line(240, 0, 240, 120);
            // A fillet of radius 10 that touches the bottom line at (230, 0) and the right side at
            // (240, 10). Its end just touches the bottom line without crossing it and must still
            // cut. The rows write the same quarter in four angle forms.
            self.arc(230, 10, 10, start, end);
            return bottom;
        };
    };
    // The slot: two circles between two tangent lines.
    auto slotCircle = [](bool left) {
        // Both lines are tangent to both circles, at 90 and 270 degrees, so touching counts as a
        // cut. A pick on the inner side leaves the outer half: 90 to 270 on the left, 270 to 450
        // on the right.
        return [=](TrimShapeTest& self) -> mmObject& {
            mmCircle& a = self.circle(60, 60, 10);
            mmCircle& b = self.circle(100, 60, 10);
            self.line(40, 50, 120, 50);
            self.line(40, 70, 120, 70);
            return left ? static_cast<mmObject&>(a) : static_cast<mmObject&>(b);
        };
    };
    auto circleAcrossLine = [](TrimShapeTest& self) -> mmObject& {
        mmCircle& c = self.circle(0, 0, 10);
        self.line(5, -20, 5, 20); // crossings at -60 and 60 degrees
        return c;
    };
    auto bulgedPolyline = [](TrimShapeTest& self) -> mmObject& {
        // A half circle from (50, 60) down through (55, 55) to (60, 60).
        mmPolyline& p = self.polyline({mmPoint(40, 60, 0), mmPoint(50, 60, 0), mmPoint(60, 60, 0), mmPoint(70, 60, 0)},
                                      false, {0.0, 1.0, 0.0, 0.0});
        // Crosses the chord's middle at (55, 60) as well as the arc's lowest point (55, 55). The
        // cut belongs on the arc, and as that is halfway round, each side keeps a quarter turn.
        self.line(55, 40, 55, 70);
        return p;
    };
    const ShapePiece keptBottom{EntityTypeLine, {{0, 0}, {230, 0}}, {}};
    const std::vector<ShapeCase> cases = {
        {"corner arc 270..360 cuts at its tangent end", cornerArc(270, 360), mmPoint(238, 0, 0), {keptBottom}},
        {"corner arc 270..0", cornerArc(270, 0), mmPoint(238, 0, 0), {keptBottom}},
        {"corner arc -90..0", cornerArc(-90, 0), mmPoint(238, 0, 0), {keptBottom}},
        {"corner arc 630..720", cornerArc(630, 720), mmPoint(238, 0, 0), {keptBottom}},
        {"slot's left circle keeps its outer half", slotCircle(true), mmPoint(68, 61, 0),
         {{EntityTypeArc, {}, {60, 60, 10, 90, 270}}}},
        {"slot's right circle keeps its outer half", slotCircle(false), mmPoint(92, 59, 0),
         {{EntityTypeArc, {}, {100, 60, 10, 270, 450}}}},
        {"circle picked between one line's crossings", circleAcrossLine, mmPoint(10, 1, 0),
         {{EntityTypeArc, {}, {0, 0, 10, 60, 300}}}},
        {"circle picked on the far side of the line", circleAcrossLine, mmPoint(-10, 0, 0),
         {{EntityTypeArc, {}, {0, 0, 10, -60, 60}}}},
        {"polyline arc segment cut on the arc, before the pick", bulgedPolyline, mmPoint(65, 60, 0),
         {{EntityTypePolyline, {{40, 60}, {50, 60}, {55, 55}}, {0.0, quarterBulge, 0.0}}}},
        {"polyline arc segment cut on the arc, after the pick", bulgedPolyline, mmPoint(45, 60, 0),
         {{EntityTypePolyline, {{55, 55}, {60, 60}, {70, 60}}, {quarterBulge, 0.0, 0.0}}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.reset();
        // The builder runs after the reset and before the edges are collected, since the reset
        // empties the drawing it adds to.
        mmObject& trimmed = c.build(*this);
        allAreEdges();
        const std::size_t before = space().entities.size();
        ASSERT_TRUE(trimEntity(view, trimmed, c.pick));
        const auto added = addedSince(before);
        ASSERT_EQ(added.size(), c.pieces.size());
        for (std::size_t i = 0; i < added.size(); ++i)
            expectPiece(*added[i], c.pieces[i]);
    }
}

TEST_F(TrimShapeTest, ArcEdgesAndTrimmedArcsTakeEveryAngleForm)
{
    // An arc from 90 to 270 crossed at 200 degrees, picked at about 174:
    // the part from 200 on is kept, whatever form the angles take.
    for (const auto& [start, end] : std::vector<std::pair<double, double>>{{90, 270}, {-270, -90}, {450, 630}}) {
        SCOPED_TRACE(start);
        drawing.reset();
        mmArc& a = arc(0, 0, 5, start, end);
        const double t = 200.0 * M_PI / 180.0;
        // Drawn from the centre to twice the radius, so it meets the circle once, at 200 degrees.
        line(0, 0, 10 * std::cos(t), 10 * std::sin(t));
        allAreEdges();
        const std::size_t before = space().entities.size();
        ASSERT_TRUE(trimEntity(view, a, mmPoint(-5, 0.5, 0)));
        const auto added = addedSince(before);
        ASSERT_EQ(added.size(), 1u);
        // Expected as 200 to 270 for each form, because the comparison works modulo a full turn
        // and on the sweep.
        expectPiece(*added[0], {EntityTypeArc, {}, {0, 0, 5, 200, 270}});
    }
}

} // namespace

// A rectangle crossed by a line on two sides and trimmed on one side keeps
// one open polyline from cut to cut round the far corners, however it was
// made closed: the closed flag, the flag with the first corner repeated, or
// the five corners RECTANG draws.
TEST_F(TrimTest, RectangleCrossedTwiceKeepsOnePieceRoundTheOtherSide)
{
    using Points = std::vector<std::pair<double, double>>;
    struct Outline {
        const char* name;
        std::vector<mmPoint> corners;
        bool closed;
    };
    const std::vector<mmPoint> four = {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 5, 0), mmPoint(0, 5, 0)};
    std::vector<mmPoint> five = four;
    five.push_back(four.front());
    // Three ways to store one rectangle. With the flag and a repeated corner the closing segment
    // has no length, and without the flag the fifth corner alone brings the outline back to its
    // start.
    const Outline outlines[] = {
        {"closed", four, true},
        {"closed, first corner repeated", five, true},
        {"five corners, drawn round", five, false},
    };
    struct Pick {
        const char* name;
        mmPoint from, to; // the crossing line
        mmPoint pick;
        Points piece;
    };
    // The vertical line cuts at (4, 0) and (4, 5), the horizontal one at (10, 2) and (0, 2). A
    // pick at (1, 0) lies on the bottom side before the cut at x = 4, so its gap runs back through
    // the start corner and the result equals that of picking the left side. Where a kept piece
    // passes (0, 0), that corner appears once, even when the outline stores it twice.
    const Pick picks[] = {
        {"vertical, right side picked", mmPoint(4, -5, 0), mmPoint(4, 10, 0), mmPoint(10, 2.5, 0),
         {{4, 5}, {0, 5}, {0, 0}, {4, 0}}},
        {"vertical, left side picked", mmPoint(4, -5, 0), mmPoint(4, 10, 0), mmPoint(0, 2.5, 0),
         {{4, 0}, {10, 0}, {10, 5}, {4, 5}}},
        {"vertical, the corner piece by the start picked", mmPoint(4, -5, 0), mmPoint(4, 10, 0),
         mmPoint(1, 0, 0), {{4, 0}, {10, 0}, {10, 5}, {4, 5}}},
        {"horizontal, top picked", mmPoint(-5, 2, 0), mmPoint(15, 2, 0), mmPoint(5, 5, 0),
         {{0, 2}, {0, 0}, {10, 0}, {10, 2}}},
        {"horizontal, bottom picked", mmPoint(-5, 2, 0), mmPoint(15, 2, 0), mmPoint(5, 0, 0),
         {{10, 2}, {10, 5}, {0, 5}, {0, 2}}},
    };
    // A fatal check returns from this lambda alone, so one failing pair does not stop the others
    // from being tried.
    const auto check = [&](const Outline& outline, const Pick& pick) {
        drawing.reset();
        mmPolyline& rectangle = polyline(outline.corners, outline.closed);
        line(pick.from.x, pick.from.y, pick.to.x, pick.to.y);
        allAreEdges();
        const std::size_t before = space().entities.size();
        ASSERT_TRUE(trimEntity(view, rectangle, pick.pick));
        const auto added = addedSince(before);
        ASSERT_EQ(added.size(), 1u);
        expectPoints(*added[0], pick.piece);
        EXPECT_FALSE(static_cast<const mmPolyline&>(*added[0]).closed);
    };
    for (const Outline& outline : outlines) {
        for (const Pick& pick : picks) {
            SCOPED_TRACE(std::string(outline.name) + ": " + pick.name);
            check(outline, pick);
        }
    }
}
