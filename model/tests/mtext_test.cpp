#include "mtext.h"

#include "entity_factory.h"
#include "gl_view.h"
#include "glyph_advance.h"
#include "plan_view.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const GlyphTable& table()
{
    return glyphTable();
}

std::unique_ptr<mmMText> makeMText(const std::wstring& s, double height = 1.0, double x = 0.0, double y = 0.0,
                                   double rotation = 0.0, int attachment = 0)
{
    auto t = std::make_unique<mmMText>(s, &table(), 0.0f);
    t->color = 0xFFFFFF;
    t->shown = true;
    t->height = height;
    t->rotation = rotation;
    t->attachment = static_cast<std::int16_t>(attachment);
    t->setPosition(x, y);
    t->regenerate(&table(), 0.0f);
    t->updateGrips();
    t->updateExtent();
    return t;
}

std::unique_ptr<mmText> makeText(const std::wstring& s, double height, double x = 0.0, double y = 0.0)
{
    auto t = std::make_unique<mmText>(s, &table(), 0.0f);
    t->setHeight(height, &table(), 0.0f);
    t->setPosition(x, y);
    t->updateGrips();
    t->updateExtent();
    return t;
}

ViewContext textView(float zoom = 1.0f)
{
    ViewContext view = planView(zoom);
    view.glyphs = &table();
    return view;
}

void expectRect(const DrawingRect& r, const DrawingRect& e, double tolerance)
{
    EXPECT_NEAR(r.minX, e.minX, tolerance);
    EXPECT_NEAR(r.minY, e.minY, tolerance);
    EXPECT_NEAR(r.maxX, e.maxX, tolerance);
    EXPECT_NEAR(r.maxY, e.maxY, tolerance);
}

int litCount(const Frame& frame, int threshold = 32)
{
    return frame.litCount(threshold);
}

} // namespace

TEST(MText, ConstructorStates)
{
    mmMText empty;
    EXPECT_EQ(empty.typeCode, EntityTypeMText);
    EXPECT_EQ(empty.height, 1.0);
    EXPECT_EQ(empty.attachment, 0);
    EXPECT_EQ(empty.vertices.count, 0);

    mmMText text(L"AB\\PCD", &table(), 0.0f);
    EXPECT_EQ(text.vertices.count, 1);
    EXPECT_EQ(text.grips.count, 1);
    EXPECT_NEAR(text.firstGlyphOffsetX, table().glyphs['A'].originX / table().glyphs['A'].blackBoxHeight, 1e-12);
}

TEST(MText, LineBreakStartsTheNextLineBelowAtTheSameX)
{
    // Two identical lines: the block is the first line's box stretched down by
    // exactly one line spacing.
    auto single = makeText(L"AB", 1.0);
    auto block = makeMText(L"AB\\PAB", 1.0);
    const DrawingRect& line = single->glyphBox;
    expectRect(block->glyphBox, {line.minX, line.minY - 1.35, line.maxX, line.maxY}, 1e-9);
    EXPECT_NEAR(block->blockWidth, advanceOf(L"AB", 1.0), 1e-12);

    // Different lines: the widest line sets the block width; the break code
    // adds no width of its own.
    auto mixed = makeMText(L"AB\\PCDEF", 1.0);
    EXPECT_NEAR(mixed->blockWidth, advanceOf(L"CDEF", 1.0), 1e-12);
    auto shortSecond = makeMText(L"ABCD\\PE", 1.0);
    EXPECT_NEAR(shortSecond->blockWidth, advanceOf(L"ABCD", 1.0), 1e-12);
}

TEST(MText, SecondLineIsHitAndCrossedWhereItIsLaidOut)
{
    // "AB\PCD" at height 1 and zoom 40: the "C" of the second line starts
    // at the first line's left edge, its baseline 1.35 lower.
    ViewContext view = textView(40.0f);
    auto block = makeMText(L"AB\\PCD", 1.0);
    auto firstLine = makeMText(L"AB", 1.0);
    const double cLeft = (table().glyphs['C'].originX - table().glyphs['A'].originX) / table().glyphs['A'].blackBoxHeight;
    const int x = static_cast<int>(std::lround(128 + (cLeft + 0.01) * 40)); // on the left flank of the "C"
    const int y = screenY(view, -1.35 + 0.5);
    EXPECT_TRUE(block->hitTest(x, y, view, true));
    EXPECT_FALSE(firstLine->hitTest(x, y, view, true));
    EXPECT_FALSE(block->hitTest(x, screenY(view, -1.35 - 0.5), view, true)); // below the second line

    // A window over the second line alone crosses the text.
    EXPECT_TRUE(block->crossesRect({0.0, -1.0, 0.2, -0.6}, view, true));
    EXPECT_FALSE(firstLine->crossesRect({0.0, -1.0, 0.2, -0.6}, view, true));
}

TEST(MText, AttachmentShiftsTheBlock)
{
    // The box runs from the first line's cap height (2) down to the second
    // baseline (2.7 below the first) and is the longer line wide.
    auto plain = makeMText(L"AB\\PABE", 2.0, 10.0, 20.0);
    const double width = plain->blockWidth;
    const double spacing = 2.7;
    struct Case {
        int attachment;
        double dx;
        double dy;
    };
    const Case cases[] = {
        {0, 0, 0},
        {1, 0, 2.0},
        {2, width / 2, 2.0},
        {3, width, 2.0},
        {4, 0, (2.0 - spacing) / 2},
        {5, width / 2, (2.0 - spacing) / 2},
        {6, width, (2.0 - spacing) / 2},
        {7, 0, -spacing},
        {8, width / 2, -spacing},
        {9, width, -spacing},
    };
    for (const Case& c : cases) {
        auto text = makeMText(L"AB\\PABE", 2.0, 10.0, 20.0, 0.0, c.attachment);
        SCOPED_TRACE(c.attachment);
        EXPECT_DOUBLE_EQ(text->shiftX(), c.dx);
        EXPECT_NEAR(text->shiftY(), c.dy, 1e-12);
        // The longer line starts the box; the shorter one takes its place in
        // it, so only the side bearings at the right end may differ.
        const DrawingRect& p = plain->extent;
        EXPECT_NEAR(text->extent.minX, p.minX - c.dx, 1e-9);
        EXPECT_NEAR(text->extent.minY, p.minY - c.dy, 1e-9);
        EXPECT_NEAR(text->extent.maxY, p.maxY - c.dy, 1e-9);
        EXPECT_NEAR(text->extent.maxX, p.maxX - c.dx, 0.1 * 2.0);
    }
    // Top attachment: the capitals' tops touch the insertion point.
    auto top = makeMText(L"AB\\PABE", 2.0, 10.0, 20.0, 0.0, 1);
    EXPECT_NEAR(top->extent.maxY, 20.0, 0.002);
}

TEST(MText, RotatedBlocksKeepTheirShape)
{
    // Quarter turns map the unrotated extents exactly, whatever the number of
    // whole turns added: extents are right for any accumulated rotation.
    auto flat = makeMText(L"Ag\\PWWW\\P", 1.5, 0.0, 0.0, 0.0, 0);
    const DrawingRect f = flat->extent;
    struct Case {
        double rotation;
        DrawingRect expected;
    };
    const Case cases[] = {
        {90.0, {-f.maxY, f.minX, -f.minY, f.maxX}},   {180.0, {-f.maxX, -f.maxY, -f.minX, -f.minY}},
        {270.0, {f.minY, -f.maxX, f.maxY, -f.minX}},  {-90.0, {f.minY, -f.maxX, f.maxY, -f.minX}},
        {450.0, {-f.maxY, f.minX, -f.minY, f.maxX}},  {720.0, f},
        {-630.0, {-f.maxY, f.minX, -f.minY, f.maxX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        auto text = makeMText(L"Ag\\PWWW\\P", 1.5, 0.0, 0.0, c.rotation, 0);
        expectRect(text->extent, c.expected, 1e-9);
    }
    // At rotation 90 each break moves the line starts by 1.35 x height in +x.
    auto up = makeMText(L"W\\PW", 2.0, 0.0, 0.0, 90.0);
    auto one = makeMText(L"W", 2.0, 0.0, 0.0, 90.0);
    EXPECT_NEAR(up->glyphBox.maxX - one->glyphBox.maxX, 2.7, 1e-9);
    EXPECT_NEAR(up->glyphBox.minX, one->glyphBox.minX, 1e-9);
}

TEST(MText, TrailingBreakAddsAnEmptyLine)
{
    auto text = makeMText(L"AB", 1.0);
    auto trailing = makeMText(L"AB\\P", 1.0);
    EXPECT_NEAR(trailing->glyphBox.minY, text->glyphBox.minY - 1.35, 1e-9);
    EXPECT_EQ(trailing->blockWidth, text->blockWidth);
}

TEST(MText, OnlyBackslashCapitalPBreaks)
{
    struct Case {
        const wchar_t* text;
        int lines;
        const wchar_t* widest;
    };
    const Case cases[] = {
        {L"C:\\Pfad\\x", 2, L"fad\\x"}, // a path is broken at "\P"
        {L"C:\\pfad", 1, L"C:\\pfad"},  // lower case p is a character
        {L"P\\", 1, L"P\\"},            // a lone backslash is drawn
        {L"\\P\\P", 3, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        auto text = makeMText(c.text, 1.0);
        EXPECT_NEAR(text->blockWidth, advanceOf(c.widest, 1.0), 1e-12);
        int breaks = 0;
        measureBlockWidth(table(), c.text, 1.0, breaks);
        EXPECT_EQ(breaks, c.lines - 1);
    }
}

TEST(MText, CharactersAboveTheTableAreDrawnNotQuestionMarks)
{
    const wchar_t de = L'\u0414';
    // A first character above the table takes its own offsets.
    auto first = makeMText(std::wstring(1, de) + L"A", 2.0);
    EXPECT_EQ(first->firstGlyphOffsetX, 2.0 * glyphFor(table(), de).originX / table().glyphs['A'].blackBoxHeight);
    auto inside = makeMText(std::wstring(L"A") + de, 1.0);
    auto question = makeMText(L"A?", 1.0);
    EXPECT_NE(inside->blockWidth, question->blockWidth);
}

TEST(MText, TransformsRegenerate)
{
    auto text = makeMText(L"AB\\PEF", 1.0, 2.0, 3.0, 0.0, 3);
    const double width = text->blockWidth;
    text->scale(mmPoint(0, 0, 0), 2.0, 3.0, textView());
    EXPECT_EQ(text->height, 3.0);
    EXPECT_NEAR(text->vertices[0].x, 4.0, 1e-12);
    EXPECT_NEAR(text->vertices[0].y, 9.0, 1e-12);
    EXPECT_NEAR(text->blockWidth, 2.0 * width, 1e-9); // stretched along by 2 only
    EXPECT_NEAR(text->extent.maxY, 9.0, 0.01); // still top-attached

    text->rotate(mmPoint(4.0, 9.0, 0.0), 30.0, textView());
    EXPECT_EQ(text->rotation, 30.0);
    EXPECT_NEAR(text->vertices[0].x, 4.0, 1e-12);
    auto fresh = makeMText(L"AB\\PEF", 3.0, 4.0, 9.0, 30.0, 3);
    fresh->widthFactor = text->widthFactor;
    fresh->regenerate(&table(), 0.0f);
    fresh->updateExtent();
    expectRect(text->extent, fresh->extent, 1e-9);

    // Mirrored readably: the baseline reversed, not turned upside down.
    const DrawingRect turned = text->extent;
    text->mirror(mmPoint(0, 0, 0), mmPoint(0, 1, 0), textView());
    EXPECT_NEAR(text->rotation, 330.0, 1e-9);
    EXPECT_NEAR(text->extent.maxX + turned.minX, 0.0, 0.5);
    EXPECT_NEAR(text->extent.minX + turned.maxX, 0.0, 0.5);

    const double x = text->grips[0].x;
    text->move(1.0, 1.0, textView());
    EXPECT_NEAR(text->grips[0].x, x + 1.0, 1e-12);
}

TEST(MText, CloneKeepsTheAttachmentAndHasExtentsAtOnce)
{
    auto source = makeMText(L"AB\\PCD", 2.0, 5.0, 6.0, 10.0, 9);
    source->id = 12;
    EntityPtr copy;
    cloneEntity(*source, copy, &table(), 0.0f);
    auto* text = dynamic_cast<mmMText*>(copy.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->attachment, 9);
    EXPECT_EQ(text->id, 12);
    EXPECT_EQ(text->text, source->text);
    EXPECT_EQ(text->blockWidth, source->blockWidth);
    expectRect(text->extent, source->extent, 0.0);

    std::unique_ptr<mmObject> own = source->clone(nullptr, 0.0f);
    expectRect(own->extent, source->extent, 0.0);
}

TEST(MText, SnapsAtTheInsertionPointWhateverTheAttachment)
{
    ViewContext view = textView(1.0f);
    auto text = makeMText(L"AB\\PCD", 20.0, 10.0, 10.0, 0.0, 3);
    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint, 0.0, 0.0);
    EXPECT_TRUE(text->snapPoint(0, false, 140, 119, snap, view, false));
    EXPECT_EQ(snap.x, 10.0);
    EXPECT_EQ(snap.y, 10.0);
}

TEST(MTextDraw, LinesDrawWhereTheSingleLineTextsWould)
{
    REQUIRE_GL(gl);
    ViewContext view = textView(20.0f);
    auto block = makeMText(L"AB\\PCD", 2.0, -3.0, 2.0);
    // The second line as a single-line text: its own first-glyph offset
    // differs from the block's, which the block takes from "A".
    auto first = makeText(L"AB", 2.0, -3.0, 2.0);
    auto second = makeText(L"CD", 2.0, -3.0, 2.0 - 2.7);
    second->setPosition(-3.0 + second->firstGlyphOffsetX - block->firstGlyphOffsetX, 2.0 - 2.7);
    second->updateExtent();

    // Compiled for a white background, both classes tint their outlines alike.
    block->setColorRegen(0x0000FF, 1, &table(), 1.0f);
    first->setColorRegen(0x0000FF, 1, &table(), 1.0f);
    second->setColorRegen(0x0000FF, 1, &table(), 1.0f);

    beginStencilFrame(gl, view);
    block->draw(view, DrawModeNormal, 3, true);
    const std::vector<std::uint8_t> blockPixels = gl.readPixels();
    beginStencilFrame(gl, view);
    first->draw(view, DrawModeNormal, 3, true);
    second->draw(view, DrawModeNormal, 3, true);
    const std::vector<std::uint8_t> linePixels = gl.readPixels();

    int differing = 0;
    int lit = 0;
    for (std::size_t i = 0; i < blockPixels.size(); i += 4) {
        lit += blockPixels[i] > 32 ? 1 : 0;
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(blockPixels[i + c] - linePixels[i + c]) > 40) {
                ++differing;
                break;
            }
    }
    EXPECT_GT(lit, 1000);
    EXPECT_LT(differing, lit / 100);
}

TEST(MTextDraw, RotatedOutlinesCoincideWithFills)
{
    REQUIRE_GL(gl);
    ViewContext view = textView(12.0f);
    auto block = makeMText(L"HO\\PHO", 3.0, 0.0, 0.0, 37.0, 3);
    beginStencilFrame(gl, view);
    block->draw(view, DrawModeNormal, 3, true);
    Frame frame(gl);
    // Everything lit lies within the extents, and the fill is there: the
    // white fill shows (the dark outline shade alone would not pass 200).
    int outside = 0;
    int bright = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            if (!frame.lit(x, y))
                continue;
            const double wx = (x + 0.5 - 128) / 12.0;
            const double wy = (128 - y - 0.5) / 12.0;
            const DrawingRect& e = block->extent;
            if (wx < e.minX - 0.2 || wx > e.maxX + 0.2 || wy < e.minY - 0.2 || wy > e.maxY + 0.2)
                ++outside;
            bright += frame.r(x, y) > 200 ? 1 : 0;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(bright, 500);
}

TEST(MTextDraw, SameResultWithAndWithoutAContextAtConstruction)
{
    auto early = makeMText(L"Line one\\PLine two\\P3", 2.0, -9.0, 6.0, 12.0, 1);
    REQUIRE_GL(gl);
    auto late = makeMText(L"Line one\\PLine two\\P3", 2.0, -9.0, 6.0, 12.0, 1);
    EXPECT_EQ(early->blockWidth, late->blockWidth);
    expectRect(early->glyphBox, late->glyphBox, 0.0);
    expectRect(early->extent, late->extent, 0.0);

    ViewContext view = textView(8.0f);
    beginStencilFrame(gl, view);
    early->draw(view, DrawModeNormal, 3, true);
    const std::vector<std::uint8_t> a = gl.readPixels();
    beginStencilFrame(gl, view);
    late->draw(view, DrawModeNormal, 3, true);
    EXPECT_EQ(a, gl.readPixels());
    EXPECT_GT(litCount(Frame(gl)), 500);
    early.reset(); // its lists belong to this context
}

TEST(MTextDraw, GripsMarkTheInsertionPointNotTheShiftedBlock)
{
    REQUIRE_GL(gl);
    ViewContext view = textView(10.0f);
    auto block = makeMText(L"AB\\PCD", 2.0, 3.0, 3.0, 0.0, 3);
    beginStencilFrame(gl, view);
    block->draw(view, DrawModeGrips, 3, true);
    Frame frame(gl);
    const int gx = screenX(view, 3.0);
    const int gy = screenY(view, 3.0);
    EXPECT_GT(frame.b(gx + 1, gy - 1), 200);
    EXPECT_LT(litCount(frame), 200); // no glyphs
}
