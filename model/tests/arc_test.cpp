/*
 * Checks mmArc from construction and fitting through transforms and copying to picking, snapping
 * and drawing. The geometry tests compare stored centres, angles, grips and extents. Picking and
 * snapping work in pixels of a plan view, where (0, 0) sits at (128, 128) and y grows downwards.
 * The drawing tests call beginFrame, draw, and then either read pixels back through Frame or
 * collect the emitted vertices with captureFeedback. Most arcs come from makeArc, which leaves the
 * angles corrected by updateGrips before the extent is taken.
 */
#include "arc.h"

#include "entity_factory.h"
#include "frame_services.h"
#include "gl_feedback.h"
#include "gl_view.h"
#include "hit_cases.h"
#include "line.h"
#include "line_builder.h"
#include "linetype_table.h"
#include "plan_view.h"
#include "point_checks.h"
#include "scoped_settings.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// An arc around (cx, cy) as the ARC command leaves it: four vertices at the
// centre, then radius and angles, grips and extents.
mmArc makeArc(double cx, double cy, double r, double start, double end)
{
    mmArc arc(mmPoint(cx, cy, 0));
    arc.radius = r;
    arc.startAngle = start;
    arc.endAngle = end;
    arc.shown = true;
    // Has to follow the angles and precede the extent: it may rewrite the pair, 300 to 60 becoming
    // -60 to 60, and places the grips from the result.
    arc.updateGrips();
    arc.updateExtent();
    return arc;
}

} // namespace

TEST(Arc, ConstructorState)
{
    // A default arc has neither vertices nor grips, so a test that reads vertices[0] must start
    // from a point, from setArcFromBulge or from assign.
    const mmArc plain;
    EXPECT_EQ(plain.typeCode, EntityTypeArc);
    EXPECT_EQ(plain.lineWeight, 1);
    EXPECT_EQ(plain.lineWeightSetting, 0);
    EXPECT_TRUE(plain.direction);
    EXPECT_EQ(plain.vertices.count, 0);
    EXPECT_EQ(plain.grips.count, 0);
    EXPECT_EQ(plain.radius, 0.0);

    // The point constructor stacks all four vertices and all four grips on the centre. The two
    // ASSERT lines stop the test before the loop could index a shorter list.
    const mmArc at(mmPoint(3, 4, 5));
    ASSERT_EQ(at.vertices.count, 4);
    ASSERT_EQ(at.grips.count, 4);
    for (int i = 0; i < 4; ++i) {
        expectXY(at.vertices[i], 3, 4);
        expectXY(at.grips[i], 3, 4);
    }
}

TEST(Arc, SetFrom3Points)
{
    // The points are start, a point on the way, and end. The angles are stored counter-clockwise
    // whichever way the points run, so both half circles give 0 to 180 and differ in direction
    // alone. In the full circle case the first and third points are 0.0005 apart, which counts as
    // coinciding, and the centre is the midpoint of the first two.
    struct Case {
        const char* name;
        double p[6];
        // The offset leaves the result in the coordinates of the points: points around (1000,
        // -500) passed with that same offset still give a centre of (1000, -500).
        double off[2];
        double cx, cy, r, start, end;
        bool direction;
    } cases[] = {
        {"counter-clockwise", {1, 0, 0, 1, -1, 0}, {0, 0}, 0, 0, 1, 0, 180, false},
        {"clockwise", {-1, 0, 0, 1, 1, 0}, {0, 0}, 0, 0, 1, 0, 180, true},
        {"counter-clockwise across 180", {0, 1, -1, 0, 0, -1}, {0, 0}, 0, 0, 1, 90, -90, false},
        {"first and third coincide: full circle", {2, 0, -2, 0, 2, 0.0005}, {0, 0}, 0, 0, 2, 0, 360, true},
        {"far from the origin with an offset", {1001, -500, 1000, -499, 999, -500}, {1000, -500}, 1000, -500, 1, 0,
         180, false},
        {"at survey coordinates without an offset",
         {641315.123, 5820432.456, 641310.123, 5820437.456, 641305.123, 5820432.456}, {0, 0}, 641310.123,
         5820432.456, 5, 0, 180, false},
    };
    for (const Case& c : cases) {
        mmArc arc(mmPoint(0, 0, 0));
        // Seeded with the opposite value, so the check below fails unless setFrom3Points writes
        // the flag itself.
        arc.direction = !c.direction;
        ASSERT_TRUE(arc.setFrom3Points(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.off[0], c.off[1]))
            << c.name;
        expectXY(arc.vertices[0], c.cx, c.cy, 1e-9);
        EXPECT_NEAR(arc.radius, c.r, 1e-9) << c.name;
        EXPECT_EQ(arc.direction, c.direction) << c.name;
        // updateGrips stores the pair with start below end.
        double start = c.start;
        double end = c.end;
        // Of these cases just the one across 180 degrees is reversed: 90 and -90 become 90 and
        // 270. Raising the end is right here because it is negative; with a positive end
        // updateGrips lowers the start instead, so a new case of that sort needs other handling.
        if (start > end)
            end += 360.0;
        EXPECT_NEAR(arc.startAngle, start, 1e-9) << c.name;
        EXPECT_NEAR(arc.endAngle, end, 1e-9) << c.name;
    }
}

TEST(Arc, FullCircleFromThreePointsHasTheBoundingSquare)
{
    // The first and third points are identical. The angles must come out as exactly 0 and 360,
    // hence EXPECT_EQ; equal angles would give an extent of a single point instead of the square.
    mmArc arc(mmPoint(0, 0, 0));
    ASSERT_TRUE(arc.setFrom3Points(5, 0, -5, 0, 5, 0, 0, 0));
    EXPECT_EQ(arc.startAngle, 0.0);
    EXPECT_EQ(arc.endAngle, 360.0);
    expectXY(arc.grips[2], -5, 0, 1e-9); // the middle grip at 180 degrees
    EXPECT_NEAR(arc.extent.minX, -5, 1e-9);
    EXPECT_NEAR(arc.extent.minY, -5, 1e-9);
    EXPECT_NEAR(arc.extent.maxX, 5, 1e-9);
    EXPECT_NEAR(arc.extent.maxY, 5, 1e-9);
}

TEST(Arc, SetFrom3PointsRefusesCollinearPoints)
{
    // A second point that repeats the first is refused, whereas a third that repeats the first
    // means a full circle.
    const double cases[][6] = {
        {0, 0, 1, 1, 2, 2},   // distinct, on one line
        {0, 0, 0, 0, 5, 0},   // first two coincide
        {-3, 0, 0, 0, 3, 0},  // a straight run through the middle
    };
    for (const auto& p : cases) {
        // Starts from an arc with its own centre, radius and angles, and with direction set
        // against its default of true, so that a partial write before the refusal would show up.
        mmArc arc = makeArc(7, 8, 2, 10, 50);
        arc.direction = false;
        const mmArc before = arc;
        EXPECT_FALSE(arc.setFrom3Points(p[0], p[1], p[2], p[3], p[4], p[5], 0, 0));
        EXPECT_EQ(arc.radius, before.radius);
        EXPECT_EQ(arc.startAngle, before.startAngle);
        EXPECT_EQ(arc.endAngle, before.endAngle);
        EXPECT_FALSE(arc.direction);
        expectXY(arc.vertices[0], 7, 8);
        for (int i = 0; i < 4; ++i)
            expectXY(arc.grips[i], before.grips[i].x, before.grips[i].y);
        EXPECT_EQ(arc.extent.minX, before.extent.minX);
        // A circle fitted to points on one line has its centre at infinity, so a refusal that came
        // too late would leave infinite or NaN extents behind.
        EXPECT_TRUE(std::isfinite(arc.extent.maxY));
    }
}

TEST(Arc, GripsCorrectTheAngles)
{
    // When the start exceeds the end, a positive end lowers the start by 360 (300, 60 to -60, 60)
    // and a negative end is raised by 360 (100, -90 to 100, 270). A pair already in order is left
    // alone, even past a full turn.
    struct Case {
        const char* name;
        double start, end;
        double storedStart, storedEnd;
    } cases[] = {
        {"ordered", 10, 50, 10, 50},
        {"start above end, end positive", 300, 60, -60, 60},
        {"start above end, end negative", 100, -90, 100, 270},
        {"beyond a turn", 300, 420, 300, 420},
    };
    for (const Case& c : cases) {
        mmArc arc = makeArc(0, 0, 1, c.start, c.end);
        EXPECT_EQ(arc.startAngle, c.storedStart) << c.name;
        EXPECT_EQ(arc.endAngle, c.storedEnd) << c.name;
        const double a0 = c.storedStart * M_PI / 180.0;
        const double a1 = c.storedEnd * M_PI / 180.0;
        expectXY(arc.grips[1], std::cos(a0), std::sin(a0), 1e-12);
        // The middle grip relies on the corrected pair: -60 and 60 average to 0 degrees, on the
        // arc, while the raw 300 and 60 would average to 180, on the opposite side.
        expectXY(arc.grips[2], std::cos((a0 + a1) / 2), std::sin((a0 + a1) / 2), 1e-12);
        expectXY(arc.grips[3], std::cos(a1), std::sin(a1), 1e-12);
    }

    // Marks are cleared when the four grips are rewritten in place.
    mmArc arc = makeArc(0, 0, 1, 0, 90);
    // makeArc has already created the four grips, so the second updateGrips call meets existing
    // ones.
    arc.grips[1].selected = true;
    arc.grips[2].hover = true;
    arc.updateGrips();
    EXPECT_FALSE(arc.grips[1].selected);
    EXPECT_FALSE(arc.grips[2].hover);
}

TEST(Arc, Extents)
{
    // The extent takes in both end points plus each of the east, north, west and south points that
    // the sweep passes. At radius 10, 300 to 60 ends at x = 5 and y = -8.66 and 8.66, and passing
    // 0 degrees lifts maxX to 10. The centre is not counted, as the 30 to 60 case shows.
    struct Case {
        const char* name;
        double start, end;
        double minX, minY, maxX, maxY;
    } cases[] = {
        {"first quadrant", 0, 90, 0, 0, 10, 10},
        {"through the east point", 300, 60, 5, -8.660254037844386, 10, 8.660254037844386},
        {"through 360 degrees", 300, 420, 5, -8.660254037844386, 10, 8.660254037844386},
        {"upper half", 0, 180, -10, 0, 10, 10},
        {"lower half", 180, 360, -10, -10, 10, 0},
        {"small arc between quadrants", 30, 60, 5, 5, 8.660254037844386, 8.660254037844386},
        {"equal angles: only that point", 30, 30, 8.660254037844386, 5, 8.660254037844386, 5},
    };
    for (const Case& c : cases) {
        const mmArc arc = makeArc(0, 0, 10, c.start, c.end);
        EXPECT_NEAR(arc.extent.minX, c.minX, 1e-9) << c.name;
        EXPECT_NEAR(arc.extent.minY, c.minY, 1e-9) << c.name;
        EXPECT_NEAR(arc.extent.maxX, c.maxX, 1e-9) << c.name;
        EXPECT_NEAR(arc.extent.maxY, c.maxY, 1e-9) << c.name;
    }

    // Without vertices both updates must do nothing harmful: no grips appear and the extent keeps
    // its sentinel values.
    mmArc empty;
    empty.updateGrips();
    empty.updateExtent();
    EXPECT_EQ(empty.grips.count, 0);
    EXPECT_EQ(empty.extent.minX, ExtentMinSentinel);
    EXPECT_EQ(empty.extent.maxY, ExtentMaxSentinel);
}

TEST(Arc, FromBulge)
{
    // A bulge is the tangent of a quarter of the included angle: 1 gives 4 * 45 = 180 degrees and
    // tan(pi / 8) gives 90. A negative bulge runs clockwise from the first point to the second.
    // Counter-clockwise sets direction to true here, the reverse of what setFrom3Points stores.
    struct Case {
        const char* name;
        double bulge;
        double x1, y1, x2, y2;
        double cx, cy, r, start, end;
        bool direction;
        double midX, midY;
    } cases[] = {
        {"half circle counter-clockwise", 1, 1, 0, -1, 0, 0, 0, 1, 0, 180, true, 0, 1},
        {"half circle clockwise", -1, -1, 0, 1, 0, 0, 0, 1, 0, 180, false, 0, 1},
        {"quarter", std::tan(M_PI / 8), 1, 0, 0, 1, 0, 0, 1, 0, 90, true, M_SQRT1_2, M_SQRT1_2},
    };
    for (const Case& c : cases) {
        // The odd centre, height and line weight are leftovers that setArcFromBulge has to
        // overwrite: the weight returns to 1 and the height of the middle vertex to 0.
        mmArc arc(mmPoint(9, 9, 9));
        arc.lineWeight = 7;
        setArcFromBulge(c.bulge, c.x1, c.y1, c.x2, c.y2, arc);
        EXPECT_NEAR(arc.radius, c.r, 1e-9) << c.name;
        EXPECT_NEAR(arc.startAngle, c.start, 1e-9) << c.name;
        EXPECT_NEAR(arc.endAngle, c.end, 1e-9) << c.name;
        EXPECT_EQ(arc.direction, c.direction) << c.name;
        EXPECT_EQ(arc.lineWeight, 1) << c.name;
        ASSERT_EQ(arc.vertices.count, 4) << c.name;
        expectXY(arc.vertices[0], c.cx, c.cy, 1e-9);
        // The ends stay as passed, whatever the bulge's sign.
        expectXY(arc.vertices[1], c.x1, c.y1);
        expectXY(arc.vertices[2], c.midX, c.midY, 1e-9);
        expectXY(arc.vertices[3], c.x2, c.y2);
        EXPECT_EQ(arc.vertices[2].z, 0.0);
        expectXY(arc.grips[2], c.midX, c.midY, 1e-9);
    }

    // A default-constructed arc gets its four vertices.
    mmArc plain;
    // With no vertices to overwrite, the function has to add them and build the grips too.
    setArcFromBulge(1, 1, 0, -1, 0, plain);
    EXPECT_EQ(plain.vertices.count, 4);
    EXPECT_EQ(plain.grips.count, 4);
}

TEST(Arc, AngleFromAPoint)
{
    // The point is compared with the presented centre, (100, 50) less the offset, which is (0, 0).
    // Its distance plays no part: (0, 3) gives 90 degrees although the radius is 5. Each call both
    // returns the new angle and stores it.
    mmArc arc = makeArc(100, 50, 5, 0, 90);
    // The centre is presented at (0, 0) with the offset (100, 50).
    EXPECT_NEAR(arc.setStartAngleToPoint(0, 3, 100, 50), 90.0, 1e-12);
    EXPECT_NEAR(arc.setEndAngleToPoint(-3, 0, 100, 50), 180.0, 1e-12);
    EXPECT_NEAR(arc.startAngle, 90.0, 1e-12);
    EXPECT_NEAR(arc.endAngle, 180.0, 1e-12);
    EXPECT_NEAR(arc.grips[1].x, 105, 1e-12); // grips are left to the caller
}

TEST(Arc, MoveTransformsEveryVertex)
{
    mmArc arc;
    // A bulge arc serves here because its vertices differ from one another, so a move that shifted
    // the centre alone would show at vertices 1 and 3.
    setArcFromBulge(1, 1, 0, -1, 0, arc);
    arc.vertices[1].z = 4;
    arc.move(10, 20, ViewContext{});
    expectXY(arc.vertices[0], 10, 20);
    expectXY(arc.vertices[1], 11, 20);
    expectXY(arc.vertices[3], 9, 20);
    // The move works in the plane: the height of 4 given above survives.
    EXPECT_EQ(arc.vertices[1].z, 4.0);
    expectXY(arc.grips[2], 10, 21, 1e-12);
    // The extent is recomputed as well: the centre at y = 20 plus the radius of 1 gives 21.
    EXPECT_NEAR(arc.extent.maxY, 21, 1e-12);
}

TEST(Arc, RotateAndScaleKeepTheDirection)
{
    ViewContext view;
    view.offX = 1000;
    view.offY = 2000;
    // Both values are tried because setFrom3Points overwrites direction; a transform that refits
    // the circle that way has to put the flag back.
    for (bool direction : {false, true}) {
        mmArc rotated = makeArc(1010, 2000, 1, 0, 90);
        rotated.direction = direction;
        rotated.rotate(mmPoint(0, 0, 0), 90, view); // about the drawing point (1000, 2000)
        EXPECT_EQ(rotated.direction, direction);
        // The centre lies 10 units east of the base point, so a quarter turn takes it 10 units
        // north of it, to (1000, 2010), and the angles rise by 90.
        expectXY(rotated.vertices[0], 1000, 2010, 1e-9);
        EXPECT_NEAR(rotated.radius, 1, 1e-9);
        EXPECT_NEAR(rotated.startAngle, 90, 1e-9);
        EXPECT_NEAR(rotated.endAngle, 180, 1e-9);

        mmArc scaled = makeArc(1010, 2000, 1, 0, 90);
        scaled.direction = direction;
        // The base point is in view coordinates here too: (0, 0) plus the offset is (1000, 2000),
        // and doubling the 10 units from there gives x = 1020.
        scaled.scale(mmPoint(0, 0, 0), 2, 2, view);
        EXPECT_EQ(scaled.direction, direction);
        expectXY(scaled.vertices[0], 1020, 2000, 1e-9);
        EXPECT_NEAR(scaled.radius, 2, 1e-9);
        EXPECT_NEAR(scaled.startAngle, 0, 1e-9);
        EXPECT_NEAR(scaled.endAngle, 90, 1e-9);
    }

    // Unequal factors: the circle through the three scaled points.
    mmArc arc = makeArc(0, 0, 1, 0, 180);
    arc.scale(mmPoint(0, 0, 0), 2, 1, ViewContext{});
    // (2, 0), (0, 1), (-2, 0): centre (0, -1.5), radius 2.5.
    expectXY(arc.vertices[0], 0, -1.5, 1e-9);
    EXPECT_NEAR(arc.radius, 2.5, 1e-9);

    // Vertices 1 to 3 stay where setArcFromBulge put them.
    mmArc bulge;
    setArcFromBulge(1, 1, 0, -1, 0, bulge);
    bulge.rotate(mmPoint(0, 0, 0), 90, ViewContext{});
    // Rotation refreshes the centre, angles and grips, so vertices 1 to 3 can't be read as the
    // arc's ends afterwards. Move and mirror do carry them along.
    expectXY(bulge.vertices[1], 1, 0);
}

TEST(Arc, ScaleToALineLeavesTheArc)
{
    // A factor of 0 flattens the points onto a line: no circle fits.
    mmArc arc = makeArc(0, 0, 1, 0, 180);
    arc.scale(mmPoint(0, 0, 0), 1, 0, ViewContext{});
    EXPECT_EQ(arc.radius, 1.0);
    EXPECT_TRUE(std::isfinite(arc.extent.minX));
}

TEST(Arc, MirrorSwapsTheAnglesAndSetsDirection)
{
    ViewContext view;
    view.offX = 500;
    mmArc arc(mmPoint(500, 0, 0));
    arc.radius = 1;
    arc.startAngle = 0;
    arc.endAngle = 90;
    // Starts false so that the check after the mirror proves the flag was set and not merely left
    // at its default.
    arc.direction = false;
    arc.updateGrips();
    arc.updateExtent();
    // The axis is given in drawing coordinates, unlike the base point of rotate and scale. If the
    // offset of 500 were added to it, the line would be x = 1000 and the centre would land at
    // 1500.
    arc.mirror(mmPoint(500, -1, 0), mmPoint(500, 1, 0), view); // the vertical line x = 500
    EXPECT_TRUE(arc.direction);
    expectXY(arc.vertices[0], 500, 0, 1e-12);
    // Reflection in a vertical line turns an angle a into 180 - a, so 0 and 90 become 180 and 90.
    // That reverses the sweep, and swapping the two gives 90 to 180.
    EXPECT_NEAR(arc.startAngle, 90, 1e-12);
    EXPECT_NEAR(arc.endAngle, 180, 1e-12);
    EXPECT_NEAR(arc.extent.minX, 499, 1e-12);
    EXPECT_NEAR(arc.extent.maxX, 500, 1e-12);

    mmArc bulge;
    setArcFromBulge(1, 2, 1, 0, 1, bulge);
    bulge.mirror(mmPoint(0, 0, 0), mmPoint(1, 0, 0), ViewContext{}); // the x axis
    // Mirror reflects the stored end points along with the centre: (2, 1) goes to (2, -1).
    expectXY(bulge.vertices[1], 2, -1, 1e-12);
    expectXY(bulge.vertices[0], 1, -1, 1e-12);
    // The upper half of the circle becomes the lower half. The reversed pair 180 and 0 is stored
    // as 180 and 360, not as -180 and 0.
    EXPECT_NEAR(bulge.startAngle, 180, 1e-12); // from 180 once round to 0
    EXPECT_NEAR(bulge.endAngle, 360, 1e-12);
}

TEST(Arc, AssignAndClone)
{
    // The fields get values other than their defaults, so one that assign skips is noticed.
    // openMode and extensionCreated are the exceptions: the target keeps its own.
    mmArc source = makeArc(1, 2, 3, 10, 80);
    source.id = 42;
    source.color = 0x00FF00;
    source.colorSetting = 3;
    source.layerId = 4;
    source.lineWeight = 5;
    source.lineWeightSetting = 5;
    source.lineType = 6;
    source.lineTypeSetting = 6;
    source.selected = true;
    source.erased = true;
    source.direction = false;
    source.openMode = 1;
    source.extensionCreated = true;
    source.extData.push_back({0, ObjectExtData::Double, L"k", 0, 0, 2.5, L"", {}, false});

    // Assigning to an arc without vertices must create them, along with the grips, before the
    // source's points can be taken over.
    mmArc empty;
    empty.assign(source);
    EXPECT_EQ(empty.id, 42);
    EXPECT_EQ(empty.color, 0x00FF00);
    EXPECT_EQ(empty.colorSetting, 3);
    EXPECT_EQ(empty.layerId, 4);
    EXPECT_EQ(empty.lineWeight, 5);
    EXPECT_EQ(empty.lineType, 6);
    EXPECT_TRUE(empty.selected && empty.erased);
    EXPECT_FALSE(empty.direction);
    EXPECT_EQ(empty.openMode, 0);
    EXPECT_FALSE(empty.extensionCreated);
    EXPECT_EQ(empty.radius, 3.0);
    ASSERT_EQ(empty.extData.size(), 1u);
    ASSERT_EQ(empty.vertices.count, 4);
    ASSERT_EQ(empty.grips.count, 4);
    expectXY(empty.vertices[0], 1, 2);
    EXPECT_EQ(empty.extent.maxX, source.extent.maxX);

    // A target with more vertices than the source keeps its points, but the
    // grips follow its centre and the copied angles.
    mmArc shortSource;
    // One vertex against the four of the target. The radius of 1 is copied while the centre stays
    // at (0, 0), which puts the start grip at (1, 0).
    shortSource.addPoint(mmPoint(50, 50, 0));
    shortSource.radius = 1;
    mmArc kept = makeArc(0, 0, 2, 0, 90);
    kept.assign(shortSource);
    expectXY(kept.vertices[0], 0, 0);
    EXPECT_EQ(kept.radius, 1.0);
    expectXY(kept.grips[1], 1, 0, 1e-12);

    const std::unique_ptr<mmObject> copy = source.clone(nullptr, 0.0f);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->typeCode, EntityTypeArc);
    // The static_cast rests on the typeCode assertion just above.
    const auto& arc = static_cast<const mmArc&>(*copy);
    EXPECT_TRUE(arc.selected);
    EXPECT_EQ(arc.endAngle, 80.0);
    // Changing the source after cloning shows that the copy has vertices of its own.
    source.vertices[0].x = 99;
    EXPECT_EQ(arc.vertices[0].x, 1.0);
}

TEST(Arc, FactoryMakesArcs)
{
    const std::unique_ptr<mmObject> made = createEntity(EntityTypeArc);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<mmArc*>(made.get()), nullptr);

    mmArc source = makeArc(0, 0, 4, 0, 45);
    source.selected = true;
    EntityPtr copy;
    // cloneEntity hands back a deselected copy, whereas the arc's own clone keeps the selection,
    // as the test above expects.
    cloneEntity(source, copy, nullptr, 0.0f);
    ASSERT_NE(copy, nullptr);
    const auto* arc = dynamic_cast<const mmArc*>(copy.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_FALSE(arc->selected);
    EXPECT_EQ(arc->endAngle, 45.0);
}

// Picking -------------------------------------------------------------------

TEST(ArcPick, HitTestHonoursTheAngles)
{
    // At zoom 1 the radius of 50 puts the top at row 78. The tolerance lies between 4 and 5
    // pixels. The point (180, 130) is about 2 pixels off the full circle and still misses, because
    // its angle falls below the start: distance alone doesn't make a hit.
    const ViewContext view = planView(); // (0, 0) at pixel (128, 128)
    const mmArc arc = makeArc(0, 0, 50, 0, 180);
    expectHits(arc, view, {
        {"on the top", 128, 78, true},
        {"4 px inside", 128, 82, true},
        {"5 px inside", 128, 83, false},
        {"4 px outside", 128, 74, true},
        {"on the full circle in the gap", 128, 178, false},
        {"4 px from the circle in the gap", 128, 174, false},
        {"just below the east end", 180, 130, false},
        {"at the east end", 178, 128, true},
    });

    ViewContext away = view;
    away.viewRect = {200, 200, 300, 300};
    // With the last argument true, an arc outside viewRect is dropped before any distance counts;
    // with false the same pixel hits.
    EXPECT_FALSE(arc.hitTest(128, 78, away, true));
    EXPECT_TRUE(arc.hitTest(128, 78, away, false));
}

// The pixel the cursor takes on either end of an arc picks it, however the
// end rounds to whole pixels (a polyline's bulge arcs end where its vertices
// are, at any angle); 3 pixels past the end along its tangent does not.
TEST(ArcPick, EachEndIsPickedAtItsOwnPixel)
{
    const double ends[][2] = {{216.8698976, 323.1301024}, {33.3, 147.2}, {-75.5, 12.25}, {100.01, 260.99}};
    for (const float zoom : {1.0f, 7.3f, 40.0f}) {
        const ViewContext view = planView(zoom);
        for (const auto& angles : ends) {
            // Dividing by the zoom keeps the radius at 90 pixels in every pass, and the uneven
            // centre keeps the ends off whole pixels.
            const mmArc arc = makeArc(0.3, -0.2, 90.0 / zoom, angles[0], angles[1]);
            // k is 0 for the start and 1 for the end, which decides which way along the tangent
            // leaves the arc.
            for (int k = 0; k < 2; ++k) {
                const double a = angles[k] * 3.141592653589793 / 180.0;
                const double x = 0.3 + arc.radius * std::cos(a);
                const double y = -0.2 + arc.radius * std::sin(a);
                SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", end at " << angles[k]);
                EXPECT_TRUE(arc.hitTest(screenX(view, x), screenY(view, y), view, true));
                // Along the tangent away from the arc: clockwise past the
                // start, counter-clockwise past the end.
                const double away = k == 0 ? -1.0 : 1.0;
                // The counter-clockwise tangent at a is (-sin a, cos a), and 3.0 / zoom is three
                // pixels in drawing units.
                const double px = x - away * 3.0 / zoom * std::sin(a);
                const double py = y + away * 3.0 / zoom * std::cos(a);
                // Three pixels along the tangent leaves the point about 0.05 pixels off a circle
                // of 90, far within the hit tolerance, so the angle test has to do the refusing.
                EXPECT_FALSE(arc.hitTest(screenX(view, px), screenY(view, py), view, true)) << "past the end";
            }
        }
    }
}

TEST(ArcPick, HitTestPresentsTheCentreWithTheOffsets)
{
    ViewContext view = planView();
    view.offX = 1000;
    view.refY = 20;
    // Presented at 1000 + 0 - 1000 = 0 and -20 + 20 - 0 = 0. One offset is applied per axis, so a
    // mix-up of ref and off or of their signs moves the arc away from the cursor.
    const mmArc arc = makeArc(1000, -20, 50, 0, 180); // presented at (0, 0)
    EXPECT_TRUE(arc.hitTest(128, 78, view, true));
    EXPECT_FALSE(arc.hitTest(128, 178, view, true));
}

TEST(ArcPick, CrossesRect)
{
    const ViewContext view = planView();
    mmArc arc = makeArc(0, 0, 50, 0, 180);
    // The rectangle is in drawing units with y upwards and straddles the top at y = 50. The test
    // is about the outline meeting the rectangle's edges, so a window that holds the entire arc
    // reports no crossing.
    EXPECT_TRUE(arc.crossesRect({-10, 40, 10, 60}, view, true));
    EXPECT_FALSE(arc.crossesRect({-10, -60, 10, -40}, view, true)) << "only the gap";
    EXPECT_FALSE(arc.crossesRect({-100, -100, 100, 100}, view, true)) << "wholly inside";
    EXPECT_FALSE(arc.crossesRect({200, 200, 300, 300}, view, true));
    // A hidden arc is refused even for the rectangle that crossed above.
    arc.shown = false;
    EXPECT_FALSE(arc.crossesRect({-10, 40, 10, 60}, view, true));
}

// Snapping ------------------------------------------------------------------

TEST(ArcSnap, EndPointOffersAllFourGripsWithTangentTracking)
{
    const ViewContext view = planView();
    // Grips at pixels: centre (128,128), start (178,128), middle (128,78), end (78,128).
    struct Case {
        const char* name;
        int x, y;
        int index;
        bool tracking;
        double prevX, prevY, nextX, nextY;
    } cases[] = {
        {"centre", 130, 127, 0, false, 0, 0, 0, 0},
        {"start", 180, 130, 1, true, 50, 50, 50, -50},
        {"middle", 126, 80, 2, true, -50, 50, 50, 50},
        {"end", 76, 126, 3, true, -50, -50, -50, 50},
    };
    for (const Case& c : cases) {
        mmArc arc = makeArc(0, 0, 50, 0, 180);
        arc.id = 8;
        SnapInfo snap;
        snap.beginPass(SnapModeEndPoint, 0, 0);
        // Preset to true so that the centre case proves the flags get cleared and not just left
        // unset.
        snap.prevVertexValid = snap.nextVertexValid = true;
        ASSERT_TRUE(arc.snapPoint(0, false, c.x, c.y, snap, view, true)) << c.name;
        EXPECT_EQ(snap.kind, SnapKindEndPoint) << c.name;
        EXPECT_EQ(snap.vertexIndex, c.index) << c.name;
        // Integer division: grips 0 and 1 report segment 0, grips 2 and 3 segment 1.
        EXPECT_EQ(snap.segmentIndex, c.index / 2) << c.name;
        EXPECT_EQ(snap.entityId, 8) << c.name;
        EXPECT_TRUE(snap.pointValid && snap.isVertex) << c.name;
        expectXY(mmPoint(snap.x, snap.y, 0), arc.grips[c.index].x, arc.grips[c.index].y, 1e-9);
        EXPECT_EQ(snap.prevVertexValid, c.tracking) << c.name;
        EXPECT_EQ(snap.nextVertexValid, c.tracking) << c.name;
        if (c.tracking) {
            expectXY(snap.prevVertex, c.prevX, c.prevY, 1e-9);
            expectXY(snap.nextVertex, c.nextX, c.nextY, 1e-9);
        }
    }
}

TEST(ArcSnap, EquallyDistantGripsKeepTheFirst)
{
    const ViewContext view = planView();
    // Centre (128,128), start (138,128), middle (128,118): all 7.07 px from (133,123).
    mmArc arc = makeArc(0, 0, 10, 0, 180);
    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint, 0, 0);
    // Each of the three is 5 pixels away in x and in y. A later grip must be strictly nearer to
    // replace an earlier one, so the centre, index 0, stays.
    ASSERT_TRUE(arc.snapPoint(0, false, 133, 123, snap, view, true));
    EXPECT_EQ(snap.vertexIndex, 0);

    // A grip exactly 15 px away is no candidate.
    snap.beginPass(SnapModeEndPoint, 0, 0);
    // The centre is exactly 15 pixels away and the start grip about 18, so this fails as soon as
    // the limit becomes inclusive.
    EXPECT_FALSE(arc.snapPoint(0, false, 128, 143, snap, view, true));
}

TEST(ArcSnap, WinningCentreSuppressesTheOutline)
{
    const ViewContext view = planView();
    // A small arc: the cursor is near the centre and within 15 px of the outline.
    mmArc arc = makeArc(0, 0, 8, 0, 360);
    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint | SnapModeIntersection, 0, 0);
    // The cursor is 2 pixels from the centre and 6 from both the outline and the start grip.
    ASSERT_TRUE(arc.snapPoint(0, false, 130, 128, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindEndPoint);
    EXPECT_EQ(snap.vertexIndex, 0);
    // The outline must not be recorded as a piece for an intersection once the centre has won, so
    // the distance keeps its initial marker.
    EXPECT_EQ(snap.distPiece1, SnapInfo::NoDistance);
    EXPECT_FALSE(snap.secondPieceNext);
}

TEST(ArcSnap, NearestLiesOnTheArcOnly)
{
    const ViewContext view = planView();
    mmArc arc = makeArc(0, 0, 50, 0, 180);
    arc.id = 5;
    SnapInfo snap;
    snap.beginPass(SnapModeNearest, 0, 0);
    // The cursor is at (30, 42) in drawing units, 51.61 from the centre. Scaling it back to the
    // radius of 50 gives about (29.06, 40.69), 1.61 away.
    ASSERT_TRUE(arc.snapPoint(0, false, 128 + 30, 128 - 42, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindNearest);
    const double d = std::hypot(30.0, 42.0);
    EXPECT_NEAR(snap.x, 30 * 50 / d, 1e-4);
    EXPECT_NEAR(snap.y, 42 * 50 / d, 1e-4);
    EXPECT_NEAR(snap.distNearest, d - 50, 1e-4);
    // A nearest snap leaves pointValid false, unlike the end point and perpendicular snaps.
    EXPECT_FALSE(snap.pointValid);
    EXPECT_EQ(snap.entityId, 5);

    snap.beginPass(SnapModeNearest, 0, 0);
    // Equally close to the full circle, but its angle is outside 0 to 180.
    EXPECT_FALSE(arc.snapPoint(0, false, 128 + 30, 128 + 42, snap, view, true)) << "in the gap";
}

TEST(ArcSnap, PerpendicularTakesTheCirclePointNearerTheCursor)
{
    const ViewContext view = planView();
    mmArc arc = makeArc(0, 0, 50, 0, 180);
    // The line through the centre and either base meets the circle at
    // (0, 50) and (0, -50); the cursor is near the top one.
    for (double baseY : {200.0, -200.0}) {
        SnapInfo snap;
        // The two numbers are the base point in drawing units. A base of -200 is nearer to (0,
        // -50), yet (0, 50) is expected for both bases, since the cursor decides.
        snap.beginPass(SnapModePerpendicular, 0, baseY);
        ASSERT_TRUE(arc.snapPoint(0, false, 131, 80, snap, view, true)) << baseY;
        EXPECT_EQ(snap.kind, SnapKindPerpendicular);
        expectXY(mmPoint(snap.x, snap.y, 0), 0, 50, 1e-6);
        EXPECT_EQ(snap.pixelX, 128);
        EXPECT_EQ(snap.pixelY, 78);
        EXPECT_TRUE(snap.pointValid);
    }
    // Near the bottom, in the gap, nothing is offered.
    SnapInfo snap;
    snap.beginPass(SnapModePerpendicular, 0, -200);
    // The cursor is near (0, -50), where the same line meets the circle outside the arc's angles.
    EXPECT_FALSE(arc.snapPoint(0, false, 131, 176, snap, view, true));
}

TEST(ArcSnap, IntersectionWithALine)
{
    const ViewContext view = planView();
    struct Case {
        const char* name;
        double lineY;
        int cursorY;
        bool found;
    } cases[] = {
        {"line crossing the arc", 30, 128 - 30, true},
        {"line crossing only the full circle", -30, 128 + 30, false},
    };
    for (const Case& c : cases) {
        mmArc arc = makeArc(0, 0, 50, 0, 180);
        arc.id = 2;
        mmLine line = makeLine(-100, c.lineY, 100, c.lineY);
        line.id = 1;
        SnapInfo snap;
        // The pass is begun once for both entities, because an intersection needs two pieces
        // gathered in the same SnapInfo.
        snap.beginPass(SnapModeIntersection, 0, 0);
        // The line alone has nothing to intersect, so it returns false but leaves its piece for
        // the arc to pair with.
        EXPECT_FALSE(line.snapPoint(0, false, 128 + 40, c.cursorY, snap, view, true)) << c.name;
        EXPECT_EQ(arc.snapPoint(0, false, 128 + 40, c.cursorY, snap, view, true), c.found) << c.name;
        // The arc's piece is stored even when no intersection results, hence the checks before the
        // early continue.
        EXPECT_EQ(snap.piece2.pieceKind, SnapPieceArc) << c.name;
        EXPECT_EQ(snap.piece2.endAngle, 180.0) << c.name;
        if (!c.found)
            continue;
        EXPECT_EQ(snap.kind, SnapKindIntersection);
        // At y = 30 on a radius of 50, x is sqrt(2500 - 900) = 40. The result belongs to the
        // entity that completed the pair, here the arc with id 2.
        expectXY(mmPoint(snap.x, snap.y, 0), 40, 30, 1e-6);
        EXPECT_EQ(snap.entityId, 2);
    }
}

// Drawing -------------------------------------------------------------------

class ArcDraw : public GLDrawTest {
protected:
    // These are indices into the table below and must follow its order.
    static constexpr int Dashed = 3;
    static constexpr int Dots = 4;
    static constexpr int Broken = 5;
    static constexpr int Fine = 6;

private:
    // In each pattern a positive entry is a dash, a negative one a gap and zero a dot; the last
    // number is the pattern length. gtest builds a new fixture for each test, so each one starts
    // with this table and with line weight display off.
    ScopedLineTypeTable types_{{
        {L"ByLayer", L"", {}, 0.0},
        {L"ByBlock", L"", {}, 0.0},
        {L"Continuous", L"", {}, 0.0},
        {L"DASHED", L"", {10.0, -10.0}, 20.0},
        {L"DOTDASH", L"", {0.0, -1.0, 2.0, -1.0}, 4.0},
        {L"BROKEN", L"", {1.0, -1.0}, -2.0},
        {L"FINE", L"", {0.0, -0.001}, 0.001},
    }};
    ScopedLineWeightDisplay display_{false};
};

TEST_F(ArcDraw, SolidArcCoversOnlyItsAngles)
{
    mmArc arc = makeArc(0, 0, 50, 0, 180);
    beginFrame(gl_, view_);
    arc.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    // Frame comes after draw because it reads the pixels as they stand at that moment.
    const Frame frame(gl_);
    EXPECT_TRUE(litNear(frame, 128, 78));
    EXPECT_TRUE(litNear(frame, 128 + 35, 128 - 35));
    EXPECT_FALSE(litNear(frame, 128, 178));
    EXPECT_FALSE(litNear(frame, 128 - 35, 128 + 35));
}

TEST_F(ArcDraw, EqualAnglesDrawAFullCircle)
{
    // Equal angles draw the complete circle, although updateExtent gives such an arc the extent of
    // a single point.
    mmArc arc = makeArc(0, 0, 50, 30, 30);
    beginFrame(gl_, view_);
    arc.draw(view_, DrawModeNormal, GL_LINE_STRIP, false);
    const Frame frame(gl_);
    EXPECT_TRUE(litNear(frame, 128, 78));
    EXPECT_TRUE(litNear(frame, 128, 178));
}

TEST_F(ArcDraw, SegmentCountFollowsTheSizeOnScreen)
{
    beginFrame(gl_, view_);
    struct Case {
        // A strip has one vertex more than it has segments: radius 1 gives 5 segments and 6
        // vertices, radius 50 reaches 100 segments and 101 vertices. The count follows the radius
        // and not the sweep, so a quarter arc gets as many as a half.
        double radius;
        std::size_t vertices;
    } cases[] = {{0.1, 1}, {1.0, 6}, {10.0, 51}, {50.0, 101}};
    for (const Case& c : cases) {
        mmArc arc = makeArc(0, 0, c.radius, 0, 90);
        const Feedback fb = captureFeedback([&] { arc.draw(view_, DrawModeNormal, GL_LINE_STRIP, true); });
        // With 0 segments no line is emitted and no strip is captured; that is counted as the
        // single vertex.
        const std::size_t n = fb.strips.empty() ? 1 : fb.strips[0].size();
        EXPECT_EQ(n, c.vertices) << c.radius;
    }
}

// Up to 100 segments five a pixel of radius; beyond, enough for chords
// within a quarter pixel of a whole circle, so a large arc on a 600 dpi page
// or a zoomed sheet stays round.
TEST(CircleSegmentCount, FollowsThePixelsTheRadiusSpans)
{
    // A chord of a circle cut into n parts stands off by about r * pi * pi / (2 * n * n), so a
    // quarter pixel needs n = pi * sqrt(2 * r). 100 mm at 600 dpi is 2362 pixels, giving 215.9,
    // rounded up to 216. The count is capped at 4096, which also covers an infinite zoom, and NaN
    // gives 0.
    struct Case {
        const char* name;
        double radius;
        float zoom;
        int segments;
    } cases[] = {
        {"under a fifth of a pixel", 0.1, 1.0f, 0},
        {"one pixel", 1.0, 1.0f, 5},
        {"20 pixels", 20.0, 1.0f, 100},
        {"507 pixels: 100 still keep a quarter pixel", 507.0, 1.0f, 101},
        {"4.5 m at 1:200 on a 600 dpi page", 4.5, 600.0f / 25.4f * 5.0f, 103},
        {"a 100 mm radius at 600 dpi", 100.0, 600.0f / 25.4f, 216},
        {"far zoomed in", 1.0, 1e7f, 4096},
        {"infinite", 1.0, INFINITY, 4096},
        {"negative radius", -1.0, 1.0f, -1},
        {"not a number", NAN, 1.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(circleSegmentCount(c.radius, c.zoom), c.segments) << c.name;
}

TEST_F(ArcDraw, OpenPrimitiveFollowsTheDirection)
{
    beginFrame(gl_, view_);
    for (bool direction : {true, false}) {
        mmArc arc = makeArc(0, 0, 50, 0, 90);
        arc.direction = direction;
        arc.lineType = Dashed; // no dashes inside an open primitive
        const Feedback fb = captureFeedback([&] {
            // The test opens the primitive itself, so the arc may send vertices but no glBegin of
            // its own; one unbroken strip of 101 vertices shows that it did.
            glBegin(GL_LINE_STRIP);
            arc.draw(view_, DrawModeNormal, PrimitiveOpen, true);
            glEnd();
        });
        ASSERT_EQ(fb.strips.size(), 1u);
        const auto& strip = fb.strips[0];
        EXPECT_EQ(strip.size(), 101u);
        // With direction true the vertices run from start to end, with false from end to start, so
        // the strip is read from the matching side.
        const auto& first = direction ? strip.front() : strip.back();
        const auto& last = direction ? strip.back() : strip.front();
        EXPECT_NEAR(first.first, 178, 0.01) << direction; // the start, east
        EXPECT_NEAR(first.second, 128, 0.01);
        EXPECT_NEAR(last.first, 128, 0.01); // the end, north
        // Feedback reports window coordinates with y upwards, so north is 128 + 50 = 178 here,
        // where the pixel checks on a Frame find it at 78.
        EXPECT_NEAR(last.second, 178, 0.01);
    }
}

TEST_F(ArcDraw, DashesAreCutAtTheEndOfTheArc)
{
    beginFrame(gl_, view_);
    mmArc arc = makeArc(0, 0, 50, 0, 180); // 157 units long
    arc.lineType = Dashed;
    arc.direction = false; // dashes ignore the direction
    const Feedback fb = captureFeedback([&] { arc.draw(view_, DrawModeNormal, GL_LINE_STRIP, true); });
    // Eight dashes of 10 every 20 units, four segments each; the gap that
    // runs past the end draws the last 7 units (three segments), which
    // continue the last dash.
    ASSERT_EQ(fb.strips.size(), 8u);
    for (std::size_t i = 0; i + 1 < fb.strips.size(); ++i)
        EXPECT_EQ(fb.strips[i].size(), 5u) << i;
    EXPECT_EQ(fb.strips.back().size(), 8u);
    // The first dash starts at the east end in spite of direction being false, and the last strip
    // reaches the west end exactly.
    EXPECT_NEAR(fb.strips[0].front().first, 178, 0.01);
    EXPECT_NEAR(fb.strips[0].front().second, 128, 0.01);
    EXPECT_NEAR(fb.strips.back().back().first, 78, 0.01);
    EXPECT_NEAR(fb.strips.back().back().second, 128, 0.01);
}

TEST_F(ArcDraw, SmallDashedArcShowsItsDotsAndDashes)
{
    beginFrame(gl_, view_);
    // Half the circumference is 9.42 units, so the third dash, due from 9 to 11, is cut short
    // after 0.42.
    mmArc arc = makeArc(0, 0, 3, 0, 180); // 15 segments
    arc.lineType = Dots;
    const Feedback fb = captureFeedback([&] { arc.draw(view_, DrawModeNormal, GL_LINE_STRIP, true); });
    EXPECT_EQ(fb.points.size(), 3u); // at 0, 4 and 8 of 9.4 units
    EXPECT_EQ(fb.strips.size(), 3u); // 1 to 3, 5 to 7 and 9 to the end
}

TEST_F(ArcDraw, NegativePatternDrawsNothingButTheOtherModes)
{
    mmArc arc = makeArc(0, 0, 50, 0, 180);
    arc.lineType = Broken;
    beginFrame(gl_, view_);
    arc.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    // A negative pattern length suppresses the normal look altogether.
    EXPECT_EQ(Frame(gl_).litCount(), 0);
    ViewContext grey = view_;
    grey.greyLevel = 1.0f;
    arc.draw(grey, DrawModeSelected, GL_LINE_STRIP, true);
    // The frame isn't cleared in between, but it was dark, so whatever is lit now comes from the
    // selected look, which pays no heed to the linetype.
    EXPECT_GT(Frame(gl_).litCount(), 0);
}

TEST_F(ArcDraw, PatternTooFineToSeeDrawsSolid)
{
    ViewContext view = planView(1.0e-7f);
    // On screen this is a radius of 100 pixels, but the half circle is 3.14e9 units long, some
    // 3e12 repeats of the 0.001 pattern. The time limit catches code that walks them.
    mmArc arc = makeArc(0, 0, 1.0e9, 0, 180);
    arc.lineType = Fine;
    beginFrame(gl_, view);
    const auto started = std::chrono::steady_clock::now();
    const Feedback fb = captureFeedback([&] { arc.draw(view, DrawModeNormal, GL_LINE_STRIP, true); });
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(fb.points.empty());
    EXPECT_EQ(fb.strips.size(), 1u);
}

TEST_F(ArcDraw, HugeArcSeenCloseUpWalksOnlyWhatIsSeen)
{
    // 3e9 units of a pattern 40 pixels long, of which the view's 256
    // pixels see some 6.
    ViewContext view = planView(10.0f);
    // The arc passes through (0, 0) half way along, so about 4e8 repeats lie before the visible
    // stretch and have to be skipped by arithmetic.
    mmArc arc = makeArc(-1.0e9, 0, 1.0e9, -90, 90);
    arc.lineType = Dots;
    beginFrame(gl_, view);
    const auto started = std::chrono::steady_clock::now();
    const Feedback fb = captureFeedback([&] { arc.draw(view, DrawModeNormal, GL_LINE_STRIP, true); });
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_GE(fb.points.size(), 5u);
    // The range leaves room for where the pattern happens to fall at the edges of the view.
    EXPECT_LE(fb.points.size(), 8u);
    EXPECT_GE(fb.strips.size(), 5u);
}

TEST_F(ArcDraw, WideArcIsABand)
{
    for (int lineType : {LineTypeContinuous, Dashed}) {
        mmArc arc = makeArc(0, 0, 50, 0, 180);
        // The band is expected although the fixture has line weight display off: the width comes
        // from lineWeight, here 5 units centred on the outline.
        arc.lineWeight = 5;
        arc.lineType = lineType;
        beginFrame(gl_, view_);
        arc.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
        const Frame frame(gl_);
        // s units counter-clockwise from the east point, at a radius.
        const auto lit = [&](double s, double radius) {
            return frame.lit(static_cast<int>(std::lround(128 + radius * std::cos(s / 50))),
                             static_cast<int>(std::lround(128 - radius * std::sin(s / 50))));
        };
        // The band spans radius 47.5 to 52.5 (45 units along lies in a dash);
        // 55 units along is a gap when dashed.
        EXPECT_TRUE(lit(45.0, 49.0)) << lineType;
        EXPECT_TRUE(lit(45.0, 51.5)) << lineType;
        EXPECT_FALSE(lit(45.0, 45.0)) << lineType;
        EXPECT_FALSE(lit(45.0, 55.0)) << lineType;
        // With the 10 and 10 pattern, 55 falls into the gap from 50 to 60, and 45 into the dash
        // from 40 to 50.
        EXPECT_EQ(lit(55.0, 50.0), lineType == LineTypeContinuous) << lineType;
    }
}

TEST_F(ArcDraw, SelectedLookIsGreyStippledWidthOne)
{
    displaySettings().lineWeightDisplay = true; // plays no part here
    mmArc arc = makeArc(0, 0, 50, 0, 360);
    ViewContext view = view_;
    view.greyLevel = 0.6f;
    beginFrame(gl_, view);
    arc.draw(view, DrawModeSelected, GL_LINE_STRIP, true);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    // GL state is read after the draw, so this checks what was left behind: width 1 despite the
    // setting above, and stippling switched off again for the next drawing.
    EXPECT_EQ(width, 1.0f);
    GLboolean stipple = GL_TRUE;
    glGetBooleanv(GL_LINE_STIPPLE, &stipple);
    EXPECT_EQ(stipple, GL_FALSE);

    const Frame frame(gl_);
    // Stippled: a clear share of the circumference is left dark.
    const int lit = frame.litCount();
    // Redrawn solid as a yardstick for the stippled count. The grey frame was captured before
    // this, so the loop below still reads the selected look.
    beginFrame(gl_, view);
    arc.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    const int solid = Frame(gl_).litCount();
    EXPECT_GT(lit, solid / 3);
    EXPECT_LT(lit, solid * 4 / 5);
    int brightest = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            brightest = std::max(brightest, int(frame.r(x, y)));
            // Equal red and blue on each pixel rules out a tint.
            EXPECT_EQ(frame.r(x, y), frame.b(x, y));
        }
    }
    // A grey level of 0.6 is 0.6 * 255 = 153; the margin of 3 allows for rounding.
    EXPECT_NEAR(brightest, 153, 3);
}

TEST_F(ArcDraw, GripsInTheirMarkColours)
{
    mmArc arc = makeArc(0, 0, 50, 0, 180);
    // The marks are set after makeArc because updateGrips clears them.
    arc.grips[1].hover = true;
    arc.grips[3].hover = true;
    arc.grips[3].selected = true;
    beginFrame(gl_, view_);
    arc.draw(view_, DrawModeGrips, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    struct Case {
        int x, y;
        int r, g, b;
    } cases[] = {
        {128, 128, 0, 128, 255}, // centre
        {178, 128, 26, 204, 26}, // hovered start
        {78, 128, 204, 26, 26},  // hot end wins over hover
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(frame.r(c.x, c.y), c.r, 2) << c.x;
        EXPECT_NEAR(frame.g(c.x, c.y), c.g, 2) << c.x;
        EXPECT_NEAR(frame.b(c.x, c.y), c.b, 2) << c.x;
    }
}

TEST_F(ArcDraw, OffsetsAndClipping)
{
    ViewContext view = view_;
    // Near 1e9 neighbouring floats are 64 apart, more than the radius of 50. The arc keeps its
    // shape only if the offset is subtracted in double before the vertices are narrowed.
    view.offX = 1.0e9;
    mmArc arc = makeArc(1.0e9, 0, 50, 0, 180);
    beginFrame(gl_, view);
    arc.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    EXPECT_TRUE(litNear(Frame(gl_), 128, 78));

    view.viewRect = {500, 500, 600, 600};
    beginFrame(gl_, view);
    arc.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    // Passing false skips the clipping, so it is the unknown mode that has to draw nothing here,
    // while the call before depends on the view rectangle.
    arc.draw(view, -1, GL_LINE_STRIP, false);
    EXPECT_EQ(Frame(gl_).litCount(), 0);
}
