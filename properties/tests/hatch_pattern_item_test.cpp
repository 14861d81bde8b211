/*
 * Checks how a chosen hatch pattern is put into hatches, first by calling applyHatchPattern on a
 * single hatch and then through the palette's pattern button. A solid name only switches the fill
 * on, while another name has its lines scaled and turned by the hatch's scale and angle. The
 * button test goes through a fixture whose host stands in for the pattern choice, and follows that
 * choice to the hatches selected at that moment.
 */
#include "palette_fixture.h"

#include "hatch.h"
#include "hatch_pattern_item.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

HatchPattern twoLinePattern(const wchar_t* name)
{
    HatchPattern p;
    p.name = name;
    p.description = L"Two families";
    PatternLine a;
    a.angle = 0;
    a.origin = mmPoint(1, 0, 0);
    a.offsetX = 0;
    a.offsetY = 1;
    a.dashes = {0.5, -0.25};
    // The copy keeps the offsets and dashes, so the two families differ only in angle and origin.
    PatternLine b = a;
    b.angle = 90;
    b.origin = mmPoint(0, 2, 0);
    p.lines = {a, b};
    return p;
}

TEST(HatchPatternItem, SolidInAnyCaseFillsAndLeavesTheLines)
{
    for (const wchar_t* name : {L"SOLID", L"solid", L"Solid"}) {
        mmHatch hatch;
        // With angle 45 and scale 2, a transformed first line would have its origin x at about
        // 1.414 and its first dash at 1.0; finding 1 and 0.5 shows the lines were left alone.
        applyHatchPattern(hatch, twoLinePattern(name), 45, 2);
        EXPECT_TRUE(hatch.solid);
        EXPECT_EQ(hatch.pattern.lines[0].origin.x, 1.0);
        EXPECT_EQ(hatch.pattern.lines[0].dashes[0], 0.5);
    }
}

TEST(HatchPatternItem, PatternTurnsIntoTheHatchsAngleAndScale)
{
    mmHatch hatch;
    // Solid and style start at values the call must change, so the checks for false and 0 cannot
    // pass on defaults.
    hatch.solid = true;
    hatch.style = 1;
    applyHatchPattern(hatch, twoLinePattern(L"GRID"), 45, 2);
    EXPECT_FALSE(hatch.solid);
    EXPECT_EQ(hatch.style, 0);
    EXPECT_EQ(hatch.pattern.angle, 45);
    EXPECT_EQ(hatch.pattern.scale, 2);
    const double r = std::sqrt(2.0);
    struct Expect {
        double angle, ox, oy, dx, dy, dash;
    };
    // Origins scaled and turned by 45 degrees; offsets turned to each line's new angle.
    const Expect expected[] = {{45, r, r, -r, r, 1.0}, {135, -2 * r, 2 * r, -r, -r, 1.0}};
    // For the first line, origin (1, 0) doubles to (2, 0) and turns by 45 degrees to (r, r), while
    // offset (0, 1) doubles to (0, 2) and turns to (-r, r). For the second, origin (0, 2) becomes
    // (0, 4) and then (-2r, 2r); its offset turns by the full 135 degrees to (-r, -r).
    for (int i = 0; i < 2; ++i) {
        const PatternLine& line = hatch.pattern.lines[i];
        EXPECT_NEAR(line.angle, expected[i].angle, 1e-12);
        EXPECT_NEAR(line.origin.x, expected[i].ox, 1e-12);
        EXPECT_NEAR(line.origin.y, expected[i].oy, 1e-12);
        EXPECT_NEAR(line.offsetX, expected[i].dx, 1e-12);
        EXPECT_NEAR(line.offsetY, expected[i].dy, 1e-12);
        EXPECT_NEAR(line.dashes[0], expected[i].dash, 1e-12);
        EXPECT_NEAR(line.dashes[1], -0.5, 1e-12);
    }
}

TEST(HatchPatternItem, ChoiceGoesToEverySelectedHatchWithItsOwnAngleAndScale)
{
    PaletteFixture f;
    auto make = [](double angle, double scale) {
        auto h = makePooledEntity<mmHatch>();
        h->pattern.name = L"OLD";
        h->pattern.angle = angle;
        h->pattern.scale = scale;
        return h;
    };
    auto& a = f.add(make(0, 1));
    auto& b = f.add(make(90, 3));
    auto& c = f.add(make(0, 1));
    f.select({&a});
    // The selection is changed directly, after the palette was shown the first hatch, so the
    // button has to work from the current selection and not from what was shown.
    f.drawing.model.selection.clear();
    f.drawing.model.selection.add(b.id, false);
    f.drawing.model.selection.add(c.id, false);

    f.host.pattern = twoLinePattern(L"GRID");
    f.host.patternChosen = true;
    EXPECT_TRUE(f.palette.patternItem.onButtonClicked());
    EXPECT_EQ(a.pattern.name, L"OLD"); // shown earlier, no longer selected
    EXPECT_EQ(b.pattern.name, L"GRID");
    EXPECT_EQ(c.pattern.name, L"GRID");
    EXPECT_NEAR(b.pattern.lines[0].origin.y, 3.0, 1e-12); // (1, 0) scaled by 3, turned 90
    // Scale 1 and angle 0 leave the origin at (1, 0), so one choice gives the two hatches
    // different lines.
    EXPECT_NEAR(c.pattern.lines[0].origin.x, 1.0, 1e-12);
    EXPECT_EQ(f.palette.patternItem.patternName, L"GRID");

    // The host still offers a different pattern here, so the unchanged name shows that a declined
    // choice is ignored even when a pattern is there to take.
    f.host.patternChosen = false;
    f.host.pattern = twoLinePattern(L"OTHER");
    EXPECT_FALSE(f.palette.patternItem.onButtonClicked());
    EXPECT_EQ(b.pattern.name, L"GRID");
}

} // namespace
