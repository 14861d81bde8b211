// A hatch is taken where its area is, whatever its form: a click inside any
// of its outer loops picks it and a crossing window lying wholly inside one
// selects it, solid or patterned; inside a hole, or between two outer loops,
// neither does.
#include "fill_pick_steps.h"
#include "pooled_entity.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>

namespace {

struct Box {
    double x0, y0, x1, y1;
};

// A hatch of square edge loops: the first outer, the others outer too when
// they lie beside it, holes when they lie within it.
mmHatch& addHatch(CommandSession& s, bool solid, std::initializer_list<Box> loops)
{
    auto h = makePooledEntity<mmHatch>();
    for (const Box& b : loops)
        addSquareEdgeLoop(*h, b.x0, b.y0, b.x1, b.y1);
    HatchPattern pattern;
    pattern.name = solid ? L"SOLID" : L"ANSI31";
    PatternLine line;
    line.angle = 45;
    line.offsetY = 3.175;
    pattern.lines = {line};
    // Lines 25.4 apart, one through the extents' lower left corner.
    h->pattern = hatchFormPattern(pattern, 0.0, solid ? 1.0 : 8.0);
    h->solid = solid;
    h->recenter();
    return s.add(h);
}

TEST(HatchAreaPick, ClicksAndCrossingWindowsTakeAHatchInsideItsArea)
{
    CommandSession s;
    // Solid forms along y = 0..100, patterned ones along y = 200..300.
    const int32_t oneLoop = addHatch(s, true, {{0, 0, 100, 100}}).id;
    const int32_t twoOuter = addHatch(s, true, {{150, 0, 210, 100}, {240, 0, 300, 100}}).id;
    const int32_t withHole = addHatch(s, true, {{350, 0, 450, 100}, {380, 30, 420, 70}}).id;
    const int32_t pattern = addHatch(s, false, {{0, 200, 100, 300}, {30, 230, 70, 270}}).id;
    const int32_t patternTwo = addHatch(s, false, {{150, 200, 210, 300}, {240, 200, 300, 300}}).id;
    enum Take { Click, Crossing, Window };
    struct Case {
        const char* name;
        Take take;
        double x, y; // a click's point, or a window's centre, 10 wide
        std::set<int32_t> selected;
    };
    const Case cases[] = {
        {"click inside one loop", Click, 50, 50, {oneLoop}},
        {"crossing inside one loop", Crossing, 50, 50, {oneLoop}},
        {"window inside one loop", Window, 50, 50, {}},
        {"click inside the first of two outer loops", Click, 180, 50, {twoOuter}},
        {"click inside the second of two outer loops", Click, 270, 50, {twoOuter}},
        {"crossing inside the first of two outer loops", Crossing, 180, 50, {twoOuter}},
        {"crossing inside the second of two outer loops", Crossing, 270, 50, {twoOuter}},
        {"click between two outer loops", Click, 225, 50, {}},
        {"crossing between two outer loops", Crossing, 225, 50, {}},
        {"crossing over the first loop's edge from the gap", Crossing, 208, 50, {twoOuter}},
        {"click in the fill around a hole", Click, 365, 50, {withHole}},
        {"crossing in the fill around a hole", Crossing, 365, 50, {withHole}},
        {"click inside the hole", Click, 400, 50, {}},
        {"crossing inside the hole", Crossing, 400, 50, {}},
        // Halfway between two pattern lines, 12.7 from each.
        {"click between a pattern's lines", Click, 32.96, 215, {pattern}},
        {"crossing between a pattern's lines", Crossing, 32.96, 215, {pattern}},
        {"window inside a pattern's area", Window, 32.96, 215, {}},
        {"click inside a pattern's hole", Click, 50, 250, {}},
        {"crossing inside a pattern's hole", Crossing, 50, 250, {}},
        {"click inside a pattern's second outer loop", Click, 253.88, 250, {patternTwo}},
        {"crossing inside a pattern's second outer loop", Crossing, 270, 250, {patternTwo}},
        {"crossing between a pattern's outer loops", Crossing, 225, 250, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.view.deselectAll();
        if (c.take == Click) {
            s.pointAt(c.x, c.y);
            s.view.findEntityUnderCursor();
            EXPECT_EQ(s.view.hoverId, c.selected.empty() ? -1 : *c.selected.begin());
            clickAt(s, c.x, c.y);
            if (c.selected.empty()) {
                // An empty press opens a selection window instead.
                EXPECT_TRUE(s.view.selectionWindowOpen);
                s.key(keys::Esc);
            }
        } else if (c.take == Crossing) {
            selectionWindow(s, c.x + 5, c.y + 5, c.x - 5, c.y - 5);
        } else {
            selectionWindow(s, c.x - 5, c.y - 5, c.x + 5, c.y + 5);
        }
        EXPECT_EQ(s.view.activeSelection()->ids(), c.selected);
    }
}

// A line drawn across a hatched area stays pickable where it runs: its
// outline wins over the area under it, whichever is drawn on top.
TEST(HatchAreaPick, AnOutlineInsideTheAreaWinsOverIt)
{
    CommandSession s;
    const int32_t line = s.addLine(20, 50, 80, 50).id;
    addHatch(s, false, {{0, 0, 100, 100}});
    clickAt(s, 50, 50);
    EXPECT_EQ(s.view.activeSelection()->ids(), std::set<int32_t>{line});
}

} // namespace
