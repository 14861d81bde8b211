/*
 * Exercises the single-line text entity from its layout through transforms, copies, picking and
 * snapping to the pixels it draws. Expected measures are worked out from the glyph table, and the
 * helpers build a text whose layout, grips and extent are up to date before a test reads them. The
 * drawing tests begin a fresh frame, draw the text and read the pixels back, with the origin of
 * the drawing at pixel 128 of a 256 pixel frame. Tests that write fields directly have to cause a
 * new layout before measuring.
 */
#include "text.h"

#include "entity_factory.h"
#include "gl_view.h"
#include "glyph_fill.h"
#include "glyph_advance.h"
#include "plan_view.h"
#include "text_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The limit an empty layout's box is left at: minimum at plus this value and maximum at minus it,
// so the box is inverted and contains nothing.
constexpr double BoxSentinel = 99999999999.0;

const GlyphTable& table()
{
    return glyphTable();
}

// Text height is the height of the capital "A", so dividing a glyph measure by this value gives
// its size in a text of height 1.
double unitHeight()
{
    return table().glyphs['A'].blackBoxHeight;
}

// Height and rotation are set before the last regenerate so that the layout includes them. The
// extent comes at the end because it adds the position to the glyph box, which is itself relative
// to the insertion point.
std::unique_ptr<mmText> makeText(const std::wstring& s, double height = 1.0, double x = 0.0, double y = 0.0,
                                 double rotation = 0.0)
{
    auto t = std::make_unique<mmText>(s, &table(), 0.0f);
    t->color = 0xFFFFFF;
    t->shown = true;
    t->setHeight(height, &table(), 0.0f);
    t->setRotation(rotation, &table(), 0.0f);
    t->setPosition(x, y);
    t->regenerate(&table(), 0.0f);
    t->updateGrips();
    t->updateExtent();
    return t;
}

ViewContext textView(float zoom = 1.0f, float greyLevel = 0.0f)
{
    ViewContext view = planView(zoom);
    view.glyphs = &table();
    view.greyLevel = greyLevel;
    return view;
}

void expectRect(const DrawingRect& r, double minX, double minY, double maxX, double maxY, double tolerance)
{
    EXPECT_NEAR(r.minX, minX, tolerance);
    EXPECT_NEAR(r.minY, minY, tolerance);
    EXPECT_NEAR(r.maxX, maxX, tolerance);
    EXPECT_NEAR(r.maxY, maxY, tolerance);
}

// Box of the lit pixels of a frame, screen pixels (y down).
struct PixelBox {
    // The box starts inverted, with minima beyond the frame and maxima below zero, so the first
    // lit pixel sets all four sides. A count of zero means that the sides hold no pixels.
    int minX = 1 << 20;
    int minY = 1 << 20;
    int maxX = -1;
    int maxY = -1;
    int count = 0;
};

// Both maxima are inclusive, so a box ending at column 127 has lit pixels in that column. Tests
// raise the threshold to 200 to count only bright fill.
PixelBox litBox(const Frame& frame, int size = 256, int threshold = 32)
{
    PixelBox b;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (frame.lit(x, y, threshold)) {
                b.minX = std::min(b.minX, x);
                b.minY = std::min(b.minY, y);
                b.maxX = std::max(b.maxX, x);
                b.maxY = std::max(b.maxY, y);
                ++b.count;
            }
    return b;
}

} // namespace

// Layout and measures ------------------------------------------------------

TEST(Text, ConstructorStates)
{
    // A default-built text has neither insertion point nor layout. The constructor with a string
    // adds one at the origin and lays out at height 1, so the offset below is the table's value
    // divided by the capital's height alone.
    mmText empty;
    EXPECT_EQ(empty.typeCode, EntityTypeText);
    EXPECT_EQ(empty.height, 1.0);
    EXPECT_EQ(empty.rotation, 0.0);
    EXPECT_EQ(empty.vertices.count, 0);
    expectRect(empty.glyphBox, 0, 0, 0, 0, 0.0);

    mmText text(L"AB", &table(), 0.0f);
    ASSERT_EQ(text.vertices.count, 1);
    ASSERT_EQ(text.grips.count, 1);
    EXPECT_EQ(text.vertices[0].x, 0.0);
    EXPECT_EQ(text.text, L"AB");
    EXPECT_NEAR(text.firstGlyphOffsetX, table().glyphs['A'].originX / unitHeight(), 1e-12);
    EXPECT_EQ(text.firstGlyphOffsetY, 0.0);
}

TEST(Text, CapitalAIsTheHeightTallFromTheInsertionPoint)
{
    auto text = makeText(L"A", 2.5, 10.0, 20.0);
    // The "A" of the font is a quarter unit short of its black box.
    EXPECT_NEAR(text->glyphBox.minY, 0.0, 1e-9);
    EXPECT_NEAR(text->glyphBox.maxY, 2.5, 0.002);
    EXPECT_NEAR(text->glyphBox.minX, 0.0, 0.005);
    expectRect(text->extent, 10.0, 20.0, 10.0 + text->glyphBox.maxX, 22.5, 0.005);
}

TEST(Text, TextLengthIsTheSumOfScaledAdvancesWhateverTheRotation)
{
    // Blanks and the tab must advance although they show nothing, and a backslash followed by "P"
    // is two ordinary characters in single-line text. The empty string must give a length of zero.
    const std::wstring strings[] = {L"A", L"Hello, world", L"  \t\\P", L""};
    for (const std::wstring& s : strings)
        for (double rotation : {0.0, 33.0, 90.0, -170.0}) {
            auto text = makeText(s, 2.0, 0, 0, rotation);
            EXPECT_NEAR(text->textLength, advanceOf(s, 2.0), 1e-9) << rotation;
        }
}

TEST(Text, RotationTurnsAboutTheInsertionPoint)
{
    auto flat = makeText(L"HHH", 1.0, 5.0, 5.0, 0.0);
    auto up = makeText(L"HHH", 1.0, 5.0, 5.0, 90.0);
    // Under the quarter turn the old y range, negated and swapped, becomes the new x range, and
    // the old x range becomes the new y range. A box from (0, 0) to (3, 1) would turn into (-1, 0)
    // to (0, 3).
    const DrawingRect& f = flat->glyphBox;
    // (x, y) turns into (-y, x).
    expectRect(up->glyphBox, -f.maxY, f.minX, -f.minY, f.maxX, 1e-9);
    EXPECT_GT(up->glyphBox.maxY - up->glyphBox.minY, 2.0 * (up->glyphBox.maxX - up->glyphBox.minX));
    EXPECT_EQ(up->vertices[0].x, 5.0);
    EXPECT_EQ(up->vertices[0].y, 5.0);
}

// A file's mirror flags: backward lays the glyphs out to the other side of
// the insertion point along the baseline, upside down to the other side of
// the baseline; both at once is the plain text turned half round. A copy
// keeps them.
TEST(Text, MirrorFlagsPutTheGlyphsOnTheSidesTheyName)
{
    auto plain = makeText(L"HHH", 1.0, 5.0, 5.0, 0.0);
    const DrawingRect& f = plain->glyphBox;
    // The boxes follow from the flags acting before the rotation. Backward at 90 degrees takes (x,
    // y) to (-x, y) and then to (-y, -x), so x runs from -maxY to -minY and y from -maxX to -minX.
    const struct {
        bool backward, upsideDown;
        double rotation;
        DrawingRect box;
    } rows[] = {
        {true, false, 0.0, {-f.maxX, f.minY, -f.minX, f.maxY}},
        {false, true, 0.0, {f.minX, -f.maxY, f.maxX, -f.minY}},
        {true, true, 0.0, {-f.maxX, -f.maxY, -f.minX, -f.minY}},
        // Turned a quarter, (x, y) goes to (-y, x).
        {true, false, 90.0, {-f.maxY, -f.maxX, -f.minY, -f.minX}},
        {false, true, 90.0, {f.minY, f.minX, f.maxY, f.maxX}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.backward) + std::to_string(row.upsideDown) + " at " +
                     std::to_string(row.rotation));
        mmText text;
        // The fields are written directly and lay nothing out, so setText has to come after them;
        // the box read next would otherwise ignore the flags.
        text.height = 1.0;
        text.rotation = row.rotation;
        text.backward = row.backward;
        text.upsideDown = row.upsideDown;
        text.setPosition(5.0, 5.0);
        text.setText(L"HHH", &table(), 0.0f);
        expectRect(text.glyphBox, row.box.minX, row.box.minY, row.box.maxX, row.box.maxY, 1e-9);
        const std::unique_ptr<mmObject> copy = text.clone(&table(), 0.0f);
        expectRect(static_cast<mmText&>(*copy).glyphBox, row.box.minX, row.box.minY, row.box.maxX, row.box.maxY,
                   1e-9);
    }
}

TEST(Text, ScaleStretchesAlongAndAcrossTheBaseline)
{
    auto text = makeText(L"AB", 1.0, 2.0, 3.0);
    const double length = text->textLength;
    // Scaling about (1, 1) takes the insertion point (2, 3) to (1 + 1 * 2, 1 + 2 * 3) = (3, 7).
    // The height takes the factor 3 across the baseline, so the width factor becomes 2/3 and the
    // text ends up 3 * 2/3 = 2 times as long.
    text->scale(mmPoint(1.0, 1.0, 0.0), 2.0, 3.0, textView());
    EXPECT_NEAR(text->vertices[0].x, 3.0, 1e-12);
    EXPECT_NEAR(text->vertices[0].y, 7.0, 1e-12);
    EXPECT_EQ(text->height, 3.0);
    EXPECT_NEAR(text->widthFactor, 2.0 / 3.0, 1e-12);
    EXPECT_FALSE(text->backward);
    EXPECT_NEAR(text->textLength, 2.0 * length, 1e-9);
    EXPECT_NEAR(text->extent.minY, 7.0, 1e-9);
    EXPECT_NEAR(text->grips[0].x, 3.0, 1e-12);
}

// The glyphs' baseline step and slanted up stroke in the drawing axes.
struct GlyphFrame {
    double alongX, alongY, upX, upY;
};

GlyphFrame glyphFrame(const mmText& text)
{
    // Rebuilds the glyphs' axes from the stored fields: the step along the baseline, reversed when
    // backward, and the up stroke, which is the perpendicular plus the slant's share of the
    // baseline. Two field sets that give equal axes draw the same glyphs, which is why the test
    // compares these and not the fields.
    const double a = text.rotation * M_PI / 180.0;
    const double b = text.backward ? -1.0 : 1.0;
    const double slant = std::tan(text.obliqueAngle * M_PI / 180.0);
    const double w = text.widthFactor * text.height;
    return {b * w * std::cos(a), b * w * std::sin(a), text.height * (-std::sin(a) + slant * b * std::cos(a)),
            text.height * (std::cos(a) + slant * b * std::sin(a))};
}

// Unequal factors shear the glyphs: the new rotation, height, width factor
// and oblique angle draw the scaled glyphs exactly.
TEST(Text, ScaleCarriesTheGlyphsSlantAndShear)
{
    // Unequal factors break the right angle between the axes. At 30 degrees with a factor of 2 in
    // x, the baseline (0.866, 0.5) becomes (1.732, 0.5), about 16.1 degrees, and the up direction
    // (-0.5, 0.866) becomes (-1, 0.866), no longer perpendicular to it; the oblique angle has to
    // take up the difference.
    const struct {
        const char* name;
        double rotation, oblique;
        bool backward;
        double sx, sy;
    } rows[] = {
        {"slanted, stretched along", 0, -15, false, 2, 1},
        {"slanted and turned, stretched across", 30, -15, false, 1, 3},
        {"upright and turned: the stretch slants it", 30, 0, false, 2, 1},
        {"slanted, reflected and stretched", 30, 20, false, -2, 1},
        {"backward and slanted", 0, 10, true, 2, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto text = makeText(L"AB", 1.5, 2.0, 3.0, row.rotation);
        // No layout is needed before scaling, because glyphFrame reads the fields alone.
        text->widthFactor = 0.8;
        text->obliqueAngle = row.oblique;
        text->backward = row.backward;
        const GlyphFrame before = glyphFrame(*text);
        text->scale(mmPoint(1.0, 1.0, 0.0), row.sx, row.sy, textView());
        const GlyphFrame after = glyphFrame(*text);
        EXPECT_NEAR(after.alongX, row.sx * before.alongX, 1e-12);
        EXPECT_NEAR(after.alongY, row.sy * before.alongY, 1e-12);
        EXPECT_NEAR(after.upX, row.sx * before.upX, 1e-12);
        EXPECT_NEAR(after.upY, row.sy * before.upY, 1e-12);
    }
    // Equal factors leave the angle as it was, digit for digit.
    auto text = makeText(L"AB", 1.0, 0.0, 0.0, 30.0);
    text->obliqueAngle = -15.0;
    text->scale(mmPoint(0.0, 0.0, 0.0), 2.0, 2.0, textView());
    EXPECT_EQ(text->obliqueAngle, -15.0);
}

// A mirrored text fills the mirror image of its box and reads the way
// closest to how it read before: never upside down by the mirror alone.
TEST(Text, MirrorFillsTheMirroredBoxReadably)
{
    struct Case {
        const char* name;
        mmPoint a;
        mmPoint b;
        double rotation;
        double expectedRotation;
    };
    const Case cases[] = {
        {"upright axis", {1, 0, 0}, {1, 5, 0}, 0.0, 0.0},
        {"level axis", {0, 1, 0}, {5, 1, 0}, 0.0, 0.0},
        {"diagonal axis", {0, 0, 0}, {1, 1, 0}, 0.0, 90.0},
        {"upright axis, text turned up", {1, 0, 0}, {1, 5, 0}, 90.0, 90.0},
        {"upright axis, text upside down", {1, 0, 0}, {1, 5, 0}, 180.0, 180.0},
    };
    // Drops the point onto the axis and goes as far again beyond it. For the axis from (1, 0) to
    // (1, 5) and the point (3, 2), t is 10 / 25 = 0.4, the foot is (1, 2) and the image is (-1,
    // 2).
    const auto image = [](const Case& c, double x, double y) {
        const double dx = c.b.x - c.a.x;
        const double dy = c.b.y - c.a.y;
        const double t = ((x - c.a.x) * dx + (y - c.a.y) * dy) / (dx * dx + dy * dy);
        return std::pair<double, double>{2.0 * (c.a.x + t * dx) - x, 2.0 * (c.a.y + t * dy) - y};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The offsets cancel out: the image is the same whatever they are
        // (the kernel's projection rounds to single precision).
        for (double off : {0.0, 1000.0}) {
            auto text = makeText(L"Abg", 6.0, 1.0, 4.0, c.rotation);
            const DrawingRect before = text->extent;
            ViewContext view = textView();
            view.offX = off;
            view.offY = -off;
            text->mirror(c.a, c.b, view);
            // The remainder makes angles that differ by whole turns equal, so 360 passes for 0.
            // The flag below it must stay clear: the text takes the mirrored place without having
            // its letters reversed.
            EXPECT_NEAR(std::remainder(text->rotation - c.expectedRotation, 360.0), 0.0, 1e-9);
            EXPECT_FALSE(text->backward);
            // Opposite corners are enough to find the mirrored box for these axes, but a
            // reflection can swap which one is lower or further left, hence the minima and maxima.
            const auto [x0, y0] = image(c, before.minX, before.minY);
            const auto [x1, y1] = image(c, before.maxX, before.maxY);
            expectRect(text->extent, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), 2e-3);
        }
    }
}

TEST(Text, EmptyStringKeepsAnInvertedBox)
{
    auto text = makeText(L"", 1.0, 3.0, 3.0);
    // With no character to draw, the offset still comes from the table's entry 0 and is taken off
    // the horizontal sides, while the vertical sides keep the limit itself. The extent stays
    // inverted too, and picking must treat such a box as missed, not as one covering the whole
    // drawing.
    const double fx = text->firstGlyphOffsetX;
    EXPECT_NEAR(fx, table().glyphs[0].originX / unitHeight(), 1e-12);
    expectRect(text->glyphBox, BoxSentinel - fx, BoxSentinel, -BoxSentinel - fx, -BoxSentinel, 0.0);
    EXPECT_GT(text->extent.minX, text->extent.maxX);
    EXPECT_EQ(text->textLength, 0.0);
    ViewContext view = textView();
    EXPECT_FALSE(text->hitTest(128, 128, view, false));
    EXPECT_FALSE(text->crossesRect({-100, -100, 100, 100}, view, false));
}

TEST(Text, CharactersAboveTheTableAreDrawnNotQuestionMarks)
{
    auto question = makeText(L"x?", 1.0);
    // Two characters beyond Latin-1 are joined by an unassigned code point and by a negative value
    // cast to a character. None of them may borrow the glyph of the question mark, which a box
    // equal to that of "x?" would reveal.
    for (wchar_t c : {L'\u0414', L'\u20AC', static_cast<wchar_t>(0x378), static_cast<wchar_t>(-5)}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        auto text = makeText(std::wstring(L"x") + c, 1.0);
        const DrawingRect& b = text->glyphBox;
        const DrawingRect& q = question->glyphBox;
        EXPECT_GT(b.maxX, 0.3);
        EXPECT_TRUE(b.minY != q.minY || b.maxY != q.maxY || b.maxX != q.maxX) << "laid out as \"?\"";
    }
    // First character: its own offsets.
    const wchar_t de = L'\u0414';
    auto first = makeText(std::wstring(1, de), 2.0);
    EXPECT_NEAR(first->firstGlyphOffsetX, 2.0 * glyphFor(table(), de).originX / unitHeight(), 1e-12);
}

TEST(Text, LongStringsAreKeptWhole)
{
    const std::wstring s(1000, L'A');
    auto text = makeText(s, 1.0);
    EXPECT_EQ(text->text.size(), 1000u);
    EXPECT_NEAR(text->textLength, advanceOf(s, 1.0), 1e-6);
}

TEST(Text, MissingGlyphTableFallsBackToTheProcessTable)
{
    mmText withTable(L"Ab", &table(), 0.0f);
    mmText withoutTable(L"Ab", nullptr, 0.0f);
    // Equality is exact because both constructors should end up with the same glyph records.
    EXPECT_EQ(withTable.textLength, withoutTable.textLength);
    expectRect(withoutTable.glyphBox, withTable.glyphBox.minX, withTable.glyphBox.minY, withTable.glyphBox.maxX,
               withTable.glyphBox.maxY, 0.0);
}

TEST(Text, FontlessTableLaysOutNothing)
{
    GlyphTable blank; // no font: every record empty
    mmText text(L"AB", &blank, 0.0f);
    EXPECT_EQ(text.textLength, 0.0);
    // The capital's height is zero here, and the layout scales by it. The result must still be an
    // inverted box with finite offsets, not a division by zero carried into the positions.
    EXPECT_GT(text.glyphBox.minX, text.glyphBox.maxX);
    EXPECT_TRUE(std::isfinite(text.firstGlyphOffsetX));
}

// Transforms, copies ---------------------------------------------------------

TEST(Text, MoveAndRotateKeepTheLayout)
{
    auto text = makeText(L"AB", 1.0, 1.0, 1.0);
    text->move(2.0, 3.0, textView());
    EXPECT_NEAR(text->extent.minX, 3.0 + text->glyphBox.minX, 1e-12);
    EXPECT_NEAR(text->grips[0].y, 4.0, 1e-12);

    // Base point in view coordinates: with offsets it turns about base + off.
    ViewContext view = textView();
    view.offX = 10.0;
    view.offY = 20.0;
    // The turn is about (-10, -20) plus the offsets (10, 20), which is the origin. The insertion
    // point is at (3, 4) after the move, and a quarter turn takes it to (-4, 3).
    text->rotate(mmPoint(-10.0, -20.0, 0.0), 90.0, view);
    EXPECT_NEAR(text->vertices[0].x, -4.0, 1e-9);
    EXPECT_NEAR(text->vertices[0].y, 3.0, 1e-9);
    EXPECT_NEAR(text->rotation, 90.0, 1e-12);
    EXPECT_NEAR(text->extent.minY, 3.0 + text->glyphBox.minY, 1e-12);
}

TEST(Text, CloneIsCompleteAtOnce)
{
    auto source = makeText(L"Copy me", 2.0, 7.0, 8.0, 15.0);
    // These fields have no part in the layout, so their presence in the clone shows that the whole
    // entity is copied and not just the text.
    source->id = 42;
    source->selected = true;
    source->layerId = 3;
    source->extensionCreated = true;
    ObjectExtData item;
    item.kind = ObjectExtData::String;
    item.stringValue = L"kept";
    source->extData.push_back(item);

    std::unique_ptr<mmObject> copy = source->clone(&table(), 0.0f);
    auto* text = dynamic_cast<mmText*>(copy.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->id, 42);
    EXPECT_TRUE(text->selected);
    EXPECT_EQ(text->layerId, 3);
    EXPECT_EQ(text->text, L"Copy me");
    EXPECT_EQ(text->height, 2.0);
    EXPECT_EQ(text->rotation, 15.0);
    EXPECT_TRUE(text->extensionCreated);
    ASSERT_EQ(text->extData.size(), 1u);
    EXPECT_EQ(text->extData[0].stringValue, L"kept");
    expectRect(text->extent, source->extent.minX, source->extent.minY, source->extent.maxX, source->extent.maxY,
               0.0);

    // Through the factory: unselected, same id, valid extents.
    EntityPtr viaFactory;
    cloneEntity(*source, viaFactory, &table(), 0.0f);
    ASSERT_NE(viaFactory, nullptr);
    EXPECT_EQ(viaFactory->typeCode, EntityTypeText);
    // Selection is where the two ways of copying differ: clone keeps it, as checked above, and
    // cloneEntity drops it.
    EXPECT_FALSE(viaFactory->selected);
    EXPECT_EQ(viaFactory->extent.maxX, source->extent.maxX);

    // Writing a snapshot back into a live text.
    EntityPtr live = createEntity(EntityTypeText);
    ASSERT_TRUE(copyEntity(live, *source, &table(), 0.0f));
    // The copy must replace the insertion point and its grip; appending them to ones already there
    // would leave two.
    EXPECT_EQ(live->vertices.count, 1);
    EXPECT_EQ(live->grips.count, 1);
    EXPECT_EQ(live->extent.minY, source->extent.minY);
}

// Picking -------------------------------------------------------------------

TEST(Text, HitAndCrossingFollowTheGlyphs)
{
    // An "I" 10 units tall at zoom 10: the cursor just inside its left edge.
    ViewContext view = textView(10.0f);
    auto text = makeText(L"I", 10.0, 0.0, 0.0);
    // One pixel inside the left edge puts the cursor on the stroke. The misses lie 30 pixels, or 3
    // units, to its right and 1.5 units above the top of the letter, well away from the glyph at
    // this zoom.
    const int stemX = screenX(view, text->glyphBox.minX) + 1;
    EXPECT_TRUE(text->hitTest(stemX, screenY(view, 5.0), view, true));
    EXPECT_FALSE(text->hitTest(stemX + 30, screenY(view, 5.0), view, true));
    EXPECT_FALSE(text->hitTest(stemX, screenY(view, 11.5), view, true));

    EXPECT_TRUE(text->crossesRect({-1.0, 4.0, 5.0, 6.0}, view, true));
    EXPECT_FALSE(text->crossesRect({3.0, 4.0, 5.0, 6.0}, view, true));

    // Outside the visible rectangle: only the clip flag makes it miss.
    ViewContext narrow = view;
    // The rectangle from 50 to 60 does not meet the text, which reaches from 0 to 10 in height.
    // With the last argument true the text counts as unseen and is missed; with false the glyphs
    // alone decide.
    narrow.viewRect = {50.0, 50.0, 60.0, 60.0};
    EXPECT_FALSE(text->hitTest(stemX, screenY(view, 5.0), narrow, true));
    EXPECT_TRUE(text->hitTest(stemX, screenY(view, 5.0), narrow, false));
    EXPECT_TRUE(text->crossesRect({-1.0, 4.0, 5.0, 6.0}, narrow, false));
}

TEST(Text, HitTestPresentsTheInsertionPointWithOffsets)
{
    ViewContext view = textView(10.0f);
    view.offX = 1000.0;
    view.offY = 2000.0;
    // The text sits at the view's offsets and is therefore shown at the origin, which is why the
    // cursor is computed from glyph coordinates alone. Setting refX to 3 shifts what is shown by 3
    // units, 30 pixels here, so the old place misses and the shifted one hits.
    auto text = makeText(L"I", 10.0, 1000.0, 2000.0);
    const double edge = text->glyphBox.minX + 0.1;
    EXPECT_TRUE(text->hitTest(screenX(view, edge), screenY(view, 5.0), view, true));
    view.refX = 3.0; // a block reference's children sit at its own reference
    EXPECT_FALSE(text->hitTest(screenX(view, edge), screenY(view, 5.0), view, true));
    EXPECT_TRUE(text->hitTest(screenX(view, edge + 3.0), screenY(view, 5.0), view, true));
}

TEST(TextSnap, EndPointAtTheInsertionPointOnly)
{
    ViewContext view = textView(1.0f);
    auto text = makeText(L"AB", 20.0, 10.0, 10.0);
    text->id = 7;
    struct Case {
        const char* name;
        int cursorX;
        int cursorY;
        std::uint16_t mask;
        bool wantGrips;
        bool expected;
    };
    // At one pixel a unit the grip at (10, 10) is shown at pixel (138, 118). A cursor at 141 is 3
    // pixels away, one at 153 is exactly 15, which no longer counts. A selected text offers its
    // grip even with no snap mode set, and a glyph under the cursor gives no Nearest point.
    const Case cases[] = {
        {"near the grip", 141, 118, SnapModeEndPoint, false, true},
        {"selected, no mode", 141, 118, 0, true, true},
        {"no End-Point mode", 141, 118, SnapModeNearest | SnapModeIntersection, false, false},
        {"exactly 15 px away", 153, 118, SnapModeEndPoint, false, false},
        {"on a glyph, far from the grip", 170, 100, SnapModeEndPoint | SnapModeNearest, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnapInfo snap;
        snap.beginPass(c.mask, 0.0, 0.0);
        snap.prevVertexValid = true; // left alone: texts give no tracking points
        const bool result = text->snapPoint(0, c.wantGrips, c.cursorX, c.cursorY, snap, view, true);
        EXPECT_EQ(result, c.expected);
        if (!c.expected) {
            EXPECT_EQ(snap.kind, SnapKindNone);
            continue;
        }
        EXPECT_EQ(snap.kind, SnapKindEndPoint);
        EXPECT_EQ(snap.x, 10.0);
        EXPECT_EQ(snap.y, 10.0);
        EXPECT_EQ(snap.pixelX, 138);
        EXPECT_EQ(snap.pixelY, 118);
        EXPECT_EQ(snap.vertexIndex, 0);
        EXPECT_EQ(snap.segmentIndex, 0);
        EXPECT_TRUE(snap.pointValid);
        EXPECT_TRUE(snap.isVertex);
        EXPECT_EQ(snap.entityId, 7);
        EXPECT_NEAR(snap.distEndPoint, 3.0, 1e-6);
        EXPECT_TRUE(snap.prevVertexValid);
    }
}

TEST(TextSnap, AnEqualDistanceDoesNotReplaceTheBest)
{
    ViewContext view = textView(1.0f);
    auto text = makeText(L"A", 1.0, 10.0, 10.0);
    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint, 0.0, 0.0);
    // The cursor is 3 pixels from the grip, so a stored distance of 3.0 ties and is kept, while
    // 3.5 is beaten. Of several entities at the same distance, the first one found therefore wins.
    snap.distEndPoint = 3.0;
    EXPECT_FALSE(text->snapPoint(0, false, 141, 118, snap, view, true));
    snap.distEndPoint = 3.5;
    EXPECT_TRUE(text->snapPoint(0, false, 141, 118, snap, view, true));
}

TEST(TextSnap, ClearsGripMarksExceptHotOnesWhileGripEditing)
{
    ViewContext view = textView(1.0f);
    auto text = makeText(L"A", 1.0, 10.0, 10.0);
    // The mask is empty, so the call is made for its side effect on the grips: the hover mark goes
    // in both states, the selected mark only outside grip editing.
    for (int state : {0, CommandStateGripEdit}) {
        text->grips[0].hover = true;
        text->grips[0].selected = true;
        SnapInfo snap;
        snap.beginPass(0, 0.0, 0.0);
        text->snapPoint(state, false, 0, 0, snap, view, false);
        EXPECT_FALSE(text->grips[0].hover);
        EXPECT_EQ(text->grips[0].selected, state == CommandStateGripEdit);
    }
}

TEST(Text, SetPositionWritesOrAppendsTheInsertionPoint)
{
    mmText text;
    text.setPosition(3.0, 4.0);
    ASSERT_EQ(text.vertices.count, 1);
    ASSERT_EQ(text.grips.count, 1);
    // Marking the vertex first shows that the second call resets it along with the coordinates,
    // and the unchanged count shows that it rewrites the point rather than adding one.
    text.vertices[0].selected = true;
    text.setPosition(5.0, 6.0);
    EXPECT_EQ(text.vertices.count, 1);
    EXPECT_EQ(text.vertices[0].x, 5.0);
    EXPECT_FALSE(text.vertices[0].selected);
    EXPECT_EQ(text.grips[0].y, 6.0);
}

TEST(TextColors, FillAndOutlineFollowTheBackground)
{
    struct Case {
        int rgb;
        float grey;
        float fill[3];
        float outline[3];
    };
    // Red is the lowest byte of the colour value, so 0x0000FF fills with red alone. Black on a
    // black background and white on a white one are turned to the opposite so that they stay
    // visible.
    const Case cases[] = {
        {0x0000FF, 0.0f, {1, 0, 0}, {0.7f, 0, 0}},
        {0x0000FF, 1.0f, {1, 0, 0}, {1, 0.7f, 0.7f}},
        {0xFFFFFF, 1.0f, {0, 0, 0}, {0, 0, 0}}, // white on white (paper) is solid black
        {0x000000, 1.0f, {0, 0, 0}, {0.7f, 0.7f, 0.7f}},
        {0x000000, 0.0f, {1, 1, 1}, {0.7f, 0.7f, 0.7f}},
        {0x00FF00, 0.5f, {0, 1, 0}, {0, 0.7f, 0}},
    };
    for (const Case& c : cases) {
        const TextColors colors = textColors(c.rgb, c.grey, 0.7f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(colors.fill[i], c.fill[i]) << std::hex << c.rgb << " " << c.grey;
            EXPECT_FLOAT_EQ(colors.outline[i], c.outline[i]) << std::hex << c.rgb << " " << c.grey;
        }
        EXPECT_EQ(colors.grey, c.grey);
    }
}

// Drawing -------------------------------------------------------------------

TEST(TextDraw, CapitalAStandsOnTheInsertionPoint)
{
    REQUIRE_GL(gl);
    ViewContext view = textView(20.0f);
    auto text = makeText(L"A", 2.5);
    beginStencilFrame(gl, view);
    text->draw(view, DrawModeNormal, 3, true);
    const PixelBox box = litBox(Frame(gl));
    ASSERT_GT(box.count, 200);
    // The origin falls at pixel 128 and y grows downward, so a letter standing on the baseline has
    // 127 as its lowest row and starts 50 rows above 128.
    EXPECT_NEAR(box.minX, 128, 1);
    EXPECT_NEAR(box.minY, 128 - 50, 1); // 2.5 units at 20 pixels per unit
    EXPECT_NEAR(box.maxY, 127, 1);
    EXPECT_NEAR(box.maxX, 128 + text->glyphBox.maxX * 20, 1);
}

TEST(TextDraw, FillLeavesHolesOpen)
{
    REQUIRE_GL(gl);
    ViewContext view = textView(20.0f);
    auto text = makeText(L"O", 10.0, -5.0, -5.0);
    beginStencilFrame(gl, view);
    text->draw(view, DrawModeNormal, 3, true);
    Frame frame(gl);
    const DrawingRect& e = text->extent;
    const int cx = screenX(view, (e.minX + e.maxX) / 2);
    const int cy = screenY(view, (e.minY + e.maxY) / 2);
    EXPECT_FALSE(frame.lit(cx, cy)); // the counter of the "O"
    // The ring itself is filled white, not only outlined.
    const int ringX = screenX(view, e.minX + 0.5);
    // Half a unit is 10 pixels inside the left edge, within the stroke. Red and blue are both read
    // because the fill is white.
    EXPECT_GT(frame.r(ringX, cy), 200);
    EXPECT_GT(frame.b(ringX, cy), 200);
}

// A text whose capital spans fewer than two pixels draws each line as the bar
// of its box, lit from end to end; a text just taller draws its glyphs, with
// the gap between two letters spaced apart. The drawn height decides: an
// aligned text stretched over a long span is read at a height its own
// field does not give.
TEST(TextDraw, TextsTooSmallToReadDrawTheirLinesAsBars)
{
    REQUIRE_GL(gl);
    struct Case {
        const char* name;
        double height;
        double rotation;
        double alignedSpan; // 0: not aligned
        bool bars;
    };
    const Case cases[] = {
        {"below two pixels", 1.9, 0.0, 0.0, true},
        {"above two pixels", 2.2, 0.0, 0.0, false},
        {"turned, below", 1.9, 90.0, 0.0, true},
        {"turned, above", 2.2, 90.0, 0.0, false},
        {"upside down, below", 1.9, 180.0, 0.0, true},
        {"aligned: a small height stretched over a long span", 0.5, 0.0, 60.0, false},
    };
    const ViewContext view = textView(1.0f); // a pixel a unit
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wide gap between two narrow letters tells the two looks apart: a bar lights it,
        // drawn glyphs leave it dark. At one pixel a unit the heights in the table are also pixel
        // heights.
        auto text = makeText(L"I            I", c.height, 0.0, 0.0, c.rotation);
        if (c.alignedSpan > 0.0) {
            // The alignment and the second point are written directly, so the text has to be laid
            // out again before it spans 60 units. Its height field stays at 0.5, which would call
            // for a bar if the decision were based on that.
            text->horizontalAlignment = 3;
            text->filePoints.secondAlong = c.alignedSpan;
            text->filePoints.hasSecond = true;
            text->regenerate(&table(), 0.0f);
            text->updateExtent();
        }
        beginStencilFrame(gl, view);
        text->draw(view, DrawModeNormal, 3, true);
        const Frame frame(gl);
        const PixelBox box = litBox(frame);
        ASSERT_GT(box.count, 0);
        // From one end of the lit box to the other through its middle, along
        // the baseline.
        const double angle = c.rotation * 3.14159265358979323846 / 180.0;
        // Picks the screen axis nearer to the baseline, so one scan serves level, turned and
        // upside-down texts. The scan runs along the middle of the lit box and counts pixels that
        // stay dark even at the low threshold of 8.
        const bool alongX = std::abs(std::cos(angle)) > std::abs(std::sin(angle));
        const int across = alongX ? (box.minY + box.maxY) / 2 : (box.minX + box.maxX) / 2;
        const int from = alongX ? box.minX : box.minY;
        const int to = alongX ? box.maxX : box.maxY;
        // The span must be longer than 8 pixels, or a count of more than 3 dark ones would say
        // little about the gap.
        ASSERT_GT(to - from, 8);
        int dark = 0;
        for (int i = from; i <= to; ++i)
            dark += alongX ? !frame.lit(i, across, 8) : !frame.lit(across, i, 8);
        if (c.bars)
            EXPECT_EQ(dark, 0);
        else
            EXPECT_GT(dark, 3);
    }
}

TEST(TextDraw, RotationNinetyRunsUpward)
{
    REQUIRE_GL(gl);
    ViewContext view = textView(10.0f);
    auto text = makeText(L"HHHH", 2.0, 0.0, 0.0, 90.0);
    beginStencilFrame(gl, view);
    text->draw(view, DrawModeNormal, 3, true);
    const PixelBox box = litBox(Frame(gl));
    ASSERT_GT(box.count, 100);
    EXPECT_NEAR(box.maxX, 127, 1);      // the baseline is the insertion point's vertical
    EXPECT_NEAR(box.minX, 128 - 20, 1); // 2 units of height to the left
    // A quarter turn puts the text's direction on the y axis, so its lower edge on screen comes
    // from the glyph box's minY.
    EXPECT_NEAR(box.maxY, 127 - text->glyphBox.minY * 10, 1);
    EXPECT_LT(box.minY, 128 - 60); // four letters upward
}

TEST(TextDraw, SameResultWithAndWithoutAContextAtConstruction)
{
    // Built before any context exists: no GL is touched.
    auto early = std::make_unique<mmText>(L"Tarvex 12", &table(), 0.0f);
    early->color = 0x00FFFF;
    early->setHeight(3.0, &table(), 0.0f);
    early->setRotation(20.0, &table(), 0.0f);
    early->setPosition(-8.0, -2.0);
    early->updateGrips();
    early->updateExtent();

    REQUIRE_GL(gl);
    // Repeats the calls made for the first text in the same order, so the existence of a context
    // at construction is the only difference between the two.
    auto late = std::make_unique<mmText>(L"Tarvex 12", &table(), 0.0f);
    late->color = 0x00FFFF;
    late->setHeight(3.0, &table(), 0.0f);
    late->setRotation(20.0, &table(), 0.0f);
    late->setPosition(-8.0, -2.0);
    late->updateGrips();
    late->updateExtent();

    EXPECT_EQ(early->textLength, late->textLength);
    expectRect(early->glyphBox, late->glyphBox.minX, late->glyphBox.minY, late->glyphBox.maxX, late->glyphBox.maxY,
               0.0);
    expectRect(early->extent, late->extent.minX, late->extent.minY, late->extent.maxX, late->extent.maxY, 0.0);

    ViewContext view = textView(8.0f);
    beginStencilFrame(gl, view);
    early->draw(view, DrawModeNormal, 3, true);
    const std::vector<std::uint8_t> first = gl.readPixels();
    beginStencilFrame(gl, view);
    late->draw(view, DrawModeNormal, 3, true);
    const std::vector<std::uint8_t> second = gl.readPixels();
    EXPECT_EQ(first, second);
    EXPECT_GT(litBox(Frame(gl)).count, 300);
    early.reset(); // its lists belong to this context
}

// "Дата €5" is drawn in its own letters: its pixels are not those of the
// same string in question marks.
TEST(TextDraw, CharactersAboveTheTableAreNotDrawnAsQuestionMarks)
{
    REQUIRE_GL(gl);
    ViewContext view = textView(8.0f);
    // Returns the pixels before the text goes out of scope, and leaves the frame as drawn, so the
    // count taken after the first call still reads that text. Both strings share position, height
    // and view, which leaves the glyphs as the only cause of a difference.
    const auto drawn = [&](const std::wstring& s) {
        auto text = makeText(s, 3.0, -12.0, -2.0);
        beginStencilFrame(gl, view);
        text->draw(view, DrawModeNormal, 3, true);
        return gl.readPixels();
    };
    const std::vector<std::uint8_t> letters = drawn(L"\u0414\u0430\u0442\u0430 \u20AC5");
    EXPECT_GT(litBox(Frame(gl)).count, 300);
    const std::vector<std::uint8_t> questions = drawn(L"???? ?5");
    EXPECT_NE(letters, questions);
}

// The triangles glyphs share fill the very pixels the stencil fills: normal
// and selected looks, turned, slanted, narrowed, backward, small and large,
// letters of other scripts included.
TEST(TextDraw, SharedGlyphTrianglesFillTheSamePixelsAsTheStencil)
{
    REQUIRE_GL(gl);
    struct Case {
        const wchar_t* text;
        double height;
        double degrees;
        double widthFactor;
        double slant;
        bool backward;
        float zoom;
    };
    const Case cases[] = {
        {L"BEDROOM 12 @&%gQ", 3.0, 0.0, 1.0, 0.0, false, 4.0f},
        {L"Oo80 BbRr", 7.3, 23.0, 0.8, 0.2, false, 2.5f},
        {L"mirrored 46", 4.0, 0.0, 1.0, 0.0, true, 3.0f},
        {L"small but read 9", 0.3, 0.0, 1.0, 0.0, false, 9.0f},
        {L"\u0414\u0430\u0442\u0430 \u20AC5 \u00BD", 3.5, -40.0, 1.2, 0.0, false, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " high at " + std::to_string(c.degrees));
        const ViewContext view = textView(c.zoom);
        TextLayout layout;
        layout.scale = textScale(table(), c.height);
        layout.cosA = std::cos(c.degrees * 3.14159265358979323846 / 180.0);
        layout.sinA = std::sin(c.degrees * 3.14159265358979323846 / 180.0);
        layout.widthFactor = c.widthFactor;
        layout.slant = c.slant;
        layout.backward = c.backward;
        const TextOutlines shared = layOutText(table(), c.text, layout, 0.0, 0.0).outlines;
        // The copy keeps each placement but loses its triangles, which sends those glyphs through
        // the stencil. The flag records that there were triangles to remove; without that
        // assertion a table lacking them would compare the stencil with itself and pass.
        TextOutlines stencil = shared;
        bool anyTriangles = false;
        for (GlyphPlacement& glyph : stencil.glyphs) {
            anyTriangles = anyTriangles || glyph.fill;
            glyph.fill = nullptr;
        }
        ASSERT_TRUE(anyTriangles);
        const TextColors colors = textColors(0x40C0FF, 0.3f, 0.5f);
        TextOutlineArrays byTriangles;
        TextOutlineArrays byStencil;
        byTriangles.compile(shared, colors);
        byStencil.compile(stencil, colors);
        // The text starts near the frame's left edge (backward: its right).
        const double startX = (c.backward ? 110.0 : -110.0) / c.zoom;
        for (const bool selected : {false, true}) {
            SCOPED_TRACE(selected ? "selected" : "normal");
            std::vector<std::vector<std::uint8_t>> pictures;
            // Each picture starts from a new frame and the same matrix, so the way of filling is
            // the only thing that differs. The arrays hold points relative to the insertion point,
            // and the translation supplies the position that an entity would.
            for (const TextOutlineArrays* arrays : {&byTriangles, &byStencil}) {
                beginStencilFrame(gl, view);
                glPushMatrix();
                glTranslated(startX, 0.0, 0.0);
                if (selected)
                    arrays->drawSelected(0.3f, nullptr, false);
                else
                    arrays->drawNormal(nullptr, false);
                glPopMatrix();
                pictures.push_back(gl.readPixels());
            }
            EXPECT_GT(litBox(Frame(gl), 256, 16).count, 30);
            EXPECT_TRUE(pictures[0] == pictures[1]);
        }
    }
}

// A glyph whose contours cross has no triangles of its own ("\u00C5": the
// ring meets the letter): a text holding one fills through the stencil.
TEST(TextDraw, StencilIsClearedOnlyUnderTheTextAndLeftZero)
{
    REQUIRE_GL(gl);
    ASSERT_FALSE(table().glyphs[0xC5].fill);
    ViewContext view = textView(10.0f);
    auto text = makeText(L"\u00C5B", 4.0, 0.0, 0.0);
    beginStencilFrame(gl, view);
    text->draw(view, DrawModeNormal, 3, true);
    // The count from an unmarked stencil is the reference for the second drawing; leftover marks
    // that upset the fill would change it.
    const int cleanCount = litBox(Frame(gl)).count;

    // Stencil garbage under the text and a marked block far from it.
    beginStencilFrame(gl, view);
    // Writes 1 into the stencil wherever the rectangles fall, with colour writes off so that the
    // frame stays dark. Colour writes have to be back on and the test off again before the text is
    // drawn, or the state set up here would spoil its picture.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glRectf(0.5f, 0.5f, 6.0f, 3.5f);       // under the text
    glRectf(-12.0f, -12.0f, -8.0f, -8.0f); // elsewhere
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);

    // The caller's own scissor covers the whole frame. The text may narrow it while clearing, but
    // must leave it enabled and at its former width.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 256, 256);
    text->draw(view, DrawModeNormal, 3, true);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint scissor[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(scissor[2], 256);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_EQ(litBox(Frame(gl)).count, cleanCount);

    // Makes the remaining stencil marks visible as lit pixels. The far block is 4 units a side, so
    // 40 by 40 pixels, and an exact match means that the marks under the text are gone and the
    // drawing left none of its own.
    paintNonZeroStencil();
    const PixelBox marked = litBox(Frame(gl));
    // Only the far block keeps its stencil value.
    EXPECT_EQ(marked.minX, screenX(view, -12.0));
    EXPECT_EQ(marked.maxX, screenX(view, -8.0) - 1);
    EXPECT_EQ(marked.count, 40 * 40);
}

TEST(TextDraw, SelectedLookAndGrips)
{
    REQUIRE_GL(gl);
    ViewContext view = textView(10.0f);
    auto text = makeText(L"MW", 6.0, -6.0, -3.0);
    beginStencilFrame(gl, view);
    text->draw(view, DrawModeNormal, 3, true);
    const int normal = litBox(Frame(gl), 256, 200).count;
    // No new frame is begun, so the selected look goes over the normal one and must darken pixels
    // already there. The two bounds ask for a visible loss of bright pixels without the fill
    // disappearing.
    text->draw(view, DrawModeSelected, 3, true);
    const int selected = litBox(Frame(gl), 256, 200).count;
    EXPECT_LT(selected, normal * 3 / 4); // the stipple darkens part of the fill
    EXPECT_GT(selected, normal / 8);

    beginStencilFrame(gl, view);
    text->grips[0].hover = true;
    text->draw(view, DrawModeGrips, 3, true);
    Frame frame(gl);
    const int gx = screenX(view, -6.0);
    const int gy = screenY(view, -3.0);
    // The mark is sampled 2 pixels off its centre. The later check, 20 pixels away towards the
    // letters, would find fill if grip mode drew the text as well.
    EXPECT_GT(frame.g(gx + 2, gy - 2), 150); // the hover mark is green
    EXPECT_LT(frame.r(gx + 2, gy - 2), 60);
    EXPECT_FALSE(frame.lit(gx + 20, gy - 20)); // no glyphs in grip mode
}

TEST(TextDraw, ColourIsFrozenUntilRegenerated)
{
    REQUIRE_GL(gl);
    ViewContext view = textView(10.0f);
    auto text = makeText(L"IIII", 8.0, -5.0, -4.0);
    text->setColorRegen(0x0000FF, 1, &table(), 0.0f);
    // Samples the first letter 0.4 units inside its left edge and halfway up, as the text stands
    // from -4 to 4. Channel 0 reads red and other values read green.
    const auto centre = [&](const Frame& f, int channel) {
        const int x = screenX(view, -5.0 + text->glyphBox.minX + 0.4);
        const int y = screenY(view, 0.0);
        return channel == 0 ? f.r(x, y) : f.g(x, y);
    };
    beginStencilFrame(gl, view);
    text->draw(view, DrawModeNormal, 3, true);
    EXPECT_GT(centre(Frame(gl), 0), 200);

    // setColor changes the fields but receives no glyph table and compiles nothing, so the colours
    // stored with the outlines stay in use until setColorRegen compiles them again.
    text->setColor(0x00FF00, 3);
    beginStencilFrame(gl, view);
    text->draw(view, DrawModeNormal, 3, true);
    EXPECT_GT(centre(Frame(gl), 0), 200); // still red
    EXPECT_EQ(text->colorSetting, 3);

    text->setColorRegen(0x00FF00, 3, &table(), 0.0f);
    beginStencilFrame(gl, view);
    text->draw(view, DrawModeNormal, 3, true);
    Frame frame(gl);
    EXPECT_LT(centre(frame, 0), 40);
    EXPECT_GT(centre(frame, 1), 200);
}

TEST(TextDraw, MirroredWhiteTextStaysVisibleOnADarkBackground)
{
    REQUIRE_GL(gl);
    ViewContext view = textView(10.0f, 0.0f);
    auto text = makeText(L"IIII", 8.0, 2.0, -4.0);
    // The axis is the vertical through the origin and the text starts 2 units to its right, so its
    // image ends about 20 pixels to the left of column 128.
    text->mirror(mmPoint(0, -10, 0), mmPoint(0, 10, 0), view);
    beginStencilFrame(gl, view);
    text->draw(view, DrawModeNormal, 3, true);
    const PixelBox box = litBox(Frame(gl), 256, 200);
    EXPECT_GT(box.count, 200);
    EXPECT_LT(box.maxX, 128 - 10); // mirrored to the left of the line
}

TEST(TextDraw, ABackgroundColouredTextIsDrawnInTheInverseGrey)
{
    REQUIRE_GL(gl);
    ViewContext view = textView(10.0f, 0.0f);
    auto text = makeText(L"IIII", 8.0, -5.0, -4.0);
    // Black on a grey level of zero would vanish; the colour rule tested above turns it into
    // white, which the bright threshold then finds.
    text->setColorRegen(0x000000, 250, &table(), 0.0f);
    beginStencilFrame(gl, view);
    text->draw(view, DrawModeNormal, 3, true);
    EXPECT_GT(litBox(Frame(gl), 256, 200).count, 200);
}

// Splines draw from a buffer object: a text drawn while one is bound must
// still take its points from its own arrays, and leave the binding as it was.
TEST(TextDraw, DrawsItsOwnPointsWhileAnArrayBufferIsBound)
{
    REQUIRE_GL(gl);
    ViewContext view = textView(10.0f);
    auto text = makeText(L"A", 2.0);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // While a buffer is bound, OpenGL reads vertex pointers as offsets into it. If the text did
    // not unbind it, its points would come from these zeros or from beyond them, and the letter
    // would not appear at its place.
    const std::vector<float> zeros(64, 0.0f);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(zeros.size() * sizeof(float)), zeros.data(), GL_STATIC_DRAW);
    beginStencilFrame(gl, view);
    text->draw(view, DrawModeNormal, 3, true);
    // The binding is read before the test clears it, since afterwards the check could not tell
    // whether the text had restored it.
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), buffer);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    const PixelBox box = litBox(Frame(gl));
    EXPECT_GT(box.count, 50);
    EXPECT_NEAR(box.minX, 128, 1);
    EXPECT_NEAR(box.minY, 128 - 20, 1);
}

TEST(TextDraw, RecompilingDrawsTheNewString)
{
    REQUIRE_GL(gl);
    ViewContext view = textView(10.0f);
    auto text = makeText(L"A", 2.0);
    beginStencilFrame(gl, view);
    // Drawing the first string makes sure that anything prepared for drawing exists before the
    // edit; if it were kept, the second frame would still show the single letter.
    text->draw(view, DrawModeNormal, 3, true);
    text->setText(L"BBBBB", &table(), 0.0f);
    text->updateExtent();
    beginStencilFrame(gl, view);
    text->draw(view, DrawModeNormal, 3, true);
    EXPECT_GT(litBox(Frame(gl)).maxX, 128 + 40); // five letters now
}
