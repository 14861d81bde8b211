/*
 * Tests a dimension from its definition points through the built parts to picking, copying and
 * drawing. The helpers set the points, apply the "Standard" style, which builds the parts, and
 * hand back the result; expected positions then follow from the style's sizes: text height and
 * arrow 2.5, gap and extension line offset 0.625, overshoot 1.25. shownParts and builtState
 * condense a built dimension so that two builds can be compared. The drawing tests create a GL
 * context and read back pixels, whereas the geometry tests need none.
 */
#include "dimension.h"

#include "entity_factory.h"
#include "gl_view.h"
#include "line.h"
#include "plan_view.h"
#include "point_checks.h"
#include "render_flags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const GlyphTable& table()
{
    return glyphTable();
}

// The barb length of the filled arrowhead of size 2.5: it reaches exactly
// 2.5 along the line.
const double Barb = 2.5 / std::cos(10.0 * 3.141592653589793 / 180.0);
// Half the width of the head at its open end, about 0.4408, because its sides run 10 degrees off
// the line.
const double BarbAcross = 2.5 * std::tan(10.0 * 3.141592653589793 / 180.0);

// P5 is missing because the build computes it. In a brace list the fifth value is P4 and the sixth
// P6.
struct DefinitionPoints {
    mmPoint p0;
    mmPoint p1;
    mmPoint p2;
    mmPoint p3;
    mmPoint p4;
    mmPoint p6;
};

// A white, shown dimension of the "Standard" style, built.
std::unique_ptr<mmDimension> makeDimension(int kind, const DefinitionPoints& points, int arrowType = 0)
{
    auto d = std::make_unique<mmDimension>();
    d->kind = static_cast<std::int16_t>(kind);
    // The kind must be set before this call, which creates as many vertices and grips as the kind
    // needs.
    d->initDefinitionPoints();
    d->P0 = points.p0;
    d->P1 = points.p1;
    d->P2 = points.p2;
    d->P3 = points.p3;
    d->P4 = points.p4;
    d->P6 = points.p6;
    d->color = 0xFFFFFF;
    d->shown = true;
    d->lineWeight = 1;
    // The copy and snap tests look for this id.
    d->id = 11;
    DimStyle style = DimStyle::makeStandard(0);
    // Changed on the style before it is applied, because the arrows are shaped during the build
    // that applyDimStyle runs.
    style.arrowType = static_cast<std::int16_t>(arrowType);
    d->applyDimStyle(style, &table(), 0.0f);
    return d;
}

// (x4, y4) is P4, the point that places the dimension line. Its direction from the second origin
// decides whether a linear dimension measures along x or y.
std::unique_ptr<mmDimension> makeLinear(double x0, double y0, double x1, double y1, double x4, double y4)
{
    DefinitionPoints p;
    p.p0 = mmPoint(x0, y0, 0);
    p.p1 = mmPoint(x1, y1, 0);
    p.p4 = mmPoint(x4, y4, 0);
    return makeDimension(DimensionLinear, p);
}

// For a radius p4 is the centre and p2 the curve point; for a diameter they are the two opposite
// curve points.
std::unique_ptr<mmDimension> makeRadial(int kind, mmPoint p4, mmPoint p2, mmPoint p6)
{
    DefinitionPoints p;
    p.p2 = p2;
    p.p4 = p4;
    p.p6 = p6;
    return makeDimension(kind, p);
}

// Three-point angular: vertex, the two legs, arc location; the text point on
// the arc location.
std::unique_ptr<mmDimension> makeAngular3(mmPoint vertex, mmPoint leg1, mmPoint leg2, mmPoint arc)
{
    DefinitionPoints p;
    p.p2 = vertex;
    p.p0 = leg1;
    p.p1 = leg2;
    p.p4 = arc;
    p.p6 = arc;
    return makeDimension(DimensionAngular3Point, p);
}

// Two-line angular: line P0-P1, line P2-P4, arc location P3, text point P6.
std::unique_ptr<mmDimension> makeAngular2(mmPoint p0, mmPoint p1, mmPoint p2, mmPoint p4, mmPoint p3, mmPoint p6)
{
    // The list follows the member order, with p3 before p4, while the parameters come the other
    // way round. All are points, so a mix-up would still compile.
    DefinitionPoints p{p0, p1, p2, p3, p4, p6};
    return makeDimension(DimensionAngular, p);
}

ViewContext dimensionView(float zoom = 1.0f)
{
    ViewContext view = planView(zoom);
    // The transforms are given a view but no separate glyph table, so the table travels inside the
    // view.
    view.glyphs = &table();
    return view;
}

// The order of the ends matters: a segment with the right ends in reverse fails. The ASSERT leaves
// only this helper when the count is wrong, and the calling test goes on.
void expectSegment(const mmPolyline& line, double x0, double y0, double x1, double y1, double tolerance = 1e-9)
{
    ASSERT_EQ(line.vertices.count, 2);
    expectXY(line.vertices[0], x0, y0, tolerance);
    expectXY(line.vertices[1], x1, y1, tolerance);
}

// Which parts are shown, as a string of 0 and 1 in the order text, arrow1,
// arrow2, extLine1, extLine2, dimLine, leaderLine, defMark1..4, dimArc.
std::string shownParts(const mmDimension& d)
{
    // The expected strings are read by position, so this order is fixed. "111111011000" means
    // text, both arrows, both extension lines, the dimension line and the first two marks are
    // shown, while the leader, the last two marks and the arc are hidden.
    const mmObject* parts[] = {&d.dimText,  &d.arrow1,   &d.arrow2,   &d.extLine1, &d.extLine2, &d.dimLine,
                               &d.leaderLine, &d.defMark1, &d.defMark2, &d.defMark3, &d.defMark4, &d.dimArc};
    std::string s;
    for (const mmObject* part : parts)
        s += part->shown ? '1' : '0';
    return s;
}

// Everything a build writes, to tell whether a failed build changed anything.
std::vector<double> builtState(const mmDimension& d)
{
    // The values are collected in a fixed order, so two states can be compared with == or one by
    // one. Grips, z values and the definition points P0 to P4 are not included as such; a changed
    // definition point shows once a build copies it into the vertices.
    std::vector<double> state;
    const auto add = [&state](const mmPointList& list) {
        for (int i = 0; i < list.count; ++i) {
            state.push_back(list[i].x);
            state.push_back(list[i].y);
        }
    };
    for (const mmPolyline* line : {&d.arrow1, &d.arrow2, &d.extLine1, &d.extLine2, &d.dimLine, &d.leaderLine})
        add(line->vertices);
    for (const mmPointObj* mark : {&d.defMark1, &d.defMark2, &d.defMark3, &d.defMark4})
        add(mark->vertices);
    add(d.dimArc.vertices);
    add(d.dimText.vertices);
    add(d.vertices);
    for (double v : {d.dimArc.startAngle, d.dimArc.endAngle, d.dimArc.radius, d.dimText.rotation, d.P5.x, d.P5.y,
                     d.P6.x, d.P6.y, d.extent.minX, d.extent.maxY})
        state.push_back(v);
    // The shown flags and the text go into the same list as character codes. A text of another
    // length changes the length of the list.
    for (char c : shownParts(d))
        state.push_back(c);
    for (wchar_t c : d.dimText.text)
        state.push_back(c);
    return state;
}

// Lit pixels over a drawing rectangle.
int litInBox(const Frame& frame, const ViewContext& view, const DrawingRect& box)
{
    // Screen y grows downwards, so the top edge maxY gives the smaller row and is passed first.
    return litIn(frame, screenX(view, box.minX), screenY(view, box.maxY), screenX(view, box.maxX),
                 screenY(view, box.minY));
}

} // namespace

// Construction ----------------------------------------------------------------

TEST(Dimension, ConstructorAndDefinitionPoints)
{
    mmDimension fresh;
    EXPECT_EQ(fresh.typeCode, EntityTypeDimension);
    EXPECT_TRUE(fresh.dimArc.direction);
    EXPECT_EQ(fresh.dimArc.lineWeight, 1);
    EXPECT_EQ(fresh.arrow1.lineWeight, 1);
    EXPECT_EQ(fresh.arrow1.lineWeightSetting, -1);
    EXPECT_EQ(fresh.extDirection.length(), 0.0);
    EXPECT_FALSE(fresh.userTextPosition);
    EXPECT_EQ(fresh.vertices.count, 0);

    // Pairs of kind and number of definition points. Kind 9, which lies beyond the kinds that can
    // be built, still gets three.
    const std::pair<int, int> counts[] = {{0, 5}, {1, 5}, {2, 6}, {3, 3}, {4, 3}, {5, 5}, {6, 4}, {9, 3}};
    for (const auto& [kind, count] : counts) {
        SCOPED_TRACE(kind);
        mmDimension d;
        d.kind = static_cast<std::int16_t>(kind);
        d.initDefinitionPoints();
        EXPECT_EQ(d.vertices.count, count);
        EXPECT_EQ(d.grips.count, count);
        EXPECT_EQ(d.arrow1.vertices.count, 3);
        EXPECT_EQ(d.arrow2.vertices.count, 3);
        EXPECT_EQ(d.leaderLine.vertices.count, 2);
        EXPECT_EQ(d.defMark4.vertices.count, 1);
        EXPECT_EQ(d.dimArc.vertices.count, 4);
        const mmObject* parts[] = {&d.dimText, &d.extLine2, &d.defMark1, &d.dimArc};
        for (const mmObject* part : parts) {
            EXPECT_EQ(part->layerId, 0);
            EXPECT_EQ(part->colorSetting, 256);
        }
    }
}

TEST(Dimension, RegisteredWithTheFactory)
{
    const auto entity = createEntity(EntityTypeDimension);
    ASSERT_NE(entity, nullptr);
    // Checks the class of the created object, not merely its type code, since a wrong registration
    // could still yield an entity.
    EXPECT_NE(dynamic_cast<mmDimension*>(entity.get()), nullptr);
}

// Number texts ----------------------------------------------------------------

TEST(DimensionText, NumberTexts)
{
    // A length close enough to a whole number is written without decimals: 9.996 is 0.004 off and
    // gives "10", 9.98 is 0.02 off and keeps its decimals. Other lengths get two decimals, so 2.5
    // becomes "2.50".
    struct Case {
        double length;
        std::wstring prefix;
        std::wstring expected;
    };
    const Case cases[] = {
        {10.0, L"", L"10"},
        {9.996, L"", L"10"},
        {9.98, L"", L"9.98"},
        {0.004, L"", L"0"},
        {2.5, L"", L"2.50"}, // rounds half away to 3, too far for a whole number
        {5.0, L"R", L"R5"},
        {12.5, L"\u00D8", L"\u00D812.50"},
        {123456.789, L"", L"123456.79"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dimensionNumberText(c.length, c.prefix), c.expected) << c.length;

    // The same rule seen through the build; the diameter is the distance between its two curve
    // points, 6.25 + 6.25.
    EXPECT_EQ(makeLinear(0, 0, 9.996, 0, 9.996, 5)->dimText.text, L"10");
    EXPECT_EQ(makeRadial(DimensionRadius, mmPoint(0, 0, 0), mmPoint(5, 0, 0), mmPoint(2, 0, 0))->dimText.text, L"R5");
    EXPECT_EQ(makeRadial(DimensionDiameter, mmPoint(-6.25, 0, 0), mmPoint(6.25, 0, 0), mmPoint(0, 10, 0))->dimText.text,
              L"\u00D812.50");
}

// Linear and aligned ------------------------------------------------------------

TEST(DimensionLinear, HorizontalStandard)
{
    const auto d = makeLinear(0, 0, 10, 0, 10, 5);
    // The text length comes from the glyphs, so expected x positions are expressed with it instead
    // of fixed numbers.
    const double L = d->dimText.textLength;
    ASSERT_GT(L, 1.0);
    expectXY(d->P5, 0, 5);
    EXPECT_EQ(d->dimText.text, L"10");
    EXPECT_EQ(d->dimText.rotation, 0.0);
    expectXY(d->dimText.vertices[0], 5 - L / 2, 5.625);
    // Line at 5, gap 0.625, half the text height 1.25: the middle of the text lies at 6.875.
    expectXY(d->P6, 5, 6.875);
    expectXY(mmPoint(d->extDirection.x, d->extDirection.y, 0), 0, 1);
    // Starts 0.625 off the origin and ends 1.25 past the dimension line at y 5.
    expectSegment(d->extLine1, 0, 0.625, 0, 6.25);
    expectSegment(d->extLine2, 10, 0.625, 10, 6.25);
    expectSegment(d->dimLine, 10, 5, 0, 5);
    ASSERT_EQ(d->arrow1.vertices.count, 3);
    // The first arrow has its tip on P5 and the second on P4. They point away from each other, so
    // their barbs are listed in opposite order.
    expectXY(d->arrow1.vertices[0], 2.5, 5 + BarbAcross);
    expectXY(d->arrow1.vertices[1], 0, 5);
    expectXY(d->arrow1.vertices[2], 2.5, 5 - BarbAcross);
    expectXY(d->arrow2.vertices[0], 7.5, 5 - BarbAcross);
    expectXY(d->arrow2.vertices[1], 10, 5);
    expectXY(d->arrow2.vertices[2], 7.5, 5 + BarbAcross);
    EXPECT_NEAR(BarbAcross, 0.4408, 1e-4);
    expectXY(d->defMark1.vertices[0], 0, 0);
    expectXY(d->defMark2.vertices[0], 10, 0);
    EXPECT_EQ(shownParts(*d), "111111011000");

    // Vertices and grips follow this order, so index 2 means P4 and index 3 means P5 wherever a
    // grip or vertex number is used.
    const mmPoint expected[] = {d->P0, d->P1, d->P4, d->P5, d->P6};
    ASSERT_EQ(d->vertices.count, 5);
    ASSERT_EQ(d->grips.count, 5);
    for (int i = 0; i < 5; ++i) {
        expectXY(d->vertices[i], expected[i].x, expected[i].y);
        expectXY(d->grips[i], expected[i].x, expected[i].y);
    }

    // Extents: the origins, the extension lines' ends and the text box.
    const DrawingRect& text = d->dimText.extent;
    // The text is centred on the line and may be wider than it, so the expected left and right
    // edges take the larger reach of the two.
    EXPECT_EQ(d->extent.minX, std::min(0.0, text.minX));
    EXPECT_EQ(d->extent.minY, 0.0);
    EXPECT_EQ(d->extent.maxX, std::max(10.0, text.maxX));
    EXPECT_EQ(d->extent.maxY, text.maxY);
    EXPECT_GT(text.maxY, 5.625 + 2.5); // the digits overshoot the height of "A" a little
}

TEST(DimensionLinear, VerticalTextReadsUpwardsOnTheLeft)
{
    // P4 lies to the right of the second origin, so the extension lines run along x and the
    // measurement along y. Turned by 90 degrees, "above the line" becomes left of it: 5 - 0.625 =
    // 4.375.
    const auto d = makeLinear(0, 0, 0, 10, 5, 10);
    const double L = d->dimText.textLength;
    expectXY(d->P5, 5, 0);
    EXPECT_EQ(d->dimText.text, L"10");
    EXPECT_NEAR(d->dimText.rotation, 90.0, 1e-12);
    expectXY(d->dimText.vertices[0], 4.375, 5 - L / 2);
    expectXY(d->P6, 5 - 1.875, 5);
    expectSegment(d->extLine1, 0.625, 0, 6.25, 0);
}

// With P4 on the second origin there is no direction from one to the other, so the build has to
// find the extension direction elsewhere. For oblique origins the text point decides: at (20, 0)
// the 6 in x is measured, at (6, 20) the 8 in y. An aligned dimension takes the normal of its own
// line, (-0.8, 0.6).
TEST(DimensionLinear, DimensionLinePointOnTheSecondOrigin)
{
    struct Case {
        const char* name;
        int kind;
        mmPoint p1; // P0 is (0, 0); P4 = P1
        mmPoint p6;
        std::wstring text;
        double ux;
        double uy;
        double p5x;
        double p5y;
    };
    const Case cases[] = {
        {"vertical origins", DimensionLinear, mmPoint(0, 10, 0), mmPoint(), L"10", 0, 1, 0, 0},
        {"horizontal origins", DimensionLinear, mmPoint(10, 0, 0), mmPoint(), L"10", -1, 0, 0, 0},
        {"text far in x: horizontal measure", DimensionLinear, mmPoint(6, 8, 0), mmPoint(20, 0, 0), L"6", 0, 1, 0, 8},
        {"text near in x: vertical measure", DimensionLinear, mmPoint(6, 8, 0), mmPoint(6, 20, 0), L"8", 1, 0, 6, 0},
        {"aligned", DimensionAligned, mmPoint(6, 8, 0), mmPoint(), L"10", -0.8, 0.6, 0, 0},
        {"all points together", DimensionLinear, mmPoint(), mmPoint(), L"0", 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DefinitionPoints p;
        p.p1 = c.p1;
        p.p4 = c.p1;
        p.p6 = c.p6;
        const auto d = makeDimension(c.kind, p);
        EXPECT_EQ(d->dimText.text, c.text);
        EXPECT_NEAR(d->extDirection.x, c.ux, 1e-12);
        EXPECT_NEAR(d->extDirection.y, c.uy, 1e-12);
        expectXY(d->P5, c.p5x, c.p5y);
        // A direction of zero length divided by its length would show up here as a value that is
        // not a number, above all when all points coincide.
        EXPECT_TRUE(std::isfinite(d->dimText.vertices[0].x));
    }
}

// Both kinds get the same points, from (0, 0) to (6, 8). The linear one measures the 6 across its
// vertical extension lines, the aligned one the full distance of 10. In the aligned case P5 is the
// first origin moved by P4 - P1 = (0, 4).
TEST(DimensionLinear, AlignedAndRotatedMeasureDifferently)
{
    DefinitionPoints p;
    p.p1 = mmPoint(6, 8, 0);
    p.p4 = mmPoint(6, 12, 0); // extension lines straight up: the rotated kind measures across them
    const auto rotated = makeDimension(DimensionLinear, p);
    EXPECT_EQ(rotated->dimText.text, L"6");
    expectXY(rotated->P5, 0, 12);
    const auto aligned = makeDimension(DimensionAligned, p);
    EXPECT_EQ(aligned->dimText.text, L"10");
    expectXY(aligned->P5, 0, 4);
    EXPECT_NEAR(aligned->dimText.rotation, std::atan2(8.0, 6.0) * 180.0 / 3.141592653589793, 1e-9);
}

// A tick is a stroke at 45 degrees through the line's end: 1.25, half the arrow size, to either
// side in x and in y. The tip stays the middle vertex, as in the filled head.
TEST(DimensionLinear, TickArrows)
{
    DefinitionPoints p;
    p.p1 = mmPoint(10, 0, 0);
    p.p4 = mmPoint(10, 5, 0);
    const auto d = makeDimension(DimensionLinear, p, 1);
    expectXY(d->arrow1.vertices[0], 1.25, 6.25);
    expectXY(d->arrow1.vertices[1], 0, 5);
    expectXY(d->arrow1.vertices[2], -1.25, 3.75);
    expectXY(d->arrow2.vertices[0], 8.75, 3.75);
    expectXY(d->arrow2.vertices[1], 10, 5);
    expectXY(d->arrow2.vertices[2], 11.25, 6.25);
}

// Ordinate ---------------------------------------------------------------------

TEST(DimensionOrdinate, LeaderAndTextAlongEitherAxis)
{
    // The ordinate type keeps its default, so the y value 20 of P0 is the measurement.
    DefinitionPoints y;
    y.p0 = mmPoint(10, 20, 0);
    y.p1 = mmPoint(30, 20, 0);
    y.p6 = mmPoint(35, 20, 0);
    auto d = makeDimension(DimensionOrdinate, y);
    double L = d->dimText.textLength;
    EXPECT_EQ(d->dimText.text, L"20");
    EXPECT_EQ(d->dimText.rotation, 0.0);
    expectXY(d->dimText.vertices[0], 35 - L / 2, 21.25);
    // The line from P0 at x 10 towards P1 at x 30 is drawn in pieces: the first ends midway at 20,
    // the second midway between that and P1 at 25, and the last runs on under the text.
    expectSegment(d->dimLine, 10, 20, 20, 20);
    expectSegment(d->extLine1, 20, 20, 25, 20);
    expectSegment(d->leaderLine, 30 + L, 20, 25, 20);
    EXPECT_EQ(d->vertices.count, 4);
    expectXY(d->vertices[3], 35, 20);
    EXPECT_EQ(shownParts(*d), "100101110000"); // no arrows, no second extension line

    DefinitionPoints x;
    x.p0 = mmPoint(20, 10, 0);
    x.p1 = mmPoint(20, 30, 0);
    x.p6 = mmPoint(20, 35, 0);
    for (int type : {1, 2}) { // every type but Y follows the X rules
        SCOPED_TRACE(type);
        // Built by hand because the type has to be set before applyDimStyle, and makeDimension
        // offers no way to do that.
        d = std::make_unique<mmDimension>();
        d->kind = DimensionOrdinate;
        d->ordinateType = static_cast<std::int16_t>(type);
        d->initDefinitionPoints();
        d->P0 = x.p0;
        d->P1 = x.p1;
        d->P6 = x.p6;
        ASSERT_TRUE(d->applyDimStyle(DimStyle::makeStandard(0), &table(), 0.0f));
        L = d->dimText.textLength;
        EXPECT_EQ(d->dimText.text, L"20");
        EXPECT_EQ(d->dimText.rotation, 90.0);
        // The same layout turned by 90 degrees: the text keeps its distance of 1.25, now to the
        // left of the leader at x 20.
        expectXY(d->dimText.vertices[0], 18.75, 35 - L / 2);
        expectSegment(d->dimLine, 20, 10, 20, 20);
        expectSegment(d->extLine1, 20, 20, 20, 25);
        expectSegment(d->leaderLine, 20, 30 + L, 20, 25);
    }
}

TEST(DimensionOrdinate, HiddenPartsAreNeverPicked)
{
    DefinitionPoints p;
    p.p0 = mmPoint(10, 20, 0);
    p.p1 = mmPoint(30, 20, 0);
    p.p6 = mmPoint(35, 20, 0);
    const auto d = makeDimension(DimensionOrdinate, p);
    // Stale arrow points under the cursor at (-40, -40).
    d->arrow1.vertices[0] = mmPoint(-50, -40, 0);
    // Together with the point before it this gives a stroke from x -50 to -30 at y -40, straight
    // through the cursor.
    d->arrow1.vertices[1] = mmPoint(-30, -40, 0);
    d->arrow1.vertices[2] = mmPoint(-30, -40, 0);
    const ViewContext view = dimensionView();
    const int cx = screenX(view, -40);
    const int cy = screenY(view, -40);
    EXPECT_FALSE(d->hitTest(cx, cy, view, false));
    EXPECT_FALSE(d->crossesRect({-45, -45, -35, -35}, view, false));
    // The counter-check: the earlier misses were caused by the flag and not by badly placed
    // points.
    d->arrow1.shown = true; // the same points, shown, are picked
    EXPECT_TRUE(d->hitTest(cx, cy, view, false));
}

// Radius and diameter ----------------------------------------------------------

TEST(DimensionRadial, RadiusInsideCase)
{
    // The text point (2, 0) lies between centre and curve, so the text stays inside and P6 remains
    // where it was set.
    const auto d = makeRadial(DimensionRadius, mmPoint(0, 0, 0), mmPoint(5, 0, 0), mmPoint(2, 0, 0));
    const double L = d->dimText.textLength;
    EXPECT_EQ(d->dimText.text, L"R5");
    expectXY(d->dimText.vertices[0], 2 - L / 2, 0.625, 1e-6);
    expectXY(d->P6, 2, 0);
    expectXY(d->arrow1.vertices[1], 5, 0);
    // The head lies inside the circle with its tip on the curve: 5 - 2.5 = 2.5.
    expectXY(d->arrow1.vertices[0], 2.5, -BarbAcross);
    expectXY(d->arrow1.vertices[2], 2.5, BarbAcross);
    // The line starts one gap before the text rather than at the centre.
    expectSegment(d->dimLine, 2 - L / 2 - 0.625, 0, 5, 0, 1e-6); // the foot's parameter is a float
    expectXY(d->defMark1.vertices[0], 0, 0);
    EXPECT_EQ(shownParts(*d), "110001010000"); // no leader
    ASSERT_EQ(d->vertices.count, 3);
    expectXY(d->vertices[0], 0, 0);
    expectXY(d->vertices[1], 5, 0);
    expectXY(d->vertices[2], 2, 0);
}

TEST(DimensionRadial, RadiusOutsideCase)
{
    const auto d = makeRadial(DimensionRadius, mmPoint(0, 0, 0), mmPoint(5, 0, 0), mmPoint(0, 10, 0));
    const double L = d->dimText.textLength;
    // Text outside goes a tenth of the radius beyond the curve, 5 * 1.1 = 5.5. Its height is the
    // gap and half the text height, 0.625 + 1.25.
    expectXY(d->P6, 5.5, 1.875);
    expectXY(d->dimText.vertices[0], 5.5 - L / 2, 0.625);
    expectSegment(d->dimLine, 0, 0, 5, 0);
    // Outside, the head turns round: its barbs lie beyond the curve at 5 + 2.5 and the tip points
    // back at it.
    expectXY(d->arrow1.vertices[0], 7.5, BarbAcross);
    expectXY(d->arrow1.vertices[1], 5, 0);
    expectXY(d->arrow1.vertices[2], 7.5, -BarbAcross);
    // The leader ends one gap past the text: 5.5 + L / 2 + 0.625.
    expectSegment(d->extLine1, 5, 0, 6.125 + L / 2, 0);
    EXPECT_EQ(shownParts(*d), "110101000000");
    expectXY(d->vertices[2], 5.5, 1.875);

    // Extents: centre, curve point, the leader's end, the text.
    EXPECT_EQ(d->extent.maxX, std::max(6.125 + L / 2, d->dimText.extent.maxX));
    EXPECT_EQ(d->extent.minX, 0.0);
}

TEST(DimensionRadial, LeaderRunsUnderTheTextBeyondTheCentre)
{
    // The curve point left of the centre: the text goes a tenth beyond the
    // centre and the leader from the curve point runs under all of it.
    const auto d = makeRadial(DimensionRadius, mmPoint(0, 0, 0), mmPoint(-5, 0, 0), mmPoint(0, 10, 0));
    const double L = d->dimText.textLength;
    expectXY(d->dimText.vertices[0], 0.5 - L / 2, 0.625);
    expectSegment(d->extLine1, -5, 0, 0.5 + L / 2 + 0.625, 0);
    // Ties the formula to what is drawn: the leader really reaches past the right edge of the
    // glyphs.
    EXPECT_GE(d->extLine1.vertices[1].x, d->dimText.extent.maxX);
}

TEST(DimensionRadial, DiameterOutsideShowsBothArrows)
{
    const auto d = makeRadial(DimensionDiameter, mmPoint(-6.25, 0, 0), mmPoint(6.25, 0, 0), mmPoint(0, 10, 0));
    EXPECT_EQ(d->dimText.text, L"\u00D812.50");
    EXPECT_EQ(shownParts(*d), "111111000000");
    expectXY(d->arrow2.vertices[0], -8.75, -BarbAcross);
    expectXY(d->arrow2.vertices[1], -6.25, 0);
    expectXY(d->arrow2.vertices[2], -8.75, BarbAcross);
    // On the side without text the line runs on for 5, twice the arrow size, so that it shows
    // behind the head.
    expectSegment(d->extLine2, -11.25, 0, -6.25, 0);
    // A tenth of the whole diameter beyond the curve point: 6.25 + 1.25 = 7.5.
    expectXY(d->P6, 7.5, 1.875);
}

// Angular ----------------------------------------------------------------------

TEST(DimensionAngular3Point, SweepTextAndExtensionLines)
{
    auto d = makeAngular3(mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(0, 10, 0), mmPoint(5, 5, 0));
    EXPECT_EQ(d->dimText.text, L"90\u00B0");
    EXPECT_EQ(shownParts(*d), "111000011101"); // no extension lines: the arc lies inside both legs
    // The arc runs through (5, 5), so its radius is 7.07, shorter than the legs of 10. That is why
    // no extension lines are needed in this case.
    const double rho = std::sqrt(50.0);
    expectXY(d->arrow1.vertices[1], rho, 0);
    expectXY(d->arrow2.vertices[1], 0, rho);
    // The barbs lie inside the sweep, one barb length from the tips.
    for (int i : {0, 2}) {
        EXPECT_GT(d->arrow1.vertices[i].y, 0.0);
        EXPECT_GT(d->arrow2.vertices[i].x, 0.0);
        // The barb is set off at its full length from the tip, 2.5 / cos(10 degrees) = 2.539, not
        // at the 2.5 it reaches along a straight line.
        EXPECT_NEAR(std::hypot(d->arrow1.vertices[i].x - rho, d->arrow1.vertices[i].y), Barb, 1e-9);
    }
    ASSERT_EQ(d->vertices.count, 5);
    // For this kind the vertices begin with the arc point, followed by the vertex of the angle.
    expectXY(d->vertices[0], 5, 5);
    expectXY(d->vertices[1], 0, 0);
    expectXY(d->defMark1.vertices[0], 10, 0);
    expectXY(d->defMark3.vertices[0], 0, 0);

    // An arc of radius 14.14 lies beyond both legs, so extension lines appear. They start 0.625
    // past the leg's end and stop 1.25 past the arc.
    d = makeAngular3(mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(0, 10, 0), mmPoint(10, 10, 0));
    EXPECT_EQ(shownParts(*d), "111110011101");
    expectSegment(d->extLine1, 10.625, 0, std::sqrt(200.0) + 1.25, 0);
    EXPECT_NEAR(d->extLine1.vertices[1].x, 15.392, 1e-3);
    expectSegment(d->extLine2, 0, 10.625, 0, std::sqrt(200.0) + 1.25);
    // Extents: the arc, the legs and the extension lines' ends.
    EXPECT_NEAR(d->extent.maxX, std::sqrt(200.0) + 1.25, 1e-9);
    EXPECT_NEAR(d->extent.minY, 0.0, 1e-9);
}

TEST(DimensionAngular3Point, AcrossTheLeftDirection)
{
    // The legs point to about 174.3 and -174.3 degrees. The sweep must cross the jump at 180
    // degrees and give 11.4, not the 348.6 that plain subtraction yields.
    const auto d = makeAngular3(mmPoint(0, 0, 0), mmPoint(-10, 1, 0), mmPoint(-10, -1, 0), mmPoint(-5, 0, 0));
    EXPECT_EQ(d->dimText.text, L"11\u00B0");
}

// Two crossing lines form four angles, and the text point picks the one to measure. All four are
// 90 degrees here, so the text cannot tell them apart; the arrow tips and the shown parts do.
TEST(DimensionAngular, TwoLinesTakeTheAngleHoldingTheText)
{
    // Lines along the axes meeting at the origin, the far ends at 10.
    const mmPoint p0(2, 0, 0), p1(10, 0, 0), p2(0, 2, 0), p4(0, 10, 0);
    const double r7 = std::sqrt(50.0);
    const double r14 = std::sqrt(200.0);
    struct Case {
        const char* name;
        mmPoint arc;
        mmPoint text;
        std::string shown;
        double a1x, a1y, a2x, a2y; // arrow tips: on line P2-P4, on line P0-P1
    };
    // An extension line appears where the arc meets a line outside its drawn length. In the fourth
    // quadrant the arc meets the x axis at 7.07, inside the line that ends at 10, but the y axis
    // at -7.07, where nothing is drawn; hence one extension line.
    const Case cases[] = {
        {"first quadrant, inside the lines", mmPoint(5, 5, 0), mmPoint(5, 5, 0), "111000011111", 0, r7, r7, 0},
        {"first quadrant, beyond the lines", mmPoint(10, 10, 0), mmPoint(10, 10, 0), "111110011111", 0, r14, r14, 0},
        {"third quadrant", mmPoint(-5, -5, 0), mmPoint(-5, -5, 0), "111110011111", 0, -r7, -r7, 0},
        {"fourth quadrant", mmPoint(5, -5, 0), mmPoint(5, -5, 0), "111100011111", 0, -r7, r7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = makeAngular2(p0, p1, p2, p4, c.arc, c.text);
        EXPECT_EQ(d->dimText.text, L"90\u00B0");
        EXPECT_EQ(shownParts(*d), c.shown);
        expectXY(d->arrow1.vertices[1], c.a1x, c.a1y);
        expectXY(d->arrow2.vertices[1], c.a2x, c.a2y);
        ASSERT_EQ(d->vertices.count, 6);
        // P3, the arc point, comes last among the six vertices.
        expectXY(d->vertices[5], c.arc.x, c.arc.y);
    }

    const auto beyond = makeAngular2(p0, p1, p2, p4, mmPoint(10, 10, 0), mmPoint(10, 10, 0));
    expectSegment(beyond->extLine1, 0, 10.625, 0, r14 + 1.25);
    expectSegment(beyond->extLine2, 10.625, 0, r14 + 1.25, 0);
    // On the far side of the vertex the extension lines start there.
    const auto third = makeAngular2(p0, p1, p2, p4, mmPoint(-5, -5, 0), mmPoint(-5, -5, 0));
    // It begins 0.625 past the vertex, as the line itself has no end on that side, and stops 1.25
    // past the arc.
    expectSegment(third->extLine1, 0, -0.625, 0, -r7 - 1.25);
    expectSegment(third->extLine2, -0.625, 0, -r7 - 1.25, 0);
    expectXY(third->defMark1.vertices[0], 0, 10);
    expectXY(third->defMark4.vertices[0], 2, 0);

    // Each sign pair is judged on its own: here the first pair's wrap past
    // 180 degrees must not shift the text direction for the pairs after it.
    const auto polar = [](double r, double degrees) {
        const double t = degrees * 3.141592653589793 / 180.0;
        return mmPoint(r * std::cos(t), r * std::sin(t), 0);
    };
    // The lines point to -10 and 80 degrees and the text to -55. The angle around the text runs
    // from -100, the opposite direction of 80, to -10.
    const auto turned =
        makeAngular2(polar(2, -10), polar(10, -10), polar(2, 80), polar(10, 80), polar(7, -55), polar(7, -55));
    EXPECT_EQ(turned->dimText.text, L"90\u00B0");
    const mmPoint tip1 = polar(7, -100);
    const mmPoint tip2 = polar(7, -10);
    expectXY(turned->arrow1.vertices[1], tip1.x, tip1.y);
    expectXY(turned->arrow2.vertices[1], tip2.x, tip2.y);
}

TEST(DimensionAngular, UserPlacedTextSitsAboveItsPoint)
{
    const mmPoint p0(2, 0, 0), p1(10, 0, 0), p2(0, 2, 0), p4(0, 10, 0);
    auto d = makeAngular2(p0, p1, p2, p4, mmPoint(5, 5, 0), mmPoint(0, 7, 0));
    const double L = d->dimText.textLength;
    // Tangent at the top: the text runs left to right, its middle on the arc.
    EXPECT_EQ(d->dimText.rotation, 0.0);
    // Centred on the arc, so the baseline lies half the text height below the point at y 7.
    expectXY(d->dimText.vertices[0], -L / 2, 7 - 1.25);
    d->userTextPosition = true;
    // Setting the flag changes nothing by itself; the text moves with the next build, which puts
    // it a gap of 0.625 above the point.
    ASSERT_TRUE(d->build(&table(), 0.0f, 0.0, 0.0));
    expectXY(d->dimText.vertices[0], -L / 2, 7 + 0.625);
}

TEST(DimensionAngular, DegenerateGeometryIsRefused)
{
    const mmPoint p0(2, 0, 0), p1(10, 0, 0), p2(0, 2, 0), p4(0, 10, 0);
    auto twoLines = makeAngular2(p0, p1, p2, p4, mmPoint(5, 5, 0), mmPoint(5, 5, 0));
    auto threePoints = makeAngular3(mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(0, 10, 0), mmPoint(5, 5, 0));
    // Both states are taken before any point is changed, as the reference for "nothing was
    // touched".
    const std::vector<double> twoLinesBuilt = builtState(*twoLines);
    const std::vector<double> threePointsBuilt = builtState(*threePoints);

    struct Case {
        const char* name;
        mmDimension* d;
        mmPoint* point;
        mmPoint value;
        const std::vector<double>* built;
    };
    // A P4 of (10, 2) makes the second line run parallel to the x axis, and a P4 equal to P2
    // leaves it without length. An arc point on the y axis at 7.07 falls exactly on one of the
    // arc's ends, so it does not lie within either neighbouring angle.
    const Case cases[] = {
        {"parallel lines", twoLines.get(), &twoLines->P4, mmPoint(10, 2, 0), &twoLinesBuilt},
        {"a line of no length", twoLines.get(), &twoLines->P4, mmPoint(0, 2, 0), &twoLinesBuilt},
        {"arc location on the vertex", twoLines.get(), &twoLines->P3, mmPoint(0, 0, 0), &twoLinesBuilt},
        {"arc location on an arc end", twoLines.get(), &twoLines->P3, mmPoint(0, std::sqrt(50.0), 0),
         &twoLinesBuilt},
        {"three points, arc on the vertex", threePoints.get(), &threePoints->P4, mmPoint(0, 0, 0),
         &threePointsBuilt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case writes straight into the dimension, which is shared by several cases. The old
        // value is put back, and the build after it proves that the dimension works again before
        // the next case.
        const mmPoint kept = *c.point;
        *c.point = c.value;
        EXPECT_FALSE(c.d->build(&table(), 0.0f, 0.0, 0.0));
        // An exact comparison is possible because a refused build must return before it writes
        // anything, vertices included.
        EXPECT_EQ(builtState(*c.d), *c.built);
        *c.point = kept;
        ASSERT_TRUE(c.d->build(&table(), 0.0f, 0.0, 0.0));
    }
}

// The last two arguments of build are a drawing offset. Whatever the build does with it in
// between, the resulting drawing coordinates must be the same.
TEST(Dimension, DrawingOffsetDoesNotChangeTheGeometry)
{
    const auto radial = makeRadial(DimensionRadius, mmPoint(1, 2, 0), mmPoint(6, 3, 0), mmPoint(-4, 9, 0));
    const auto angular = makeAngular2(mmPoint(2, 0, 0), mmPoint(10, 1, 0), mmPoint(0, 2, 0), mmPoint(-1, 10, 0),
                                      mmPoint(6, 7, 0), mmPoint(6, 7, 0));
    const auto three = makeAngular3(mmPoint(1, 1, 0), mmPoint(9, 2, 0), mmPoint(3, 12, 0), mmPoint(6, 6, 0));
    for (mmDimension* d : {radial.get(), angular.get(), three.get()}) {
        const std::vector<double> plain = builtState(*d);
        ASSERT_TRUE(d->build(&table(), 0.0f, 1000.0, -500.0));
        const std::vector<double> shifted = builtState(*d);
        // Stops the test when the lengths differ, since the loop below reads both lists by the
        // same index.
        ASSERT_EQ(plain.size(), shifted.size());
        for (std::size_t i = 0; i < plain.size(); ++i)
            EXPECT_NEAR(plain[i], shifted[i], 1e-6) << i;
    }
}

TEST(Dimension, KindBeyondOrdinateBuildsNothing)
{
    auto d = makeLinear(0, 0, 10, 0, 10, 5);
    const std::vector<double> built = builtState(*d);
    // Changed after a good build, so the old parts are there to be compared; the refused build has
    // to leave them alone.
    d->kind = 7;
    EXPECT_FALSE(d->build(&table(), 0.0f, 0.0, 0.0));
    EXPECT_EQ(builtState(*d), built);

    // The other half of the rule: a dimension that was never built shows no part and has no text.
    mmDimension fresh;
    fresh.kind = 7;
    fresh.initDefinitionPoints();
    EXPECT_FALSE(fresh.build(&table(), 0.0f, 0.0, 0.0));
    EXPECT_EQ(shownParts(fresh), "000000000000");
    EXPECT_TRUE(fresh.dimText.text.empty());
}

// Transforms -------------------------------------------------------------------

TEST(DimensionTransform, MoveRotateScaleMirror)
{
    const ViewContext view = dimensionView();
    auto d = makeLinear(0, 0, 10, 0, 10, 5);
    // Barb length and text height are taken before the transforms. Scaling must change the
    // measurement but not these two.
    const double barb = std::hypot(d->arrow1.vertices[0].x - d->arrow1.vertices[1].x,
                                   d->arrow1.vertices[0].y - d->arrow1.vertices[1].y);
    const double textHeight = d->dimText.glyphBox.maxY - d->dimText.glyphBox.minY;

    d->move(3, -2, view);
    EXPECT_EQ(d->dimText.text, L"10");
    expectXY(d->P5, 3, 3);
    expectXY(d->vertices[0], 3, -2);
    expectSegment(d->dimLine, 13, 3, 3, 3);
    // The baseline start moves with the line: 5 + 3 = 8 and 5.625 - 2 = 3.625.
    expectXY(d->dimText.vertices[0], 8 - d->dimText.textLength / 2, 3.625);

    d = makeLinear(0, 0, 10, 0, 10, 5);
    d->rotate(mmPoint(0, 0, 0), 30, view);
    const double c = std::cos(3.141592653589793 / 6);
    const double s = std::sin(3.141592653589793 / 6);
    EXPECT_EQ(d->dimText.text, L"10");
    EXPECT_NEAR(d->dimText.rotation, 30.0, 1e-9);
    // P5 was (0, 5); a turn by 30 degrees about the origin takes it to (-5 sin 30, 5 cos 30).
    expectXY(d->P5, -5 * s, 5 * c, 1e-9);
    expectXY(d->vertices[2], 10 * c - 5 * s, 10 * s + 5 * c, 1e-9);

    d = makeLinear(0, 0, 10, 0, 10, 5);
    d->scale(mmPoint(3, 1, 0), 2, 2, view);
    EXPECT_EQ(d->dimText.text, L"20");
    // Scaling by 2 about (3, 1) takes (0, 5) to 3 + 2 * (0 - 3) = -3 and 1 + 2 * (5 - 1) = 9.
    expectXY(d->P5, -3, 9);
    EXPECT_NEAR(std::hypot(d->arrow1.vertices[0].x - d->arrow1.vertices[1].x,
                           d->arrow1.vertices[0].y - d->arrow1.vertices[1].y),
                barb, 1e-9);
    EXPECT_NEAR(d->dimText.glyphBox.maxY - d->dimText.glyphBox.minY, textHeight, 1e-9);

    // Mirrored across the y axis: the definition points follow, the text
    // stays readable.
    d = makeLinear(0, 0, 10, 0, 10, 5);
    d->mirror(mmPoint(0, -1, 0), mmPoint(0, 1, 0), view);
    expectXY(d->P1, -10, 0, 1e-6);
    expectXY(d->P5, 0, 5, 1e-6);
    // Mirroring the finished text would turn it back to front. It is laid out anew from the
    // mirrored points instead, so it keeps rotation 0 and sits above the line.
    EXPECT_EQ(d->dimText.rotation, 0.0);
    expectXY(d->dimText.vertices[0], -5 - d->dimText.textLength / 2, 5.625, 1e-6);
    expectXY(d->vertices[2], -10, 5, 1e-6);
}

TEST(DimensionTransform, TransformsWithAViewOffset)
{
    ViewContext view = dimensionView();
    view.offX = 100.0;
    view.offY = 50.0;
    auto d = makeLinear(0, 0, 10, 0, 10, 5);
    // The base point is in view coordinates: (0, 0) on screen is (100, 50).
    d->rotate(mmPoint(0, 0, 0), 180, view);
    // Half a turn about (100, 50) takes (0, 0) to (200, 100).
    expectXY(d->P0, 200, 100, 1e-9);
    d = makeLinear(0, 0, 10, 0, 10, 5);
    // Adding the offset to (-100, -50) gives the drawing's origin, so the second origin simply
    // goes from 10 to 30.
    d->scale(mmPoint(-100, -50, 0), 3, 3, view);
    expectXY(d->P1, 30, 0, 1e-9);
    // The mirror line is taken like a line entity's mirror takes it.
    d = makeLinear(0, 0, 10, 0, 10, 5);
    // A line through P1 and P4 serves as the reference, so the test needs no expected numbers of
    // its own and holds the two classes to the same reading of the mirror line.
    mmLine line;
    line.addPoint(d->P1);
    line.addPoint(d->P4);
    const mmPoint a(-3, -1, 0);
    const mmPoint b(4, 6, 0);
    d->mirror(a, b, view);
    line.mirror(a, b, view);
    expectXY(d->P1, line.vertices[0].x, line.vertices[0].y, 1e-9);
    expectXY(d->P4, line.vertices[1].x, line.vertices[1].y, 1e-9);
}

// Copies -----------------------------------------------------------------------

TEST(DimensionCopy, CloneCarriesTheBuiltStateAndTheFactoryBuildsAgain)
{
    auto d = makeLinear(0, 0, 10, 0, 10, 5);
    // These fields are set after the build and are not part of builtState, so the copy is checked
    // for them one by one.
    d->selected = true;
    d->styleId = 4;
    d->blockName = L"*D11";
    d->fileAngle = 30.0;
    d->ordinateType = 1;
    const std::vector<double> built = builtState(*d);

    const auto copy = d->clone(&table(), 0.0f);
    auto* c = dynamic_cast<mmDimension*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->selected);
    EXPECT_EQ(c->id, 11);
    EXPECT_EQ(c->styleId, 4);
    EXPECT_EQ(c->blockName, L"*D11");
    EXPECT_EQ(c->fileAngle, 30.0);
    EXPECT_EQ(c->ordinateType, 1);
    EXPECT_EQ(c->kind, DimensionLinear);
    EXPECT_EQ(c->arrowSize, 2.5);
    EXPECT_EQ(c->textHeight, 2.5);
    // Exact equality, as the clone takes over the finished parts without computing them again.
    EXPECT_EQ(builtState(*c), built);
    EXPECT_EQ(c->grips.count, 5);

    // The class's clone is not built, the factory's copy is.
    d->arrow1.vertices[1] = mmPoint(99, 99, 0);
    // The displaced arrow tip marks the built state: it survives in a plain clone, while
    // cloneEntity builds again and puts the tip back. cloneEntity also clears the selection, which
    // clone keeps.
    const auto stale = d->clone(&table(), 0.0f);
    EXPECT_EQ(static_cast<mmDimension&>(*stale).arrow1.vertices[1].x, 99.0);
    EntityPtr rebuilt;
    cloneEntity(*d, rebuilt, &table(), 0.0f);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FALSE(rebuilt->selected);
    EXPECT_EQ(builtState(static_cast<mmDimension&>(*rebuilt)), built);

    // copyEntity overwrites another dimension with the state.
    EntityPtr target = makeLinear(0, 0, 1, 0, 1, 1);
    ASSERT_TRUE(copyEntity(target, *rebuilt, &table(), 0.0f));
    EXPECT_EQ(builtState(static_cast<mmDimension&>(*target)), built);
}

// Picking, crossing, snapping --------------------------------------------------

TEST(DimensionPick, HitCrossAndSnapGoThroughTheParts)
{
    const ViewContext view = dimensionView(8.0f);
    const auto d = makeLinear(-5, 0, 5, 0, 5, 5);
    // On the dimension line left of the text, on an extension line, far away.
    EXPECT_TRUE(d->hitTest(screenX(view, -3.5), screenY(view, 5), view, true));
    EXPECT_TRUE(d->hitTest(screenX(view, 5), screenY(view, 3), view, true));
    EXPECT_FALSE(d->hitTest(screenX(view, 0), screenY(view, -8), view, true));
    // The point marks are not picked: P0 lies below the extension line's gap.
    EXPECT_FALSE(d->hitTest(screenX(view, -5), screenY(view, -0.3), view, false));

    EXPECT_TRUE(d->crossesRect({-4, 4, -3, 6}, view, true));       // the dimension line
    EXPECT_FALSE(d->crossesRect({-4, 1, -3, 3}, view, true));      // between the lines
    EXPECT_TRUE(d->crossesRect({-3, 6.5, 3, 7}, view, false));     // through the digits

    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint, 0.0, 0.0);
    // The cursor is a few pixels off the point, yet the snap has to return the exact coordinates
    // of P4.
    EXPECT_TRUE(d->snapPoint(0, false, screenX(view, 5) + 2, screenY(view, 5) + 1, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindEndPoint);
    EXPECT_EQ(snap.vertexIndex, 2); // P4
    EXPECT_EQ(snap.entityId, 11);
    expectXY(mmPoint(snap.x, snap.y, 0), 5, 5);

    SnapInfo onLine;
    onLine.beginPass(SnapModeNearest | SnapModeEndPoint, 0.0, 0.0);
    // Even with the nearest mode on, a place on the dimension line gives no snap, as no definition
    // point is near it.
    EXPECT_FALSE(d->snapPoint(0, false, screenX(view, -2), screenY(view, 5), onLine, view, true));
}

// Drawing ----------------------------------------------------------------------

TEST(DimensionDraw, BuiltWithoutAContextMatchesOneBuiltWithIt)
{
    // Built before a GL context exists. The layout must come from the glyph table alone, or these
    // parts would differ from those built with a context.
    auto early = makeLinear(-6, -3, 7, -3, 7, 4);
    {
        REQUIRE_GL(gl);
        auto late = makeLinear(-6, -3, 7, -3, 7, 4);
        EXPECT_EQ(builtState(*early), builtState(*late));
        EXPECT_EQ(early->extent.minX, late->extent.minX);
        EXPECT_EQ(early->extent.maxX, late->extent.maxX);
        EXPECT_EQ(early->extent.maxY, late->extent.maxY);
        EXPECT_EQ(early->dimText.glyphBox.maxX, late->dimText.glyphBox.maxX);

        const ViewContext view = dimensionView(8.0f);
        // Both are drawn into a fresh frame with the same view, so the pixels can be compared for
        // equality.
        beginStencilFrame(gl, view);
        early->draw(view, DrawModeNormal, 3, true);
        const std::vector<std::uint8_t> first = gl.readPixels();
        beginStencilFrame(gl, view);
        late->draw(view, DrawModeNormal, 3, true);
        EXPECT_EQ(gl.readPixels(), first);
        late.reset();
        early.reset(); // its lists belong to this context
    }
}

TEST(DimensionDraw, LinearDrawsLinesFilledArrowsAndText)
{
    REQUIRE_GL(gl);
    const ViewContext view = dimensionView(8.0f);
    auto d = makeLinear(-5, 0, 5, 0, 5, 5);
    beginStencilFrame(gl, view);
    d->draw(view, DrawModeNormal, 3, true);
    {
        Frame frame(gl);
        EXPECT_TRUE(litNear(frame, screenX(view, -3.5), screenY(view, 5)));  // dimension line
        EXPECT_TRUE(litNear(frame, screenX(view, -5), screenY(view, 3)));    // extension lines
        EXPECT_TRUE(litNear(frame, screenX(view, 5), screenY(view, 6)));
        // At x -3 the head is 2 from its tip at -5, and its half width there is 2 * tan(10
        // degrees) = 0.35. So 0.25 above the line is inside the fill and 0.6 above it is outside.
        EXPECT_TRUE(frame.lit(screenX(view, -3), screenY(view, 5.25)));        // inside the filled head
        EXPECT_FALSE(frame.lit(screenX(view, -3), screenY(view, 5.6)));
        EXPECT_GT(litInBox(frame, view, d->dimText.extent), 40);              // the digits
        EXPECT_FALSE(frame.lit(screenX(view, 0), screenY(view, -5)));
    }

    // Ticks are strokes: nothing off the line inside where a head would be.
    d = makeDimension(DimensionLinear, {mmPoint(-5, 0, 0), mmPoint(5, 0, 0), {}, {}, mmPoint(5, 5, 0), {}}, 1);
    beginStencilFrame(gl, view);
    d->draw(view, DrawModeNormal, 3, true);
    {
        Frame frame(gl);
        EXPECT_FALSE(frame.lit(screenX(view, -3), screenY(view, 5.25)));
        // The stroke climbs at 45 degrees from the end (-5, 5), so 0.6 to the right it is also 0.6
        // up.
        EXPECT_TRUE(litNear(frame, screenX(view, -4.4), screenY(view, 5.6))); // the stroke
    }
}

TEST(DimensionDraw, SelectedLookAndGrips)
{
    REQUIRE_GL(gl);
    const ViewContext view = dimensionView(8.0f);
    const auto d = makeLinear(-5, 0, 5, 0, 5, 5);
    beginStencilFrame(gl, view);
    // Without the marks' rings, whose weight-0 circle is not this class's.
    const bool markers = renderFlags().drawPointMarkers;
    renderFlags().drawPointMarkers = false;
    // Clears an error left over from earlier calls, so the check further down sees only what these
    // draws cause.
    glGetError();
    d->draw(view, DrawModeNormal, 3, true);
    const int normal = Frame(gl).litCount(200);
    d->draw(view, DrawModeSelected, 3, true);
    const int selected = Frame(gl).litCount(200);
    EXPECT_LT(selected, normal * 3 / 4);
    EXPECT_GT(selected, normal / 10);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); // the heads' look is set outside the fans
    renderFlags().drawPointMarkers = markers;

    beginStencilFrame(gl, view);
    // Grip 1 is the second origin P1, on the right at (5, 0).
    d->grips[1].hover = true;
    // A width other than the usual 1, so that a draw which changes it without restoring it is
    // noticed.
    glLineWidth(3.0f);
    d->draw(view, DrawModeGrips, 3, true);
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 3.0f); // left as the view set it
    Frame frame(gl);
    const int gx = screenX(view, -5);
    const int gy = screenY(view, 0);
    // Sampled one pixel off the centre, inside the grip's square.
    EXPECT_GT(frame.b(gx + 1, gy - 1), 200); // a blue grip at P0
    EXPECT_LT(frame.r(gx + 1, gy - 1), 60);
    const int hx = screenX(view, 5);
    EXPECT_GT(frame.g(hx + 1, gy - 1), 150); // the hovered grip at P1 is green
    EXPECT_LT(frame.r(hx + 1, gy - 1), 60);
    EXPECT_FALSE(frame.lit(screenX(view, -3.5), screenY(view, 5))); // no lines in grip mode
}

TEST(DimensionDraw, AngularArcAndRadialLeader)
{
    REQUIRE_GL(gl);
    const ViewContext view = dimensionView(8.0f);
    auto d = makeAngular3(mmPoint(-6, -6, 0), mmPoint(6, -6, 0), mmPoint(-6, 6, 0), mmPoint(0, 0, 0));
    beginStencilFrame(gl, view);
    d->draw(view, DrawModeNormal, 3, true);
    {
        Frame frame(gl);
        const double r = std::sqrt(72.0);
        const double a = 20.0 * 3.141592653589793 / 180.0;
        // Sampled at 20 degrees on the arc, well away from the text, which sits at its middle at
        // 45 degrees. The point at half the radius stays dark, because the arc is a stroke and not
        // a filled sector.
        EXPECT_TRUE(litNear(frame, screenX(view, -6 + r * std::cos(a)), screenY(view, -6 + r * std::sin(a))));
        EXPECT_FALSE(frame.lit(screenX(view, -6 + 0.5 * r * std::cos(a)), screenY(view, -6 + 0.5 * r * std::sin(a))));
        EXPECT_GT(litInBox(frame, view, d->dimText.extent), 40);
    }

    // The text point is out of reach above the centre, so the text goes outside and a leader runs
    // on from the curve point at (0, 0).
    d = makeRadial(DimensionRadius, mmPoint(-8, 0, 0), mmPoint(0, 0, 0), mmPoint(-8, 8, 0));
    beginStencilFrame(gl, view);
    d->draw(view, DrawModeNormal, 3, true);
    Frame frame(gl);
    EXPECT_TRUE(litNear(frame, screenX(view, -4), screenY(view, 0)));                // centre to curve
    EXPECT_TRUE(litNear(frame, screenX(view, d->extLine1.vertices[1].x - 0.3), screenY(view, 0))); // leader
}

TEST(DimensionDraw, SetColorRegenRecolorsTheText)
{
    REQUIRE_GL(gl);
    const ViewContext view = dimensionView(8.0f);
    const auto d = makeLinear(-8, 0, 8, 0, 8, -4);
    // The lowest byte of the colour is red, as the channel checks below show: 0x0000FF lights red
    // and 0x00FF00 green.
    d->setColorRegen(0x0000FF, 1, &table(), 0.0f);
    EXPECT_EQ(d->dimText.color, 0x0000FF);
    // The brightest red and green of the text's box.
    const auto channels = [&](int& red, int& green) {
        Frame frame(gl);
        red = 0;
        green = 0;
        const DrawingRect& box = d->dimText.extent;
        // Rows are walked from maxY to minY because screen y grows downwards; the other way round
        // the loop would not run at all.
        for (int y = screenY(view, box.maxY); y <= screenY(view, box.minY); ++y)
            for (int x = screenX(view, box.minX); x <= screenX(view, box.maxX); ++x) {
                red = std::max(red, static_cast<int>(frame.r(x, y)));
                green = std::max(green, static_cast<int>(frame.g(x, y)));
            }
    };
    int red = 0;
    int green = 0;
    beginStencilFrame(gl, view);
    glColor3f(0.0f, 0.0f, 0.0f); // the lines in black: only the text shows
    d->draw(view, DrawModeNormal, 3, true);
    channels(red, green);
    EXPECT_GT(red, 200);
    EXPECT_LT(green, 40);

    // Changes the stored colour but does not compile the text again, so the draw still uses the
    // red from the earlier setColorRegen.
    d->setColor(0x00FF00, 3);
    beginStencilFrame(gl, view);
    glColor3f(0.0f, 0.0f, 0.0f);
    d->draw(view, DrawModeNormal, 3, true);
    channels(red, green);
    EXPECT_GT(red, 200); // the compiled colour stays

    // The same colour as before, now with the glyph table, so the text is compiled anew and
    // finally turns green.
    d->setColorRegen(0x00FF00, 3, &table(), 0.0f);
    EXPECT_EQ(d->colorSetting, 3);
    beginStencilFrame(gl, view);
    glColor3f(0.0f, 0.0f, 0.0f);
    d->draw(view, DrawModeNormal, 3, true);
    channels(red, green);
    EXPECT_LT(red, 40);
    EXPECT_GT(green, 200);
}
