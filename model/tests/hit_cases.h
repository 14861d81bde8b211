#pragma once

#include "view_context.h"

#include <gtest/gtest.h>

#include <initializer_list>

// One pick at a screen pixel and whether it should hit.
struct HitCase {
    const char* name;
    int x, y;
    bool hit;
};

// The entity's clipped hit test at each case's pixel.
template <class Entity>
void expectHits(const Entity& entity, const ViewContext& view, std::initializer_list<HitCase> cases)
{
    for (const HitCase& c : cases)
        EXPECT_EQ(entity.hitTest(c.x, c.y, view, true), c.hit) << c.name;
}
