/*
 * Checks a polyline's grips, extents, queries, transforms, copies and picking against hand-worked
 * numbers. Each vertex starts a segment, and its bulge is the tangent of a quarter of the arc's
 * angle: 0 is straight, 1 a counter-clockwise half circle, -1 a clockwise one. Vertices, bulges
 * and the closed flag define the figure, while grips and extent are derived from them, so code
 * that writes those fields directly has to refresh the derived ones with updateGrips or
 * updateExtent. Two small helpers supply the arc figures that the transform and picking tests
 * start from.
 */
#include "polyline.h"

#include "entity_factory.h"
#include "line.h"
#include "plan_view.h"
#include "polyline_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// (0, 0), (10, 0), (10, 10) with a half circle on its second segment.
mmPolyline halfCircleCorner(double bulge)
{
    // Bulge 1 goes from (10, 0) to (10, 10) about the centre (10, 5) with radius 5, through (15,
    // 5); bulge -1 passes (5, 5) instead. The last 0 starts no segment while the polyline is open.
    return makePolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0)}, {0, bulge, 0});
}

// The square (0, 0), (10, 0), (10, 10), (0, 10) whose closing segment is a
// half circle out to x = -5.
mmPolyline squareWithClosingArc(bool closed = true)
{
    // The closing segment starts at the last vertex, so its bulge is entry 3: from (0, 10)
    // counter-clockwise about (0, 5) back to (0, 0).
    return makePolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0)}, {0, 0, 0, 1},
                        closed);
}

} // namespace

TEST(Polyline, ConstructorState)
{
    mmPolyline polyline;
    EXPECT_EQ(polyline.typeCode, EntityTypePolyline);
    EXPECT_EQ(polyline.lineWeight, 1);
    EXPECT_EQ(polyline.lineWeightSetting, -1);
    EXPECT_EQ(polyline.lineType, LineTypeContinuous);
    EXPECT_FALSE(polyline.closed);
    // The list starts empty, not as zeros; updateGrips fills it once there are vertices.
    EXPECT_TRUE(polyline.bulges.empty());
    EXPECT_EQ(polyline.vertices.count, 0);
    EXPECT_EQ(polyline.grips.count, 0);
}

TEST(Polyline, GripsAndExtentsFollowTheBulges)
{
    struct Case {
        const char* name;
        double bulge;
        double middleX, middleY;
        // Shows whether the extent follows the arc or just its end points: 15 when it bulges
        // outwards, 10 when it turns inwards and the vertices lie outermost.
        double maxX;
    } cases[] = {
        {"counter-clockwise half circle", 1.0, 15, 5, 15},
        {"clockwise half circle", -1.0, 5, 5, 10},
    };
    for (const Case& c : cases) {
        const mmPolyline polyline = halfCircleCorner(c.bulge);
        ASSERT_EQ(polyline.grips.count, 6) << c.name;
        // Grip 2i is vertex i, grip 2i + 1 the middle of the arc starting there. A straight
        // segment and the last vertex have no such middle, and their slot stays at the origin, so
        // grips 1 and 5 are placeholders and not points of the figure.
        expectPoint(polyline.grips[0], 0, 0, 0);
        expectPoint(polyline.grips[1], 0, 0, 0);
        expectPoint(polyline.grips[2], 10, 0, 0);
        expectPoint(polyline.grips[3], c.middleX, c.middleY, 0, 1e-9);
        expectPoint(polyline.grips[4], 10, 10, 0);
        expectPoint(polyline.grips[5], 0, 0, 0);
        EXPECT_NEAR(polyline.extent.minX, 0, 1e-9) << c.name;
        EXPECT_NEAR(polyline.extent.maxX, c.maxX, 1e-9) << c.name;
        EXPECT_NEAR(polyline.extent.minY, 0, 1e-9) << c.name;
        EXPECT_NEAR(polyline.extent.maxY, 10, 1e-9) << c.name;
    }
}

TEST(Polyline, UpdateGripsFillsBulgesAndFlattensVertexGrips)
{
    mmPolyline polyline;
    // Has a height and a selection so that the test can see both dropped: the vertex grips are
    // written anew with z = 0 and unselected.
    mmPoint marked(1, 2, 3);
    marked.selected = true;
    polyline.addPoint(marked);
    polyline.addPoint(mmPoint(4, 5, 6));
    ASSERT_EQ(polyline.grips.count, 4); // two per vertex from addPoint
    polyline.updateGrips();
    EXPECT_EQ(polyline.bulges, std::vector<double>({0.0, 0.0}));
    ASSERT_EQ(polyline.grips.count, 4);
    expectPoint(polyline.grips[0], 1, 2, 0);
    EXPECT_FALSE(polyline.grips[0].selected);
    expectPoint(polyline.grips[2], 4, 5, 0);

    // A mismatched grip list is rebuilt to two per vertex.
    polyline.grips.append(mmPoint(9, 9, 9));
    polyline.updateGrips();
    EXPECT_EQ(polyline.grips.count, 4);
    EXPECT_EQ(polyline.bulges.size(), 2u); // not filled again
}

TEST(Polyline, ClosingArcHasNoMiddleGripButCountsInTheExtents)
{
    const mmPolyline closed = squareWithClosingArc();
    ASSERT_EQ(closed.grips.count, 8);
    // The arc's middle is (-5, 5), yet the last slot stays a placeholder even when closed, so the
    // closing arc can't be found through the grips.
    expectPoint(closed.grips[7], 0, 0, 0);
    EXPECT_NEAR(closed.extent.minX, -5, 1e-9);
    EXPECT_NEAR(closed.extent.maxX, 10, 1e-9);

    // Open, the last vertex's bulge belongs to no segment.
    const mmPolyline open = squareWithClosingArc(false);
    EXPECT_NEAR(open.extent.minX, 0, 1e-9);
}

TEST(Polyline, ExtentsWithoutVerticesKeepTheSentinels)
{
    mmPolyline polyline;
    polyline.updateExtent();
    EXPECT_EQ(polyline.extent.minX, ExtentMinSentinel);
    EXPECT_EQ(polyline.extent.maxY, ExtentMaxSentinel);
}

TEST(Polyline, BulgesShorterThanTheVerticesReadAsStraight)
{
    // A list filled elsewhere may be short; the missing entries are 0.
    mmPolyline polyline = makePolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0)}, {1}, true);
    // bulgeAt gives 0 for an index before the list as well as past its end, so callers need not
    // check the list's length first.
    EXPECT_EQ(polyline.bulgeAt(1), 0.0);
    EXPECT_EQ(polyline.bulgeAt(2), 0.0);
    EXPECT_EQ(polyline.bulgeAt(-1), 0.0);
    EXPECT_NEAR(polyline.extent.minY, -5, 1e-9);
    const ViewContext view = planView();
    EXPECT_TRUE(polyline.crossesRect({4, 4, 6, 6}, view, true)); // the closing segment
    polyline.mirror(mmPoint(0, 0, 0), mmPoint(0, 1, 0), view);
    EXPECT_EQ(polyline.bulges.size(), 1u);
}

TEST(Polyline, Area)
{
    const mmPoint square[] = {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0)};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The open square is measured as if closed. A single bulged segment makes the result 0 and not
    // an adjusted area, so 0 can mean "not computed" as well as "encloses nothing". The NaN row
    // guards the check itself: a comparison such as abs(bulge) > tolerance is false for NaN and
    // would take the segment for a straight one.
    struct Case {
        const char* name;
        std::vector<double> bulges;
        bool closed;
        int count;
        double area;
    } cases[] = {
        {"open square", {}, false, 4, 100},
        {"closed square, zero bulges", {0, 0, 0, 0}, true, 4, 100},
        {"a bulged segment", {0, 0.5, 0, 0}, true, 4, 0},
        {"a NaN bulge", {0, nan, 0, 0}, true, 4, 0},
        {"two vertices", {}, true, 2, 0},
    };
    for (const Case& c : cases) {
        mmPolyline polyline;
        for (int i = 0; i < c.count; ++i)
            polyline.addPoint(square[i]);
        polyline.bulges = c.bulges;
        polyline.closed = c.closed;
        EXPECT_EQ(polyline.area(), c.area) << c.name;
    }
}

TEST(Polyline, LeftmostVertices)
{
    // x decides and y only breaks a tie. Vertices 0 and 1 share x = 0, so top picks y = 5 and
    // bottom y = 0; vertex 2 is the lowest of all but lies further right.
    const mmPolyline polyline = makePolyline({mmPoint(0, 0, 0), mmPoint(0, 5, 0), mmPoint(3, -1, 0)});
    mmPoint out;
    EXPECT_EQ(polyline.findLeftmostTopVertex(out), 1);
    expectPoint(out, 0, 5, 0);
    EXPECT_EQ(polyline.findLeftmostBottomVertex(out), 0);
    expectPoint(out, 0, 0, 0);

    const mmPolyline empty;
    EXPECT_EQ(empty.findLeftmostTopVertex(out), -1);
    EXPECT_EQ(empty.findLeftmostBottomVertex(out), -1);
}

TEST(Polyline, SegmentParameter)
{
    const mmPolyline polyline = makePolyline({mmPoint(0, 0, 0), mmPoint(10, 0, 5)});
    EXPECT_DOUBLE_EQ(polyline.segmentParameter(mmPoint(5, 0, 0), 0), 0.5);
    // The parameter is the distance from the segment's start over the segment's length, not a
    // projection: (3, 4) is 5 away from the start, and 5 / 10 = 0.5, where projecting would give
    // 0.3.
    EXPECT_DOUBLE_EQ(polyline.segmentParameter(mmPoint(3, 4, 9), 0), 0.5); // planar distances
    // No segment starts here, nor at index 7. The 0 returned for both looks the same as a point at
    // a segment's start.
    EXPECT_EQ(polyline.segmentParameter(mmPoint(5, 0, 0), 1), 0.0);        // the last vertex
    EXPECT_EQ(polyline.segmentParameter(mmPoint(5, 0, 0), 7), 0.0);
}

// Transforms ---------------------------------------------------------------

TEST(Polyline, RotateKeepsTheBulges)
{
    mmPolyline polyline = halfCircleCorner(1.0);
    // Degrees, counter-clockwise: (10, 0) goes to (0, 10), and the arc's middle from (15, 5) to
    // (-5, 15).
    polyline.rotate(mmPoint(0, 0, 0), 90.0, ViewContext{});
    expectPoint(polyline.vertices[1], 0, 10, 0, 1e-12);
    expectPoint(polyline.vertices[2], -10, 10, 0, 1e-12);
    EXPECT_EQ(polyline.bulges, std::vector<double>({0, 1, 0}));
    expectPoint(polyline.grips[3], -5, 15, 0, 1e-9); // the grips follow
    EXPECT_NEAR(polyline.extent.maxY, 15, 1e-9);
}

TEST(Polyline, MoveAndScaleKeepTheBulges)
{
    mmPolyline polyline = halfCircleCorner(1.0);
    polyline.vertices[0].z = 4;
    polyline.move(1, 2, ViewContext{});
    expectPoint(polyline.vertices[0], 1, 2, 4);
    expectPoint(polyline.grips[3], 16, 7, 0, 1e-9);

    // Unequal factors keep each arc circular with its old bulge.
    polyline.scale(mmPoint(1, 2, 0), 2.0, 3.0, ViewContext{});
    expectPoint(polyline.vertices[1], 21, 2, 0);
    expectPoint(polyline.vertices[2], 21, 32, 0);
    EXPECT_EQ(polyline.bulges, std::vector<double>({0, 1, 0}));
    // The middle is worked out from the scaled end points, not scaled itself. The chord from (21,
    // 2) to (21, 32) gives radius 15 and so x = 21 + 15 = 36; scaling the old middle (16, 7) would
    // give x = 31, a point on an ellipse.
    expectPoint(polyline.grips[3], 36, 17, 0, 1e-9);
}

TEST(Polyline, MirrorReversesEveryArc)
{
    // About the y axis: the half circle turns the other way round.
    mmPolyline corner = halfCircleCorner(1.0);
    corner.vertices[1].z = 3;
    // The vertices keep their order, so the sign of the bulge has to change: with 1 the arc
    // between the mirrored points would pass (-5, 5) instead of (-15, 5).
    corner.mirror(mmPoint(0, 0, 0), mmPoint(0, 10, 0), ViewContext{});
    expectPoint(corner.vertices[1], -10, 0, 3, 1e-6);
    expectPoint(corner.vertices[2], -10, 10, 0, 1e-6);
    ASSERT_EQ(corner.bulges.size(), 3u);
    EXPECT_EQ(corner.bulges[0], 0.0);
    EXPECT_NEAR(corner.bulges[1], -1.0, 1e-6);
    expectPoint(corner.grips[3], -15, 5, 0, 1e-5);
    EXPECT_NEAR(corner.extent.minX, -15, 1e-5);

    // The closing arc of a closed polyline is reversed as well.
    mmPolyline square = squareWithClosingArc();
    // The closing segment now runs up from (0, -10) to (0, 0), and a clockwise half circle on it
    // passes (-5, -5).
    square.mirror(mmPoint(0, 0, 0), mmPoint(1, 0, 0), ViewContext{});
    EXPECT_NEAR(square.bulges[3], -1.0, 1e-6);
    EXPECT_NEAR(square.extent.minX, -5, 1e-5); // still bulging out to the left
    EXPECT_NEAR(square.extent.minY, -10, 1e-5);

    // A quarter arc keeps its size.
    mmPolyline quarter = makePolyline({mmPoint(1, 0, 0), mmPoint(0, 1, 0)}, {std::tan(3.141592653589793 / 8)});
    quarter.mirror(mmPoint(0, 0, 0), mmPoint(1, 1, 0), ViewContext{});
    EXPECT_NEAR(quarter.bulges[0], -std::tan(3.141592653589793 / 8), 1e-6);
}

TEST(Polyline, MirrorWorksInViewCoordinates)
{
    ViewContext view;
    view.offX = 1000;
    view.offY = 500;
    mmPolyline polyline = makePolyline({mmPoint(1010, 500, 0), mmPoint(1020, 500, 0)}, {0.5, 0});
    // Axis and vertices are both given in drawing coordinates, and the result comes back in them:
    // 1010 lies 10 right of the axis at 1000 and lands at 990, with the view offset cancelled out.
    polyline.mirror(mmPoint(1000, 0, 0), mmPoint(1000, 10, 0), view);
    expectPoint(polyline.vertices[0], 990, 500, 0, 1e-6);
    expectPoint(polyline.vertices[1], 980, 500, 0, 1e-6);
    EXPECT_NEAR(polyline.bulges[0], -0.5, 1e-6);

    // One vertex: nothing to mirror.
    mmPolyline single = makePolyline({mmPoint(3, 4, 5)});
    single.mirror(mmPoint(0, 0, 0), mmPoint(0, 1, 0), ViewContext{});
    expectPoint(single.vertices[0], 3, 4, 5);
}

// Copies ---------------------------------------------------------------------

namespace {

mmPolyline richSource()
{
    mmPolyline source = makePolyline({mmPoint(1, 1, 0), mmPoint(5, 1, 0), mmPoint(5, 4, 0)}, {0, 1, 0}, true);
    source.id = 42;
    source.color = 0x00FF00;
    source.colorSetting = 3;
    source.layerId = 7;
    source.lineWeight = 4;
    source.lineWeightSetting = 4;
    source.lineType = 5;
    source.lineTypeSetting = 5;
    source.selected = true;
    source.erased = true;
    source.extensionCreated = true;
    source.openMode = 1;
    source.extData.push_back({0, ObjectExtData::Double, L"d", 0, 0, 2.5, L"", {}, false});
    return source;
}

} // namespace

TEST(Polyline, AssignCopiesTheAttributes)
{
    const mmPolyline source = richSource();
    mmPolyline target;
    // Two entries of its own show that assign replaces the list, leaving one, where appending
    // would leave three.
    target.extData.push_back({});
    target.extData.push_back({});
    target.assign(source);
    EXPECT_TRUE(target.closed);
    EXPECT_EQ(target.bulges, source.bulges);
    EXPECT_EQ(target.id, 42);
    EXPECT_EQ(target.color, 0x00FF00);
    EXPECT_EQ(target.colorSetting, 3);
    EXPECT_EQ(target.layerId, 7);
    EXPECT_EQ(target.lineWeight, 4);
    EXPECT_EQ(target.lineType, 5);
    EXPECT_EQ(target.lineTypeSetting, 5);
    EXPECT_TRUE(target.selected && target.erased && target.extensionCreated);
    // The source has 1 here; assign does not carry it over.
    EXPECT_EQ(target.openMode, 0);
    EXPECT_EQ(target.typeCode, EntityTypePolyline);
    ASSERT_EQ(target.extData.size(), 1u);
    EXPECT_EQ(target.extData[0].doubleValue, 2.5);
    EXPECT_EQ(target.extent.maxX, source.extent.maxX);
}

TEST(Polyline, AssignFollowsTheVertexCounts)
{
    const mmPolyline source = richSource(); // 3 vertices, 6 grips
    // The target's points start at x = -7 and the source's at 1, so firstX tells whose list the
    // target holds afterwards. With four vertices against three it keeps its own points and grips,
    // so assign alone does not make a longer target equal to its source.
    struct Case {
        const char* name;
        int targetVertices;
        int vertices, grips;
        double firstX;
    } cases[] = {
        {"empty target takes the points", 0, 3, 6, 1},
        {"as many vertices: overwritten", 3, 3, 6, 1},
        {"fewer vertices: takes the source's lists", 2, 3, 6, 1},
        {"more vertices: keeps its own", 4, 4, 8, -7},
    };
    for (const Case& c : cases) {
        mmPolyline target;
        for (int i = 0; i < c.targetVertices; ++i)
            target.addPoint(mmPoint(-7 - i, -7, 0));
        target.updateGrips();
        target.assign(source);
        ASSERT_EQ(target.vertices.count, c.vertices) << c.name;
        ASSERT_EQ(target.grips.count, c.grips) << c.name;
        EXPECT_EQ(target.vertices.points.size(), static_cast<size_t>(c.vertices)) << c.name;
        EXPECT_EQ(target.vertices[0].x, c.firstX) << c.name;
        if (c.vertices == 3)
            expectPoint(target.grips[3], source.grips[3].x, source.grips[3].y, 0);
    }
}

TEST(Polyline, AssignRebuildsExtentsButNotGrips)
{
    mmPolyline source = halfCircleCorner(1.0);
    source.grips[3].hover = true; // a grip state only the grips carry
    mmPolyline target;
    target.assign(source);
    // The flag survives because the grips are copied as they stand, while the extent is worked out
    // from the copied figure.
    EXPECT_TRUE(target.grips[3].hover);
    EXPECT_NEAR(target.extent.maxX, 15, 1e-9);
}

TEST(Polyline, CloneAndFactoryCopies)
{
    const mmPolyline source = richSource();
    const std::unique_ptr<mmObject> clone = source.clone(nullptr, 0.0f);
    ASSERT_NE(dynamic_cast<mmPolyline*>(clone.get()), nullptr);
    EXPECT_EQ(clone->typeCode, EntityTypePolyline);
    EXPECT_TRUE(clone->selected); // a clone keeps the selection
    EXPECT_EQ(static_cast<mmPolyline&>(*clone).bulges, source.bulges);

    EntityPtr copy;
    cloneEntity(source, copy, nullptr, 0.0f);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->typeCode, EntityTypePolyline);
    // Unlike clone, the factory copy comes out unselected, though it keeps the id.
    EXPECT_FALSE(copy->selected);
    EXPECT_EQ(copy->id, 42);
    EXPECT_TRUE(static_cast<mmPolyline&>(*copy).closed);
    EXPECT_EQ(copy->vertices.count, 3);

    // copyEntity rebuilds the target's points from the source's.
    EntityPtr target = createEntity(EntityTypePolyline);
    // A point already in the target has to be replaced: the count ends at 3, not 4.
    target->addPoint(mmPoint(0, 0, 0));
    ASSERT_TRUE(copyEntity(target, source, nullptr, 0.0f));
    EXPECT_EQ(target->vertices.count, 3);
    EXPECT_EQ(target->grips.count, 6);
}

TEST(Polyline, ToPolylineTakesAnEntitysVertices)
{
    mmLine line;
    line.addPoint(mmPoint(1, 2, 3));
    line.addPoint(mmPoint(4, 5, 6));
    line.id = 5;
    line.color = 0xFF;
    line.layerId = 2;
    line.lineType = 7;
    line.extensionCreated = true;
    const std::unique_ptr<mmPolyline> polyline = toPolyline(line);
    EXPECT_EQ(polyline->typeCode, EntityTypePolyline);
    EXPECT_EQ(polyline->id, 5);
    EXPECT_EQ(polyline->color, 0xFF);
    EXPECT_EQ(polyline->layerId, 2);
    EXPECT_FALSE(polyline->extensionCreated);
    EXPECT_EQ(polyline->lineType, LineTypeContinuous);
    EXPECT_TRUE(polyline->bulges.empty());
    ASSERT_EQ(polyline->vertices.count, 2);
    expectPoint(polyline->vertices[1], 4, 5, 6);
    // Two polyline vertices would have 4 grips, so the two-per-vertex layout does not hold for
    // this result until updateGrips rebuilds it.
    EXPECT_EQ(polyline->grips.count, 3); // the line's grips as they were
}

// Picking and crossing -------------------------------------------------------

TEST(Polyline, HitTestFollowsArcsAndTheClosingSegment)
{
    const ViewContext view = planView(4.0f); // (x, y) at screen (128 + 4x, 128 - 4y)
    // The arc's chord stands at screen x = 168. Pixel (164, 108) is 4 px from it, as close as
    // (192, 108) is to the arc, so its miss proves that the chord is not tested. Pixel (148, 108)
    // is the point (5, 5), on the undrawn half of the circle but also on the segment from (10, 10)
    // back to (0, 0), so it hits only when closed.
    struct Case {
        const char* name;
        bool closed;
        int x, y;
        bool hit;
    } cases[] = {
        {"first segment", false, 140, 131, true},
        {"top of the arc", false, 188, 108, true},
        {"4 px outside the arc", false, 192, 108, true},
        {"inside the arc near its chord", false, 164, 108, false},
        {"on the circle beside the arc, open", false, 148, 108, false},
        {"closing segment, closed", true, 148, 108, true},
    };
    for (const Case& c : cases) {
        mmPolyline polyline = halfCircleCorner(1.0);
        polyline.closed = c.closed;
        // closed is written directly, after the figure was built, so the extent is refreshed
        // before picking.
        polyline.updateExtent();
        EXPECT_EQ(polyline.hitTest(c.x, c.y, view, true), c.hit) << c.name;
    }
}

TEST(Polyline, HitTestPresentsVerticesWithOffsets)
{
    ViewContext view = planView(4.0f);
    view.offX = 1000;
    view.refY = 2;
    // Presenting subtracts offX from x and adds refY to y, which turns these points into (0, 0),
    // (10, 0), (10, 10). The arc's top is therefore again at pixel (188, 108).
    mmPolyline polyline =
        makePolyline({mmPoint(1000, -2, 0), mmPoint(1010, -2, 0), mmPoint(1010, 8, 0)}, {0, 1, 0});
    EXPECT_TRUE(polyline.hitTest(188, 108, view, true));
    EXPECT_TRUE(polyline.hitTest(140, 129, view, true));
    EXPECT_FALSE(polyline.hitTest(164, 108, view, true));
}

TEST(Polyline, CrossingWindow)
{
    const ViewContext view = planView();
    struct Case {
        const char* name;
        // Only the drawn line counts, not the area it encloses: a window wholly inside the square,
        // or between the closing arc and its chord at x = 0, crosses nothing. The first window
        // reaches the arc's outermost point (-5, 5), which exists only when closed.
        DrawingRect rect;
        bool closed;
        bool crosses;
    } cases[] = {
        {"touches only the closing arc", {-6, 4, -4, 6}, true, true},
        {"the same window, open polyline", {-6, 4, -4, 6}, false, false},
        {"across a straight segment", {4, -1, 6, 1}, true, true},
        {"inside the figure", {2, 2, 8, 8}, true, false},
        {"inside the closing arc's chord", {-3, 4, -1, 6}, true, false},
    };
    for (const Case& c : cases) {
        const mmPolyline polyline = squareWithClosingArc(c.closed);
        EXPECT_EQ(polyline.crossesRect(c.rect, view, true), c.crosses) << c.name;
    }

    mmPolyline hidden = squareWithClosingArc();
    hidden.shown = false;
    EXPECT_FALSE(hidden.crossesRect({4, -1, 6, 1}, view, true));
    // The window contains the vertex, but a single point has no segment to cross, even when
    // closed.
    const mmPolyline single = makePolyline({mmPoint(5, 0, 0)}, {}, true);
    EXPECT_FALSE(single.crossesRect({4, -1, 6, 1}, view, true));
}
