/*
 * Checks tolerance equality and flag handling of points, normalizing and negating of vectors, and
 * the count of a point list through inserts, removals, truncation and assignment. The list test is
 * one sequence, so each step starts from the list the previous one left.
 */
#include "point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(mmPoint, EqualityUsesStrictPlanarTolerance)
{
    // x and y differ by 0.0009, under the tolerance, while z differs by 53 and has no say.
    EXPECT_TRUE(mmPoint(1, 2, 3) == mmPoint(1.0009, 1.9991, -50));
    EXPECT_FALSE(mmPoint(0, 0, 0) == mmPoint(0.001, 0, 0));
    const mmPoint nan(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    EXPECT_FALSE(nan == nan);
}

TEST(mmPoint, ArithmeticFlags)
{
    mmPoint p(2, 4, 6);
    p.selected = p.hover = true;
    const mmPoint half = p * 0.5;
    EXPECT_DOUBLE_EQ(half.x, 1);
    EXPECT_DOUBLE_EQ(half.y, 2);
    EXPECT_DOUBLE_EQ(half.z, 3);
    EXPECT_FALSE(half.selected || half.hover);

    mmPoint q(1, 1, 1);
    q.selected = true;
    p += q;
    EXPECT_TRUE(p.selected && p.hover);
    EXPECT_DOUBLE_EQ(p.z, 7);

    const mmPoint d = q - p;
    // p has both flags by now and q only selected, so hover must not come over from the right
    // operand.
    EXPECT_TRUE(d.selected);
    EXPECT_FALSE(d.hover);

    const mmPoint inf = mmPoint(1, 1, 1) / 0.0;
    EXPECT_TRUE(std::isinf(inf.x) && std::isinf(inf.y) && std::isinf(inf.z));
}

TEST(Vector3D, NormalizeAndNegate)
{
    const Vector3D n = Vector3D(3, 4, 0).normalized();
    EXPECT_DOUBLE_EQ(n.x, 0.6);
    EXPECT_DOUBLE_EQ(n.y, 0.8);
    const Vector3D zero = Vector3D(0, 0, 0).normalized();
    EXPECT_EQ(zero.length(), 0.0);
    const Vector3D neg = Vector3D(0, 0, 0).negated();
    // The sign bit must flip even for zero; computing 0 - x would give +0 here.
    EXPECT_TRUE(std::signbit(neg.x) && std::signbit(neg.y) && std::signbit(neg.z));
}

TEST(mmPointList, EditsKeepCount)
{
    mmPointList list;
    list.append(mmPoint(0, 0, 0));
    list.append(mmPoint(2, 0, 0));
    list.insertAt(mmPoint(1, 0, 0), 1);
    list.insertAt(mmPoint(3, 0, 0), list.count);
    ASSERT_EQ(list.count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(list[i].x, i);

    list.removeAt(1, 0);
    EXPECT_EQ(list.count, 4);
    list.truncate(list.count);
    EXPECT_EQ(list.count, 4);
    list.removeAt(1, 2);
    ASSERT_EQ(list.count, 2);
    EXPECT_DOUBLE_EQ(list[1].x, 3);

    mmPointList copy;
    list[0].hover = true;
    copy = list;
    EXPECT_EQ(copy.count, 2);
    EXPECT_TRUE(copy[0].hover);
    copy.truncate(0);
    EXPECT_EQ(copy.count, 0);
}
