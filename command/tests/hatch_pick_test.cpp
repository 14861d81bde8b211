// A hatch is picked by its fill where no outline lies under the cursor: the
// hover and the click find the same entity, at the prompt and in a
// selection step, and whatever lies inside the hatched area stays pickable.
#include "command_session.h"
#include "hatch.h"
#include "line.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void click(CommandSession& s, double x, double y)
{
    s.pointAt(x, y);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
}

// A line across the middle of a square, then a solid hatch of the square
// drawn over it.
class HatchPickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto l = makePooledEntity<mmLine>();
        l->addPoint(mmPoint(20, 50, 0));
        l->addPoint(mmPoint(80, 50, 0));
        line = &s.add(l);

        auto h = makePooledEntity<mmHatch>();
        h->addEdgeLoop();
        const double corners[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        for (int i = 0; i < 4; ++i) {
            auto edge = makePooledEntity<mmLine>();
            edge->addPoint(mmPoint(corners[i][0], corners[i][1], 0));
            edge->addPoint(mmPoint(corners[(i + 1) % 4][0], corners[(i + 1) % 4][1], 0));
            edge->updateExtent();
            h->addLoopEdge(edge, 0);
        }
        h->solid = true;
        h->recenter();
        h->updateGrips();
        h->updateExtent();
        hatch = &s.add(h);
    }

    CommandSession s;
    mmLine* line = nullptr;
    mmHatch* hatch = nullptr;
};

TEST_F(HatchPickTest, HoverAndClickAgree)
{
    struct Case {
        const char* name;
        double x;
        double y;
        bool hatchFound; // else the line
    };
    const Case cases[] = {
        {"inside the fill", 30, 30, true},
        {"on the boundary", 100, 40, true},
        {"on the line inside the fill", 50, 50, false},
    };
    for (const Case& c : cases) {
        s.view.deselectAll();
        s.pointAt(c.x, c.y);
        s.view.findEntityUnderCursor();
        const int32_t expected = c.hatchFound ? hatch->id : line->id;
        EXPECT_EQ(s.view.hoverId, expected) << c.name;
        click(s, c.x, c.y);
        EXPECT_EQ(s.view.getSelectedCount(), 1) << c.name;
        EXPECT_EQ(s.view.getSelectedId(0), expected) << c.name;
    }
    s.view.deselectAll();
    s.pointAt(150, 30);
    s.view.findEntityUnderCursor();
    EXPECT_EQ(s.view.hoverId, -1) << "outside";
}

TEST_F(HatchPickTest, ClickInsideInASelectionStepTakesTheHatch)
{
    s.type(L"ERASE");
    click(s, 30, 70);
    s.type(L"");
    EXPECT_TRUE(hatch->erased);
    EXPECT_FALSE(line->erased);
}

} // namespace
