/*
 * Compares two objects through mmObject references and reports differences as GoogleTest failures
 * instead of returning a result. Fields that a derived class adds are not compared, only the type
 * itself.
 */
#pragma once

// Field-by-field comparison of two entities, for tests that hold a faster
// copy path to the plain one.
#include "object.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <utility>

// Every field a snapshot or a live entity carries.
inline void expectSameState(const mmObject& a, const mmObject& b)
{
    EXPECT_EQ(typeid(a), typeid(b));
    EXPECT_EQ(a.openMode, b.openMode);
    EXPECT_EQ(a.id, b.id);
    // ASSERT inside the lambda returns from the lambda alone, so a mismatch in the vertices still
    // lets the grips and the later fields be checked.
    const auto expectSamePoints = [](const auto& la, const auto& lb) {
        ASSERT_EQ(la.count, lb.count);
        // Equal sizes keep the index below within both lists.
        ASSERT_EQ(la.points.size(), lb.points.size());
        for (std::size_t i = 0; i < la.points.size(); ++i) {
            const mmPoint& p = la.points[i];
            const mmPoint& q = lb.points[i];
            // Coordinates are compared exactly, without a tolerance: a copy must carry the same
            // values.
            EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z && p.selected == q.selected && p.hover == q.hover)
                << "point " << i;
        }
    };
    expectSamePoints(a.vertices, b.vertices);
    expectSamePoints(a.grips, b.grips);
    EXPECT_EQ(a.selected, b.selected);
    EXPECT_EQ(a.shown, b.shown);
    EXPECT_EQ(a.extensionCreated, b.extensionCreated);
    EXPECT_EQ(a.erased, b.erased);
    EXPECT_EQ(a.layerId, b.layerId);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.colorSetting, b.colorSetting);
    EXPECT_EQ(a.lineWeight, b.lineWeight);
    EXPECT_EQ(a.lineWeightSetting, b.lineWeightSetting);
    EXPECT_EQ(a.lineType, b.lineType);
    EXPECT_EQ(a.lineTypeSetting, b.lineTypeSetting);
    EXPECT_EQ(a.typeCode, b.typeCode);
    EXPECT_TRUE(a.extent.minX == b.extent.minX && a.extent.minY == b.extent.minY && a.extent.maxX == b.extent.maxX &&
                a.extent.maxY == b.extent.maxY);
    // A mismatch ends the function here, before the loop could index past the shorter list.
    ASSERT_EQ(a.extData.size(), b.extData.size());
    for (std::size_t i = 0; i < a.extData.size(); ++i) {
        EXPECT_EQ(a.extData[i].name, b.extData[i].name);
        EXPECT_EQ(a.extData[i].intValue, b.extData[i].intValue);
    }
}
