/*
 * Checks the small value types that modules handle directly: point lists, rectangles, the
 * selection bag and segments. Most cases need no drawing; only the screen rectangle reads the
 * view, through the fixture's context. Several results hang on single precision or on a read
 * cursor that moves with each access, so the order of calls inside a test matters.
 */
#include "proxy_fixture.h"

#include <cmath>

namespace {

TEST(ProxyValuesTest, PointListAssignmentTakesTheSourcesPoints)
{
    TvDbPointArr three;
    for (int i = 0; i < 3; ++i)
        three.add(mmPoint(i, 0, 0));
    TvDbPointArr five;
    for (int i = 0; i < 5; ++i)
        five.add(mmPoint(10 + i, 1, 0));
    // The target is longer than the source on purpose: both its count and its storage must shrink
    // from 5 to 3.
    five = three;
    EXPECT_EQ(five.count, 3);
    ASSERT_EQ(five.points.size(), 3u);
    EXPECT_EQ(five.getAt(2).x, 2.0);

    // A module's count beyond its points is never read past.
    TvDbPointArr wrong;
    wrong.add(mmPoint(7, 7, 7));
    // Only one point is stored, so the assignment must correct the count from 9 to 1.
    wrong.count = 9;
    five = wrong;
    EXPECT_EQ(five.count, 1);
    EXPECT_EQ(five.getAt(0).z, 7.0);
}

TEST(ProxyValuesTest, PointListKeepsFlagsOnAddAndUpdate)
{
    TvDbPointArr list;
    mmPoint flagged(1, 2, 3);
    flagged.selected = true;
    list.add(flagged);
    EXPECT_TRUE(list.getAt(0).selected);
    mmPoint plain(4, 5, 6);
    plain.hover = true;
    // Replaces the flags along with the coordinates: selected goes away and hover arrives.
    list.updatePoint(0, plain);
    EXPECT_FALSE(list.getAt(0).selected);
    EXPECT_TRUE(list.getAt(0).hover);
    list.clear();
    EXPECT_EQ(list.count, 0);
}

TEST(ProxyValuesTest, RectangleContainsRoundsToSinglePrecision)
{
    struct Case {
        double x, y;
        bool inside;
    };
    const Case cases[] = {
        {0, 0, true},          // corner
        {1, 1, true},          // opposite corner
        {1 + 1e-12, 0.5, true}, // rounds to 1.0
        {2, 0.5, false},
        {0.5, -0.001, false},
    };
    TvDbRect rect(0, 0, 1, 1);
    // 1 + 1e-12 becomes exactly 1 as a float and so counts as inside, while -0.001 stays below 0.
    // The z of 99 must play no part.
    for (const Case& c : cases)
        EXPECT_EQ(rect.Contains(mmPoint(c.x, c.y, 99)), c.inside) << c.x << "," << c.y;
    // The corners come in reverse order, and the sizes are still positive: |1 - 3| = 2 and |1 - 4|
    // = 3.
    TvDbRect turned(3, 4, 1, 1);
    EXPECT_EQ(turned.Width(), 2.0);
    EXPECT_EQ(turned.Height(), 3.0);
}

TEST(ProxyValuesTest, BagReadsAscendingThroughItsCursor)
{
    TvDbSelectionBagArray bag;
    for (int id : {5, 3, 9})
        bag.add(id);
    EXPECT_EQ(bag.count, 3);
    EXPECT_EQ(bag.getAt(0), 3);
    EXPECT_EQ(bag.getAt(1), 5);
    EXPECT_EQ(bag.getAt(2), 9);
    EXPECT_EQ(bag.getAt(3), -1); // past the end
    // 5 is in the bag already, so the count stays at 3; removing the absent 7 changes nothing
    // either.
    bag.add(5);
    EXPECT_EQ(bag.count, 3);
    bag.remove(7);
    EXPECT_EQ(bag.count, 3);
    EXPECT_EQ(bag.getAt(0), 3);

    TvDbSelectionBagArray copy(bag);
    EXPECT_EQ(copy.getAt(0), 3);
    EXPECT_EQ(copy.getAt(1), 5);
    bag.clear();
    EXPECT_TRUE(bag.cleared);
    EXPECT_EQ(bag.getAt(0), -1);
}

TEST(ProxyValuesTest, BagRemoveUnderTheCursorRestartsReading)
{
    TvDbSelectionBagArray bag;
    for (int id : {1, 2, 3, 4})
        bag.add(id);
    EXPECT_EQ(bag.getAt(0), 1); // the cursor now stands on 2
    // Takes away the very element the cursor stands on. Reading must start over from index 0 and
    // give 1, 3, 4.
    bag.remove(2);
    EXPECT_EQ(bag.count, 3);
    EXPECT_EQ(bag.getAt(0), 1);
    EXPECT_EQ(bag.getAt(1), 3);
    EXPECT_EQ(bag.getAt(2), 4);

    // Removing one before the cursor keeps reading in step.
    EXPECT_EQ(bag.getAt(0), 1);
    EXPECT_EQ(bag.getAt(1), 3);
    // The cursor stands on 4 after index 1 was read. With 1 gone the bag is 3, 4, so index 1 is
    // now 4 and the cursor needs no restart.
    bag.remove(1);
    EXPECT_EQ(bag.getAt(1), 4);
}

class ScreenRectTest : public ProxyTest {};

TEST_F(ScreenRectTest, UnprojectsTheClientAreaThroughTheStoredTransform)
{
    // An orthographic 200 x 100 window onto x 10..30, y 5..15.
    view.clientWidth = 200;
    view.clientHeight = 100;
    ViewTransform& t = view.modelTransform;
    t.viewport[2] = 200;
    t.viewport[3] = 100;
    for (double& v : t.projection)
        v = 0;
    // Column-major entries that map the window to -1..1: x gives 0.1 * 10 - 2 = -1 and 0.1 * 30 -
    // 2 = 1, y gives 0.2 * 5 - 2 = -1 and 0.2 * 15 - 2 = 1.
    t.projection[0] = 2.0 / 20.0;
    t.projection[5] = 2.0 / 10.0;
    t.projection[10] = -1.0;
    t.projection[12] = -(30.0 + 10.0) / 20.0;
    t.projection[13] = -(15.0 + 5.0) / 10.0;
    t.projection[15] = 1.0;
    TvDbRect rect;
    GetScreenRect(rect);
    EXPECT_NEAR(rect.minX, 10.0, 1e-9);
    EXPECT_NEAR(rect.minY, 5.0, 1e-9);
    EXPECT_NEAR(rect.maxX, 30.0, 1e-9);
    EXPECT_NEAR(rect.maxY, 15.0, 1e-9);

    // Without a view there is nothing to unproject, and the caller's rectangle must keep its
    // values.
    context.view = nullptr;
    TvDbRect kept(1, 2, 3, 4);
    GetScreenRect(kept);
    EXPECT_EQ(kept.maxY, 4.0);
}

} // namespace

namespace {

TEST(ProxySegmentTest, LineHelpers)
{
    TvDbSegment segment(mmPoint(2, 5, 0), mmPoint(1.1, 1, 0));
    EXPECT_EQ(segment.XMin(), 1.1f);
    EXPECT_NE(static_cast<double>(segment.XMin()), 1.1); // single precision on purpose
    EXPECT_EQ(segment.XMax(), 2.0f);
    EXPECT_EQ(segment.YMin(), 1.0f);
    EXPECT_EQ(segment.YMax(), 5.0f);
    // The slope is 5 / 10, so x = 4 gives y = 2.
    EXPECT_NEAR(TvDbSegment(mmPoint(0, 0, 0), mmPoint(10, 5, 0)).CalculateYForX(4), 2.0, 1e-12);
    // A vertical segment has no single y for an x; callers get infinity or NaN and must test for
    // it.
    EXPECT_FALSE(std::isfinite(TvDbSegment(mmPoint(3, 0, 0), mmPoint(3, 5, 0)).CalculateYForX(3)));

    mmPoint a(0, 0, 7), b(0, 0, 8);
    ASSERT_TRUE(TvDbSegment(mmPoint(0, 0, 0), mmPoint(10, 0, 0)).CalculateInfExtension(a, b, 2.0));
    // The ends lie 2000 beyond the segment on either side: 0 - 2000 and 10 + 2000.
    EXPECT_EQ(a.x, -2000.0);
    EXPECT_EQ(a.y, 0.0);
    EXPECT_EQ(b.x, 2010.0);
    EXPECT_EQ(b.y, 0.0);
}

} // namespace
