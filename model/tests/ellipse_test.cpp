/*
 * Checks the ellipse entity from its stored state through editing, copying, picking, snapping and
 * drawing. A helper builds each shape from a centre, a major axis vector and a minor radius; grips
 * and extents are derived from these and must be rebuilt after a direct change to a field. Angles
 * are ellipse parameters in degrees measured from the major axis, not directions on the screen.
 * Picking and snapping take pixels with y downward, whereas windows and snapped points are in
 * drawing coordinates. The drawing tests render into a GL frame and read back either its pixels or
 * the fed back vertices.
 */
#include "ellipse.h"

#include "entity_factory.h"
#include "gl_feedback.h"
#include "gl_view.h"
#include "line.h"
#include "linetype_table.h"
#include "plan_view.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;

// The centre goes in first, because without a vertex no grips are built. setMajorAxis also sets
// the major radius to the vector's length, so a test that wants another radius calls
// setMajorRadius afterwards. The two angles are written straight to the fields, hence the explicit
// rebuild of grips and extents at the end. The default angles 0 and 360 give a full ellipse.
mmEllipse makeEllipse(double cx, double cy, double axisX, double axisY, double minor, double start = 0.0,
                      double end = 360.0)
{
    mmEllipse e;
    e.addPoint(mmPoint(cx, cy, 0));
    e.setMajorAxis(axisX, axisY);
    e.setMinorRadius(minor);
    e.startAngle = start;
    e.endAngle = end;
    e.updateGrips();
    e.updateExtent();
    e.shown = true;
    return e;
}

// Also checks that the point carries no selected or hover mark, since rebuilt grips must come out
// unmarked. z is compared exactly: the edits tested here carry it over and do not compute it.
void expectUnmarkedPoint(const mmPoint& p, double x, double y, double tolerance = 1e-9, double z = 0.0)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_EQ(p.z, z);
    EXPECT_FALSE(p.selected);
    EXPECT_FALSE(p.hover);
}

} // namespace

TEST(Ellipse, ConstructorState)
{
    mmEllipse e;
    EXPECT_EQ(e.typeCode, EntityTypeEllipse);
    EXPECT_TRUE(e.counterClockwise);
    EXPECT_EQ(e.majorRadius, 0.0);
    EXPECT_EQ(e.minorRadius, 0.0);
    EXPECT_EQ(e.startAngle, 0.0);
    EXPECT_EQ(e.endAngle, 0.0);
    EXPECT_EQ(e.lineType, LineTypeContinuous);
    EXPECT_EQ(e.vertices.count, 0);

    // Without a centre there is nothing to grip, and the extents keep the
    // sentinels.
    e.setMajorAxis(3, 4);
    EXPECT_EQ(e.grips.count, 0);
    EXPECT_EQ(e.extent.minX, ExtentMinSentinel);
    EXPECT_EQ(e.extent.maxY, ExtentMaxSentinel);
}

// The grip order is fixed: 0 is the centre, 1 the major end, 2 the minor end at 270 degrees, 3 the
// opposite major end and 4 the minor end at 90. An arc adds its start point as 5 and its end point
// as 6. The snap and draw tests below rely on these indices.
TEST(Ellipse, GripsOfFullEllipsesAndArcs)
{
    // Axis straight up: theta = 90 degrees.
    const mmEllipse full = makeEllipse(1, 2, 0, 10, 4);
    ASSERT_EQ(full.grips.count, 5);
    expectUnmarkedPoint(full.grips[0], 1, 2);
    expectUnmarkedPoint(full.grips[1], 1, 12);
    expectUnmarkedPoint(full.grips[2], 5, 2);  // minor end at t = 270
    expectUnmarkedPoint(full.grips[3], 1, -8);
    expectUnmarkedPoint(full.grips[4], -3, 2); // minor end at t = 90

    struct Case {
        const char* name;
        double start, end;
        int count;
        // Expected start point (x5, y5) and end point (x6, y6), read only where seven grips are
        // expected. For 90 to 180 degrees they are (0, 4) and (-10, 0).
        double x5, y5, x6, y6; // unrotated, centre (0, 0), a 10, b 4
    } cases[] = {
        {"0 and 360: full", 0, 360, 5, 0, 0, 0, 0},
        {"0 and 0: both at the major end", 0, 0, 7, 10, 0, 10, 0},
        {"90 to 180", 90, 180, 7, 0, 4, -10, 0},
        {"end below start", 180, 90, 7, -10, 0, 0, 4},
        {"negative start", -90, 0, 7, 0, -4, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mmEllipse e = makeEllipse(0, 0, 10, 0, 4, c.start, c.end);
        // Angles 0 and 0 give seven grips with both end points on the major end, although drawing
        // and the crossing test take equal angles as a full ellipse.
        ASSERT_EQ(e.grips.count, c.count);
        if (c.count == 7) {
            expectUnmarkedPoint(e.grips[5], c.x5, c.y5, 1e-9);
            expectUnmarkedPoint(e.grips[6], c.x6, c.y6, 1e-9);
        }
        // Rebuilding from 7 grips back to a full ellipse leaves 5.
        e.startAngle = 0;
        e.endAngle = 360;
        // The rebuild has to drop the two arc grips, not just rewrite the first five, or the old
        // end points could still be picked.
        e.updateGrips();
        EXPECT_EQ(e.grips.count, 5);
    }
}

TEST(Ellipse, ExtentsCoverTheWholeEllipse)
{
    // A quarter arc gets the box of its whole ellipse: centre (1, 2) with half sizes 10 and 4
    // gives -9 to 11 and -2 to 6. The box can thus be larger than what is drawn, which is enough
    // for the clip tests.
    const mmEllipse quarter = makeEllipse(1, 2, 10, 0, 4, 0, 90);
    EXPECT_NEAR(quarter.extent.minX, -9, 1e-9);
    EXPECT_NEAR(quarter.extent.minY, -2, 1e-9);
    EXPECT_NEAR(quarter.extent.maxX, 11, 1e-9);
    EXPECT_NEAR(quarter.extent.maxY, 6, 1e-9);

    // The axis length does not matter, only its direction.
    const mmEllipse upright = [] {
        mmEllipse e = makeEllipse(1, 2, 0, 1, 4);
        e.setMajorRadius(10);
        return e;
    }();
    EXPECT_NEAR(upright.extent.minX, -3, 1e-9);
    EXPECT_NEAR(upright.extent.maxX, 5, 1e-9);
    EXPECT_NEAR(upright.extent.minY, -8, 1e-9);
    EXPECT_NEAR(upright.extent.maxY, 12, 1e-9);

    // At 45 degrees both half sizes are sqrt((a^2 + b^2) / 2).
    const mmEllipse tilted = makeEllipse(0, 0, 1, 1, 4);
    // The axis vector (1, 1) has length sqrt(2), so a squared is 2 and b squared is 16; the half
    // size comes to sqrt(9) = 3.
    const double half = std::sqrt((2.0 + 16.0) / 2.0);
    EXPECT_NEAR(tilted.extent.maxX, half, 1e-9);
    EXPECT_NEAR(tilted.extent.maxY, half, 1e-9);
}

TEST(Ellipse, AxisAndRadiusSetters)
{
    mmEllipse e = makeEllipse(10, 20, 3, 4, 1);
    EXPECT_EQ(e.majorRadius, 5.0);
    expectUnmarkedPoint(e.majorAxis, 3, 4);

    // The point is an offset from the centre, not a position in the drawing: (-1, 2) gives a
    // radius of sqrt(5), although the centre lies at (10, 20). Grip 4 follows at once, so this
    // setter rebuilds the grips.
    e.setMinorRadiusToPoint(-1, 2);
    EXPECT_NEAR(e.minorRadius, std::sqrt(5.0), 1e-12);
    expectUnmarkedPoint(e.grips[4], 10 - std::sqrt(5.0) * 0.8, 20 + std::sqrt(5.0) * 0.6, 1e-9);

    // Only the radius changes, and the axis vector is then read for its direction alone. The
    // direction (0.6, 0.8) times 8 puts grip 1 at (14.8, 26.4), so code needing the major end must
    // not take it from the vector's length.
    e.setMajorRadius(8);
    expectUnmarkedPoint(e.majorAxis, 3, 4); // the axis vector stays
    expectUnmarkedPoint(e.grips[1], 10 + 8 * 0.6, 20 + 8 * 0.8, 1e-9);
    EXPECT_NEAR(e.extent.maxX - e.extent.minX, 2 * std::sqrt(64 * 0.36 + 5 * 0.64), 1e-9);
}

TEST(Ellipse, AngleToPointIsTheParameterOnTheSameRay)
{
    // Centre (10, 20), axis at 30 degrees, a 10, b 2.
    const double c30 = std::cos(Pi / 6);
    const double s30 = std::sin(Pi / 6);
    struct Case {
        const char* name;
        double u, v; // the point in the ellipse's frame
        double expected;
    } cases[] = {
        {"on the major axis", 7, 0, 0},
        {"on the minor side", 0, 3, 90},
        {"below the axis", 0, -0.5, -90},
        {"diagonal, weighted by the radii", 1, 1, std::atan2(10.0, 2.0) * 180 / Pi},
    };
    for (const Case& c : cases) {
        mmEllipse e = makeEllipse(10, 20, c30, s30, 2);
        e.setMajorRadius(10);
        // Turns the point from the ellipse's frame by the axis angle and adds the centre, which
        // gives drawing coordinates.
        const double x = 10 + c.u * c30 - c.v * s30;
        const double y = 20 + c.u * s30 + c.v * c30;
        // The picked point comes with the view's offset.
        EXPECT_NEAR(e.setStartAngleToPoint(x - 100, y + 50, 100, -50), c.expected, 1e-9) << c.name;
        EXPECT_NEAR(e.startAngle, c.expected, 1e-9) << c.name;
        EXPECT_NEAR(e.setEndAngleToPoint(x, y, 0, 0), c.expected, 1e-9) << c.name;
        EXPECT_NEAR(e.endAngle, c.expected, 1e-9) << c.name;
        // The setters change only the angle. Every case would have seven grips after a rebuild, so
        // a count of five shows that none took place.
        EXPECT_EQ(e.grips.count, 5) << c.name << ": the callers rebuild the grips";
    }
}

// The angles are measured from the major axis, so turning the axis turns the arc with it; changing
// them as well would turn the arc twice.
TEST(Ellipse, RotateTurnsTheAxisAndKeepsTheAngles)
{
    mmEllipse e = makeEllipse(5, 5, 20, 0, 10, 30, 120);
    e.rotate(mmPoint(5, 5, 0), 90.0, ViewContext{});
    expectUnmarkedPoint(e.vertices[0], 5, 5);
    EXPECT_NEAR(e.majorAxis.x, 0.0, 1e-12);
    EXPECT_NEAR(e.majorAxis.y, 20.0, 1e-12);
    EXPECT_EQ(e.majorRadius, 20.0);
    EXPECT_EQ(e.minorRadius, 10.0);
    EXPECT_EQ(e.startAngle, 30.0);
    EXPECT_EQ(e.endAngle, 120.0);
    expectUnmarkedPoint(e.grips[1], 5, 25, 1e-9);
    EXPECT_NEAR(e.extent.maxY, 25, 1e-9);
    EXPECT_NEAR(e.extent.maxX, 15, 1e-9);

    // The base point is in view coordinates: (0, 0) with an offset of
    // (100, 50) turns the centre about (100, 50).
    ViewContext view;
    view.offX = 100;
    view.offY = 50;
    mmEllipse far = makeEllipse(110, 50, 1, 0, 1);
    far.vertices[0].z = 3;
    // The centre (110, 50) lies 10 to the right of the pivot (100, 50), so a quarter turn puts it
    // 10 above, at (100, 60). Its z is carried over.
    far.rotate(mmPoint(0, 0, 0), 90.0, view);
    expectUnmarkedPoint(far.vertices[0], 100, 60, 1e-9, 3);
}

TEST(Ellipse, ScaleUsesSxForTheShape)
{
    ViewContext view;
    view.offX = 10;
    mmEllipse e = makeEllipse(11, 1, 3, 4, 2);
    // The centre moves by both factors: x goes from 11 to 10 + 1 * 2 = 12 and y from 1 to 3. The
    // axis and both radii take the x factor alone, so the minor radius becomes 4 and not 6, and
    // the shape keeps its proportions.
    e.scale(mmPoint(0, 0, 0), 2.0, 3.0, view); // pivot (10, 0)
    expectUnmarkedPoint(e.vertices[0], 12, 3);
    expectUnmarkedPoint(e.majorAxis, 6, 8);
    EXPECT_EQ(e.majorRadius, 10.0);
    EXPECT_EQ(e.minorRadius, 4.0);
    expectUnmarkedPoint(e.grips[1], 12 + 6, 3 + 8, 1e-9);
}

// A negative factor is a half turn of the shape: the radii stay lengths and
// the outline is the one a positive factor turned by 180 degrees gives.
TEST(Ellipse, ANegativeScaleTurnsTheAxisAndKeepsTheRadiiLengths)
{
    const ViewContext view;
    mmEllipse negative = makeEllipse(1e6 + 1, 2e6 + 1, 3, 4, 2, 10, 100);
    // The centre lies one unit from the pivot in x and y and ends up two units away on the other
    // side. The axis (3, 4) becomes (-6, -8); the sign goes into its direction, and the radius is
    // 5 * 2 = 10.
    negative.scale(mmPoint(1e6, 2e6, 0), -2.0, -2.0, view);
    mmEllipse turned = makeEllipse(1e6 + 1, 2e6 + 1, 3, 4, 2, 10, 100);
    turned.scale(mmPoint(1e6, 2e6, 0), 2.0, 2.0, view);
    turned.rotate(mmPoint(1e6, 2e6, 0), 180.0, view);
    EXPECT_EQ(negative.majorRadius, 10.0);
    EXPECT_EQ(negative.minorRadius, 4.0);
    expectUnmarkedPoint(negative.majorAxis, -6, -8);
    expectUnmarkedPoint(negative.vertices[0], 1e6 - 2, 2e6 - 2, 1e-9);
    EXPECT_NEAR(negative.extent.minX, turned.extent.minX, 1e-6);
    EXPECT_NEAR(negative.extent.minY, turned.extent.minY, 1e-6);
    EXPECT_NEAR(negative.extent.maxX, turned.extent.maxX, 1e-6);
    EXPECT_NEAR(negative.extent.maxY, turned.extent.maxY, 1e-6);
}

TEST(Ellipse, MoveShiftsTheCentreAndGrips)
{
    mmEllipse e = makeEllipse(0, 0, 10, 0, 5, 0, 90);
    e.vertices[0].z = 4;
    // The grips and the extents must follow the centre without a call from the test: the start
    // point moves from (10, 0) to (13, -2), the end point from (0, 5) to (3, 3), and the left side
    // of the box to 3 - 10 = -7.
    e.move(3, -2, ViewContext{});
    expectUnmarkedPoint(e.vertices[0], 3, -2, 1e-9, 4);
    ASSERT_EQ(e.grips.count, 7);
    expectUnmarkedPoint(e.grips[5], 13, -2, 1e-9);
    expectUnmarkedPoint(e.grips[6], 3, 3, 1e-9);
    EXPECT_NEAR(e.extent.minX, -7, 1e-9);
}

TEST(Ellipse, MirrorOfAFullEllipse)
{
    // Axis at 30 degrees mirrored across the x axis: the axis points at
    // -30 degrees, the centre is mirrored, a full ellipse stays full.
    mmEllipse e = makeEllipse(4, 6, std::cos(Pi / 6), std::sin(Pi / 6), 2);
    e.setMajorRadius(10);
    e.mirror(mmPoint(-1, 0, 0), mmPoint(1, 0, 0), ViewContext{});
    expectUnmarkedPoint(e.vertices[0], 4, -6, 1e-6);
    EXPECT_NEAR(std::atan2(e.majorAxis.y, e.majorAxis.x) * 180 / Pi, -30.0, 1e-9);
    // The angles must come back as exactly 0 and 360. That pair is what gives five grips; any
    // other pair would turn the full ellipse into an arc with two extra end points.
    EXPECT_EQ(e.startAngle, 0.0);
    EXPECT_EQ(e.endAngle, 360.0);
    EXPECT_EQ(e.grips.count, 5);
    EXPECT_EQ(e.majorRadius, 10.0);
}

TEST(Ellipse, MirrorOfAnArcMirrorsItsPoints)
{
    // The quarter from (10, 0) to (0, 5) mirrored across the y axis runs
    // from (0, 5) to (-10, 0): the upper left quarter.
    mmEllipse e = makeEllipse(0, 0, 10, 0, 5, 0, 90);
    // Mirroring reverses the sense of rotation, so the end points change places: the new start is
    // the image of the old end. If they kept their places, a counterclockwise arc would cover the
    // other three quarters. The new start angle is brought into 0 up to but not including 360.
    e.mirror(mmPoint(0, -1, 0), mmPoint(0, 1, 0), ViewContext{});
    ASSERT_EQ(e.grips.count, 7);
    expectUnmarkedPoint(e.grips[5], 0, 5, 1e-6);
    expectUnmarkedPoint(e.grips[6], -10, 0, 1e-6);
    EXPECT_GE(e.startAngle, 0.0);
    EXPECT_LT(e.startAngle, 360.0);

    const ViewContext view;
    // At x = -7 the mirrored curve has y = 5 * sqrt(1 - 0.49), about 3.6, which lies within the
    // first window. The other two windows cover the same stretch in quarters the arc must not
    // reach.
    EXPECT_TRUE(e.crossesRect({-8, 2, -6, 5}, view, true));  // upper left
    EXPECT_FALSE(e.crossesRect({6, 2, 8, 5}, view, true));   // where it was
    EXPECT_FALSE(e.crossesRect({-8, -5, -6, -2}, view, true)); // lower left
}

TEST(Ellipse, SetColorRegenTakesTheBaseOrder)
{
    mmEllipse e;
    e.setColorRegen(0x00FF00, 3, nullptr, 0.5f);
    EXPECT_EQ(e.color, 0x00FF00);
    EXPECT_EQ(e.colorSetting, 3);
}

// Copies -------------------------------------------------------------------

namespace {

// The fields are given values that differ from those of a new ellipse or of the targets used
// below, so a field that a copy leaves out shows up. The angles 45 and 270 make it an arc with
// seven grips, and the direction flag is false because a new ellipse has it true.
mmEllipse sourceArc()
{
    mmEllipse e = makeEllipse(1, 2, 0, 7, 3, 45, 270);
    e.id = 42;
    e.color = 0x0000FF;
    e.colorSetting = 1;
    e.layerId = 7;
    e.lineWeight = 4;
    e.lineWeightSetting = 4;
    e.lineType = 5;
    e.lineTypeSetting = 5;
    e.selected = true;
    e.erased = true;
    e.extensionCreated = true;
    e.openMode = 1;
    e.counterClockwise = false;
    e.majorAxis.hover = true;
    e.extData.push_back({0, ObjectExtData::String, L"key", 0, 0, 0.0, L"value", {}, true});
    return e;
}

// The selected mark and the open mode are left out, because the ways of copying differ in the
// former and assign does not take the latter; the callers check them where it matters. The counts
// are asserted before elements are read, and such a failure ends only this helper, not the calling
// test.
void expectSameEllipse(const mmEllipse& copy, const mmEllipse& source)
{
    EXPECT_EQ(copy.id, source.id);
    EXPECT_EQ(copy.color, source.color);
    EXPECT_EQ(copy.colorSetting, source.colorSetting);
    EXPECT_EQ(copy.layerId, source.layerId);
    EXPECT_EQ(copy.lineWeight, source.lineWeight);
    EXPECT_EQ(copy.lineWeightSetting, source.lineWeightSetting);
    EXPECT_EQ(copy.lineType, source.lineType);
    EXPECT_EQ(copy.lineTypeSetting, source.lineTypeSetting);
    EXPECT_EQ(copy.erased, source.erased);
    EXPECT_EQ(copy.shown, source.shown);
    EXPECT_EQ(copy.extensionCreated, source.extensionCreated);
    EXPECT_EQ(copy.majorRadius, source.majorRadius);
    EXPECT_EQ(copy.minorRadius, source.minorRadius);
    EXPECT_EQ(copy.startAngle, source.startAngle);
    EXPECT_EQ(copy.endAngle, source.endAngle);
    EXPECT_EQ(copy.counterClockwise, source.counterClockwise);
    EXPECT_EQ(copy.majorAxis.y, source.majorAxis.y);
    EXPECT_EQ(copy.majorAxis.hover, source.majorAxis.hover);
    ASSERT_EQ(copy.vertices.count, 1);
    EXPECT_EQ(copy.vertices[0].x, source.vertices[0].x);
    ASSERT_EQ(copy.grips.count, source.grips.count);
    for (int i = 0; i < copy.grips.count; ++i)
        EXPECT_NEAR(copy.grips[i].x, source.grips[i].x, 1e-12) << "grip " << i;
    EXPECT_EQ(copy.extent.maxY, source.extent.maxY);
    ASSERT_EQ(copy.extData.size(), 1u);
    EXPECT_EQ(copy.extData[0].stringValue, L"value");
}

} // namespace

TEST(EllipseCopy, AssignIntoAnEmptyOrAFullEllipse)
{
    const mmEllipse source = sourceArc();

    mmEllipse empty;
    empty.assign(source);
    expectSameEllipse(empty, source);
    EXPECT_TRUE(empty.selected);
    EXPECT_EQ(empty.openMode, 0); // the open mode stays the target's

    // A full ellipse (5 grips) takes the arc's state and ends with 7 grips.
    mmEllipse full = makeEllipse(50, 50, 1, 0, 1);
    // The target starts with two entries of its own. One entry is expected afterwards, so assign
    // has to replace the list and not append to it.
    full.extData.push_back({});
    full.extData.push_back({});
    full.assign(source);
    expectSameEllipse(full, source);
}

// There are three ways to copy. clone keeps the selected mark, cloneEntity picks the type at run
// time and clears the mark, and copyEntity writes into an entity that already exists. The casts
// are asserted first, because the static casts after them rely on the type.
TEST(EllipseCopy, CloneAndFactoryCopiesAreIndependent)
{
    mmEllipse source = sourceArc();

    std::unique_ptr<mmObject> copy = source.clone(nullptr, 0.0f);
    ASSERT_NE(dynamic_cast<mmEllipse*>(copy.get()), nullptr);
    expectSameEllipse(static_cast<const mmEllipse&>(*copy), source);
    EXPECT_TRUE(copy->selected);

    EntityPtr byType;
    cloneEntity(source, byType, nullptr, 0.0f);
    ASSERT_NE(dynamic_cast<mmEllipse*>(byType.get()), nullptr);
    expectSameEllipse(static_cast<const mmEllipse&>(*byType), source);
    EXPECT_FALSE(byType->selected);

    auto target = makePooledEntity<mmEllipse>(makeEllipse(9, 9, 1, 1, 1));
    ASSERT_TRUE(copyEntity(target, source, nullptr, 0.0f));
    expectSameEllipse(*target, source);

    // The source is changed only after the copies are made, so a point list or extended data
    // shared between them would show in the copy.
    source.vertices[0].x = 99;
    source.extData[0].stringValue = L"changed";
    EXPECT_EQ(copy->vertices[0].x, 1.0);
    EXPECT_EQ(copy->extData[0].stringValue, L"value");
}

// Picking -------------------------------------------------------------------

TEST(EllipsePick, HitWithinFivePixelsOfTheWholeEllipse)
{
    const ViewContext view = planView(); // 1 pixel per unit, origin at (128, 128)
    // Although stored as a quarter arc, this one is hit all the way round, because hitTest does
    // not look at the angles. The limit is strict: 4 pixels off the curve is a hit, 5 is not. The
    // minor ends are at y = 103 and 153, since screen y runs downward.
    const mmEllipse flat = makeEllipse(0, 0, 50, 0, 25, 0, 90);
    const mmEllipse upright = makeEllipse(0, 0, 0, 50, 25);
    struct Case {
        const char* name;
        const mmEllipse& e;
        int x, y;
        bool hit;
    } cases[] = {
        {"major end", flat, 178, 128, true},
        {"4 px outside the major end", flat, 182, 128, true},
        {"5 px outside the major end", flat, 183, 128, false},
        {"4 px inside the minor end", flat, 128, 107, true},
        {"6 px inside the minor end", flat, 128, 109, false},
        {"outside the arc's angles: the whole ellipse counts", flat, 78, 128, true},
        {"on the curve at 225 degrees", flat, 128 - 35, 128 + 18, true},
        {"centre", flat, 128, 128, false},
        {"upright: top", upright, 128, 78, true},
        {"upright: right", upright, 153, 128, true},
        {"upright: where the flat one's end is", upright, 178, 128, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.e.hitTest(c.x, c.y, view, true), c.hit) << c.name;
}

TEST(EllipsePick, HitAndCrossingPresentTheCentreWithOffsets)
{
    ViewContext view = planView();
    view.offX = 1000;
    view.offY = 2000;
    view.refX = 10;
    // Stored at (990, 2000); presented at (0, 0).
    const mmEllipse e = makeEllipse(990, 2000, 50, 0, 25);
    // The presented centre is 990 - 1000 + 10 = 0 in x, so the major end is at pixel 178. Pixel
    // 168 in the next check is where it would be if refX were left out.
    EXPECT_TRUE(e.hitTest(178, 128, view, true));
    EXPECT_FALSE(e.hitTest(168, 128, view, true));
    EXPECT_TRUE(e.crossesRect({45, -5, 55, 5}, view, true));

    // Without the offsets the extents miss the view and the clip test ends
    // both tests.
    view.offX = view.offY = view.refX = 0;
    view.viewRect = {-10, -10, 10, 10};
    EXPECT_FALSE(e.hitTest(178, 128, view, true));
    EXPECT_FALSE(e.crossesRect({45, -5, 55, 5}, view, true));

    const mmEllipse none;
    // The last argument is false here, so that the missing centre, and not the clip test, has to
    // give the result.
    EXPECT_FALSE(none.hitTest(128, 128, planView(), false));
    EXPECT_FALSE(none.crossesRect({-1, -1, 1, 1}, planView(), false));
}

// Only the outline counts: a window wholly inside the ellipse or wholly round it does not cross.
// Unlike hitTest, this respects the angles, so a window over (-50, 0) misses the arc from 0 to 90.
// Equal angles count as a full turn, and an arc from 300 to 60 runs on through 0.
TEST(EllipsePick, CrossingWindows)
{
    const ViewContext view;
    struct Case {
        const char* name;
        double start, end;
        DrawingRect rect;
        bool crosses;
    } cases[] = {
        {"over the major end", 0, 360, {45, -5, 55, 5}, true},
        {"inside the ellipse", 0, 360, {-10, -10, 10, 10}, false},
        {"round the whole ellipse", 0, 360, {-60, -60, 60, 60}, false},
        {"arc: over its own end", 0, 90, {45, -5, 55, 5}, true},
        {"arc: over the missing part", 0, 90, {-55, -5, -45, 5}, false},
        {"arc wrapping through 0", 300, 60, {45, -5, 55, 5}, true},
        {"equal angles are a full ellipse", 90, 90, {-55, -5, -45, 5}, true},
    };
    for (const Case& c : cases) {
        const mmEllipse e = makeEllipse(0, 0, 50, 0, 25, c.start, c.end);
        EXPECT_EQ(e.crossesRect(c.rect, view, true), c.crosses) << c.name;
    }
    const mmEllipse e = makeEllipse(0, 0, 50, 0, 25);
    EXPECT_FALSE(e.crossesRect({200, -5, 210, 5}, view, true)) << "clipped";
}

// Snapping ------------------------------------------------------------------

TEST(EllipseSnap, EndPointCandidates)
{
    const ViewContext view = planView();
    // a 50, b 25 at the origin: grips at screen (128,128), (178,128),
    // (128,153), (78,128), (128,103).
    struct Case {
        const char* name;
        int x, y;
        bool found;
        int vertexIndex;
        int segmentIndex;
    } cases[] = {
        {"10 px from the major end", 178, 138, true, 1, 0},
        {"the centre", 130, 126, true, 0, 0},
        {"the upper minor end", 126, 100, true, 4, 2},
        {"the other major end", 80, 128, true, 3, 1},
        {"exactly 15 px from the major end", 178, 143, false, 0, 0},
    };
    for (const Case& c : cases) {
        mmEllipse e = makeEllipse(0, 0, 50, 0, 25);
        e.id = 17;
        SnapInfo snap;
        // beginPass has to come before the snap calls of a pass: it sets the modes to look for,
        // and it takes the reference point that the perpendicular snap uses; the end point snap
        // works with (0, 0) here.
        snap.beginPass(SnapModeEndPoint, 0, 0);
        // The limit is strict: a cursor 10 pixels from a grip finds it, one exactly 15 pixels away
        // does not, and the snap kind then stays at none.
        EXPECT_EQ(e.snapPoint(0, false, c.x, c.y, snap, view, true), c.found) << c.name;
        if (!c.found) {
            EXPECT_EQ(snap.kind, SnapKindNone) << c.name;
            continue;
        }
        EXPECT_EQ(snap.kind, SnapKindEndPoint) << c.name;
        EXPECT_EQ(snap.vertexIndex, c.vertexIndex) << c.name;
        EXPECT_EQ(snap.segmentIndex, c.segmentIndex) << c.name;
        EXPECT_TRUE(snap.pointValid && snap.isVertex) << c.name;
        EXPECT_EQ(snap.entityId, 17) << c.name;
        // The snap must report the grip's own position, in drawing units as well as in pixels, and
        // not the cursor's, which can be several pixels away.
        const mmPoint& grip = e.grips[c.vertexIndex];
        EXPECT_NEAR(snap.x, grip.x, 1e-9) << c.name;
        EXPECT_NEAR(snap.y, grip.y, 1e-9) << c.name;
        EXPECT_EQ(snap.pixelX, screenX(view, grip.x)) << c.name;
        EXPECT_EQ(snap.pixelY, screenY(view, grip.y)) << c.name;
    }
}

// With no snap mode set, a grip is offered only if the second argument is true. The cursor at 176
// is 2 pixels from grip 1 at 178, so distance is not what decides between the two calls.
TEST(EllipseSnap, SelectedGripsAndGripMarks)
{
    const ViewContext view = planView();
    mmEllipse e = makeEllipse(0, 0, 50, 0, 25);
    SnapInfo snap;
    snap.beginPass(0, 0, 0);
    EXPECT_FALSE(e.snapPoint(0, false, 176, 128, snap, view, true));
    snap.beginPass(0, 0, 0);
    EXPECT_TRUE(e.snapPoint(0, true, 176, 128, snap, view, true));
    EXPECT_EQ(snap.vertexIndex, 1);

    // A snap call clears old hover marks in either state, but keeps the selected mark while grips
    // are being edited, since that mark says which grip is in hand. The cursor at (0, 0) is far
    // from the grips, so none is marked anew.
    for (int state : {0, CommandStateGripEdit}) {
        e.grips[3].hover = true;
        e.grips[3].selected = true;
        snap.beginPass(SnapModeEndPoint, 0, 0);
        e.snapPoint(state, false, 0, 0, snap, view, true);
        EXPECT_FALSE(e.grips[3].hover);
        EXPECT_EQ(e.grips[3].selected, state == CommandStateGripEdit);
    }
}

TEST(EllipseSnap, NearestIsAPointOfTheCurve)
{
    const ViewContext view = planView();
    struct Case {
        const char* name;
        double axisX, axisY;
        int x, y; // near the curve, far from the grips
    } cases[] = {
        {"flat", 1, 0, 128 + 37, 128 - 19},
        {"upright", 0, 1, 128 - 19, 128 - 37},
    };
    for (const Case& c : cases) {
        mmEllipse e = makeEllipse(0, 0, c.axisX, c.axisY, 25);
        e.setMajorRadius(50);
        e.id = 3;
        SnapInfo snap;
        // Both modes are on, but no grip is within reach of these cursors, so the nearest point
        // wins. It is not a vertex, and pointValid stays false.
        snap.beginPass(SnapModeNearest | SnapModeEndPoint, 0, 0);
        ASSERT_TRUE(e.snapPoint(0, false, c.x, c.y, snap, view, true)) << c.name;
        EXPECT_EQ(snap.kind, SnapKindNearest) << c.name;
        EXPECT_FALSE(snap.pointValid) << c.name;
        EXPECT_EQ(snap.entityId, 3) << c.name;
        EXPECT_LT(snap.distNearest, 5.0) << c.name;
        // On the ellipse, in its own frame, and close to the cursor.
        const double u = snap.x * c.axisX + snap.y * c.axisY;
        const double v = snap.y * c.axisX - snap.x * c.axisY;
        // u and v are the snapped point turned back into the ellipse's frame, so one equation
        // serves both orientations: u * u / 2500 + v * v / 625 is 1 on the curve, with 2500 = 50 *
        // 50 and 625 = 25 * 25.
        EXPECT_NEAR(u * u / 2500 + v * v / 625, 1.0, 0.01) << c.name;
        const double wx = c.x - 128.0;
        const double wy = 128.0 - c.y;
        EXPECT_LT(std::hypot(snap.x - wx, snap.y - wy), 5.0) << c.name;
    }
}

TEST(EllipseSnap, PerpendicularTakesTheCircleOfTheMajorRadius)
{
    const ViewContext view = planView();
    mmEllipse e = makeEllipse(0, 0, 50, 0, 25);
    e.id = 8;
    SnapInfo snap;
    // The perpendicular is dropped from (200, 0), a point on the extended major axis, so its foot
    // is the major end (50, 0) at pixel 178, less than 3 pixels from the cursor.
    snap.beginPass(SnapModePerpendicular, 200, 0);
    ASSERT_TRUE(e.snapPoint(0, false, 176, 130, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindPerpendicular);
    EXPECT_NEAR(snap.x, 50.0, 1e-4);
    EXPECT_NEAR(snap.y, 0.0, 1e-4);
    EXPECT_TRUE(snap.pointValid);
    EXPECT_EQ(snap.entityId, 8);
    EXPECT_EQ(snap.pixelX, 178);

    // A foot 15 px or more from the cursor is no candidate.
    snap.beginPass(SnapModePerpendicular, 200, 0);
    // The same foot is now some 56 pixels from the cursor, so it is refused although the cursor
    // lies right on the minor end.
    EXPECT_FALSE(e.snapPoint(0, false, 128, 103, snap, view, true));
}

TEST(EllipseSnap, IntersectionWithALineEitherWayRound)
{
    const ViewContext view = planView();
    // The line y = 10 meets the ellipse of radii 50 and 25 at
    // x = +-50 sqrt(1 - (10 / 25)^2), not where it meets the circle of 50.
    const double x = 50.0 * std::sqrt(1.0 - 0.16);
    const int cursorX = 128 + 47;
    const int cursorY = 128 - 12;
    for (bool ellipseFirst : {false, true}) {
        SCOPED_TRACE(ellipseFirst ? "ellipse first" : "line first");
        mmEllipse e = makeEllipse(0, 0, 50, 0, 25);
        e.id = 1;
        mmLine line;
        line.addPoint(mmPoint(-100, 10, 0));
        line.addPoint(mmPoint(100, 10, 0));
        line.updateExtent();
        line.id = 2;
        SnapInfo snap;
        snap.beginPass(SnapModeIntersection, 0, 0);
        mmObject& first = ellipseFirst ? static_cast<mmObject&>(e) : line;
        mmObject& second = ellipseFirst ? static_cast<mmObject&>(line) : e;
        // An intersection needs two calls on the same SnapInfo. The first entity leaves its piece
        // there, sets secondPieceNext and returns false; the second intersects its own piece with
        // it and reports the point under its own id. A beginPass between the two would start a new
        // pass, so there is none.
        EXPECT_FALSE(first.snapPoint(0, false, cursorX, cursorY, snap, view, true));
        EXPECT_TRUE(snap.secondPieceNext);
        ASSERT_TRUE(second.snapPoint(0, false, cursorX, cursorY, snap, view, true));
        EXPECT_EQ(snap.kind, SnapKindIntersection);
        EXPECT_NEAR(snap.x, x, 1e-6);
        EXPECT_NEAR(snap.y, 10.0, 1e-6);
        EXPECT_EQ(snap.entityId, second.id);
        EXPECT_TRUE(snap.pointValid);
    }
}

TEST(EllipseSnap, NothingWithoutACentreOrOutsideTheView)
{
    ViewContext view = planView();
    mmEllipse none;
    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint | SnapModeNearest, 0, 0);
    EXPECT_FALSE(none.snapPoint(0, true, 128, 128, snap, view, false));

    mmEllipse e = makeEllipse(0, 0, 50, 0, 25);
    view.viewRect = {200, 200, 300, 300};
    // The cursor is exactly on the major end and grips are allowed, so only the view rectangle,
    // which the ellipse does not reach, can rule the snap out.
    EXPECT_FALSE(e.snapPoint(0, true, 178, 128, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindNone);
}

// Drawing -------------------------------------------------------------------

namespace {

// The vertices an ellipse emits into the caller's open GL_POINTS.
std::vector<std::pair<float, float>> bareVertices(mmEllipse& e, const ViewContext& view)
{
    // With PrimitiveOpen the ellipse only emits vertices and leaves glBegin and glEnd to the
    // caller. As points, each vertex comes back as a primitive of its own, which is why the first
    // point of each is taken. GL drops points outside the view volume from feedback, so a shape
    // must fit in the view for its vertices to be counted.
    const Feedback fed = captureFeedback([&] {
        glBegin(GL_POINTS);
        e.draw(view, DrawModeNormal, PrimitiveOpen, true);
        glEnd();
    });
    std::vector<std::pair<float, float>> points;
    for (const FedPrimitive& p : fed.primitives)
        points.push_back(p.points[0]);
    return points;
}

} // namespace

// A skip in the base SetUp returns only from that function, so the skipped state is checked before
// the frame is begun. Tests that draw with another view or more than once begin further frames
// themselves.
class EllipseDraw : public GLDrawTest {
protected:
    void SetUp() override
    {
        GLDrawTest::SetUp();
        if (!IsSkipped())
            beginFrame(gl_, view_);
    }
};

TEST_F(EllipseDraw, OutlineOfAFullEllipseAndOfArcs)
{
    struct Case {
        const char* name;
        double start, end;
        // The parameters are turned into pixels with the radii 100 and 50. An arc from 30 to 10
        // runs 340 degrees through 0 and leaves only the stretch from 10 to 30 open, hence the
        // dark point at 20.
        std::vector<std::pair<double, bool>> at; // parameter in degrees, lit
    } cases[] = {
        {"full", 0, 360, {{0, true}, {90, true}, {180, true}, {270, true}, {135, true}}},
        {"equal angles: full", 45, 45, {{0, true}, {90, true}, {180, true}, {270, true}}},
        {"30 to 10 through 0", 30, 10, {{20, false}, {0, true}, {200, true}, {35, true}, {5, true}}},
        {"-90 to 0", -90, 0, {{-45, true}, {135, false}, {90, false}, {180, false}}},
    };
    for (const Case& c : cases) {
        mmEllipse e = makeEllipse(0, 0, 100, 0, 50, c.start, c.end);
        beginFrame(gl_, view_);
        e.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
        const Frame frame(gl_);
        EXPECT_FALSE(frame.lit(128, 128)) << c.name;
        for (const auto& [deg, lit] : c.at) {
            const double t = deg * Pi / 180;
            const int x = screenX(view_, 100 * std::cos(t));
            const int y = screenY(view_, 50 * std::sin(t));
            EXPECT_EQ(litNear(frame, x, y), lit) << c.name << " at " << deg;
        }
    }
}

TEST_F(EllipseDraw, LinetypeLeavesHalfTheOutlineOut)
{
    // The linetype table is shared by the whole program, so it is saved, replaced and put back,
    // with a publish after either change. The checks come after the restore, so a failing one
    // cannot leave the table altered for later tests. DASHED has index 3.
    const std::vector<LineType> saved = masterLineTypes();
    masterLineTypes() = {{L"ByLayer", L"", {}, 0.0},
                         {L"ByBlock", L"", {}, 0.0},
                         {L"Continuous", L"", {}, 0.0},
                         {L"DASHED", L"", {10.0, -10.0}, 20.0}};
    publishLineTypes();
    int lit[2] = {0, 0};
    for (int type : {LineTypeContinuous, 3}) {
        mmEllipse e = makeEllipse(0, 0, 100, 0, 50);
        e.lineType = type;
        beginFrame(gl_, view_);
        e.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
        lit[type == 3] = Frame(gl_).litCount();
    }
    masterLineTypes() = saved;
    publishLineTypes();
    EXPECT_GT(lit[0], 400);
    // Dashes of 10 every 20 units.
    EXPECT_GT(lit[1], lit[0] * 2 / 5);
    EXPECT_LT(lit[1], lit[0] * 3 / 5);
}

// The count is five segments per pixel of the larger radius on screen, at most 100, and one vertex
// more than segments. A radius of 2 at zoom 2 is 4 pixels, which gives 20 segments and 21
// vertices; 0.1 pixel gives half a segment, cut to none, and one vertex is left.
TEST_F(EllipseDraw, SegmentCountFollowsTheSizeOnScreen)
{
    struct Case {
        const char* name;
        float zoom;
        double a, b;
        std::size_t vertices;
    } cases[] = {
        {"20 px: capped at 100", 1.0f, 20, 5, 101},
        {"4 px: 20 segments", 1.0f, 4, 1, 21},
        {"the larger radius counts", 2.0f, 1, 2, 21},
        {"under a fifth of a pixel: one vertex", 1.0f, 0.1, 0.05, 1},
    };
    for (const Case& c : cases) {
        const ViewContext view = planView(c.zoom);
        beginFrame(gl_, view);
        mmEllipse e = makeEllipse(0, 0, 1, 0, c.b);
        e.setMajorRadius(c.a);
        EXPECT_EQ(bareVertices(e, view).size(), c.vertices) << c.name;
    }

    // Drawn as a strip of n segments.
    mmEllipse e = makeEllipse(0, 0, 4, 0, 1);
    const std::vector<FedPrimitive> strip =
        captureFeedback([&] { e.draw(view_, DrawModeNormal, GL_LINE_STRIP, true); }).primitives;
    EXPECT_EQ(strip.size(), 20u);
}

TEST_F(EllipseDraw, ClockwiseFlagReversesTheVertexOrder)
{
    mmEllipse forward = makeEllipse(0, 0, 40, 0, 20, 0, 90);
    mmEllipse backward = forward;
    backward.counterClockwise = false;
    const auto a = bareVertices(forward, view_);
    auto b = bareVertices(backward, view_);
    ASSERT_EQ(a.size(), 101u);
    // Feedback coordinates have y upward, so the end (0, 20) is at 128 + 20 = 148, while in the
    // pixel coordinates used for picking it would be at 108.
    EXPECT_NEAR(a.front().first, 168.0f, 0.01f); // (40, 0)
    EXPECT_NEAR(a.back().second, 148.0f, 0.01f); // (0, 20), y up
    // The lists are compared exactly, so the clockwise flag may change only the order of the
    // vertices and not their positions.
    std::reverse(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

TEST_F(EllipseDraw, HeavyLineWeightIsABand)
{
    mmEllipse e = makeEllipse(0, 0, 100, 0, 50);
    const auto extentX = [](const std::vector<FedPrimitive>& primitives, float& lo, float& hi) {
        // The limits start beyond any coordinate in the frame, so the first point replaces both.
        lo = 1e9f;
        hi = -1e9f;
        for (const FedPrimitive& p : primitives)
            for (const auto& [x, y] : p.points) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    };
    float lo = 0;
    float hi = 0;

    // Up to weight 2 the outline is a GL line of that width, and its vertices lie on the curve
    // itself: 128 + 100 = 228. From weight 3 on it is built of polygons.
    e.lineWeight = 2;
    auto primitives = captureFeedback([&] { e.draw(view_, DrawModeNormal, GL_LINE_STRIP, true); }).primitives;
    ASSERT_FALSE(primitives.empty());
    EXPECT_NE(primitives[0].token, static_cast<GLenum>(GL_POLYGON_TOKEN));
    extentX(primitives, lo, hi);
    EXPECT_NEAR(hi, 228.0f, 0.01f);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 2.0f);

    // Weight 3 at zoom 2: a band 1.5 pixels either side of the curve.
    const ViewContext zoomed = planView(2.0f);
    beginFrame(gl_, zoomed);
    e.setMajorRadius(50);
    e.setMinorRadius(25);
    e.lineWeight = 3;
    primitives = captureFeedback([&] { e.draw(zoomed, DrawModeNormal, GL_LINE_STRIP, true); }).primitives;
    ASSERT_FALSE(primitives.empty());
    EXPECT_EQ(primitives[0].token, static_cast<GLenum>(GL_POLYGON_TOKEN));
    // The major radius of 50 at zoom 2 is 100 pixels, so the band reaches from 128 - 101.5 = 26.5
    // to 128 + 101.5 = 229.5, and its inner edge crosses the axis at 226.5. The half width is
    // meant in pixels and must not grow with the zoom.
    extentX(primitives, lo, hi);
    EXPECT_NEAR(hi, 229.5f, 0.01f);
    EXPECT_NEAR(lo, 26.5f, 0.01f);
    bool inner = false;
    for (const FedPrimitive& p : primitives)
        for (const auto& [x, y] : p.points)
            inner = inner || (std::fabs(x - 226.5f) < 0.01f && std::fabs(y - 128.0f) < 0.01f);
    EXPECT_TRUE(inner) << "the inner edge uses a - w";

    // Inside a caller's open primitive only the curve's vertices go in.
    EXPECT_EQ(bareVertices(e, zoomed).size(), 101u);
}

TEST_F(EllipseDraw, SelectedLookIsStippledInTheGreyLevel)
{
    // The major end lies in the middle of pixel column 228.
    mmEllipse e = makeEllipse(0, 0, 100.5, 0, 50);
    e.lineWeight = 1;
    ViewContext view = view_;
    view.greyLevel = 0.8f;
    beginFrame(gl_, view);
    e.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    // The solid outline of weight 1 is the measure for the stippled one below, which should light
    // about half as many pixels.
    const int solid = Frame(gl_).litCount();

    beginFrame(gl_, view);
    e.lineWeight = 2; // the selected look is 1 wide whatever the weight
    e.draw(view, DrawModeSelected, GL_LINE_STRIP, true);
    GLboolean stipple = GL_TRUE;
    // The stipple has to be off again after the draw; GL keeps such state, and the next entity
    // would otherwise come out dashed.
    glGetBooleanv(GL_LINE_STIPPLE, &stipple);
    EXPECT_EQ(stipple, GL_FALSE);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);
    const Frame frame(gl_);
    const int dashed = frame.litCount();
    EXPECT_GT(dashed, solid / 3);
    EXPECT_LT(dashed, solid * 2 / 3);

    // The brightest pixel near the major end has the grey level's colour.
    int bestX = 0;
    int bestY = 0;
    // The stipple may leave out the very pixel at the major end, so the brightest one in a small
    // window round it is taken. The expected level is 0.8 * 255 = 204 in all three channels.
    for (int y = 118; y <= 138; ++y)
        for (int x = 226; x <= 230; ++x)
            if (frame.r(x, y) > frame.r(bestX, bestY)) {
                bestX = x;
                bestY = y;
            }
    EXPECT_NEAR(frame.r(bestX, bestY), 204, 4);
    EXPECT_NEAR(frame.g(bestX, bestY), 204, 4);
    EXPECT_NEAR(frame.b(bestX, bestY), 204, 4);
}

TEST_F(EllipseDraw, GripSquaresShowTheirMarks)
{
    mmEllipse e = makeEllipse(0, 0, 100, 0, 50);
    // Grip 3 is the left major end at pixel (28, 128) and grip 4 the upper minor end at (128, 78).
    // Grip 4 has both marks, and the selected colour must win over the hover colour.
    e.grips[3].hover = true;
    e.grips[4].hover = true;
    e.grips[4].selected = true;
    e.draw(view_, DrawModeGrips, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    struct Case {
        const char* name;
        int x, y;
        int r, g, b;
    } cases[] = {
        {"plain grip: blue", 228, 128, 0, 128, 255},
        {"hovered grip: green", 28, 128, 26, 204, 26},
        {"hot and hovered: red", 128, 78, 204, 26, 26},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(frame.r(c.x, c.y), c.r, 3) << c.name;
        EXPECT_NEAR(frame.g(c.x, c.y), c.g, 3) << c.name;
        EXPECT_NEAR(frame.b(c.x, c.y), c.b, 3) << c.name;
    }
    EXPECT_FALSE(frame.lit(178, 128)) << "no outline in grip mode";
}

TEST_F(EllipseDraw, ModesThatDrawNothing)
{
    mmEllipse e = makeEllipse(0, 0, 100, 0, 50);
    e.draw(view_, -1, GL_LINE_STRIP, true);
    e.draw(view_, DrawModeHover, GL_LINE_STRIP, true);
    ViewContext away = view_;
    away.viewRect = {500, 500, 600, 600};
    e.draw(away, DrawModeNormal, GL_LINE_STRIP, true);
    e.draw(away, DrawModeGrips, GL_LINE_STRIP, true);
    mmEllipse none;
    none.draw(view_, DrawModeNormal, GL_LINE_STRIP, false);
    // The calls above share one frame, so a single lit pixel from any of them fails this check.
    EXPECT_EQ(Frame(gl_).litCount(), 0);

    // The same far away view now draws, because the last argument false leaves the clip test out.
    // This also shows that the clip test, and nothing else, kept the earlier calls with this view
    // dark.
    e.draw(away, DrawModeNormal, GL_LINE_STRIP, false);
    EXPECT_GT(Frame(gl_).litCount(), 0);
}

// The offset has to be subtracted in double precision before the values become floats: near 1e9,
// neighbouring floats are 64 apart, so an outline with radii of 100 and 50 would collapse into a
// few steps.
TEST_F(EllipseDraw, DrawSubtractsTheCoordinateOffset)
{
    ViewContext view = view_;
    view.offX = 1.0e9;
    view.offY = -1.0e9;
    mmEllipse e = makeEllipse(1.0e9, -1.0e9, 100, 0, 50);
    e.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    EXPECT_TRUE(litNear(frame, 228, 128));
    EXPECT_TRUE(litNear(frame, 128, 78));
    EXPECT_FALSE(frame.lit(128, 128));
}

TEST_F(EllipseDraw, AnglesManyTurnsAwayStillFinish)
{
    // Raising such angles by whole turns one at a time would never end.
    struct Case {
        double start, end;
    } cases[] = {{-1e300, 0}, {0, 1e300}, {1e300, -1e300}, {1e20, 45}};
    // In double precision 1e300 + 360 is still 1e300, and 1e20 + 360 is still 1e20, so the angles
    // must be reduced in one step. The grips are built as early as makeEllipse, so that path has
    // to finish as well. The check itself is mainly that the loop ends.
    for (const Case& c : cases) {
        mmEllipse e = makeEllipse(0, 0, 100, 0, 50, c.start, c.end);
        EXPECT_EQ(e.grips.count, 7);
        e.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    }
    EXPECT_GT(Frame(gl_).litCount(), 0);
}
