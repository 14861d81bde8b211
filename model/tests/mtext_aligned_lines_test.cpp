// A multi-line text places each of its lines within its box as its
// attachment says: starting at, centred on or ending at the insertion point,
// with the box's top, middle or bottom there, with a reference width and
// without. Checked on the pixels each line lights.

#include "mtext.h"

#include "gl_view.h"
#include "plan_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr double Height = 10.0;
constexpr double Width = 100.0;
constexpr double InsertX = 40.0;
constexpr double InsertY = 60.0;

std::unique_ptr<mmMText> aligned(int attachment, double referenceWidth)
{
    // A long line and a short one; both of capital "A"s, so their ends carry
    // the same side bearings.
    auto t = std::make_unique<mmMText>(L"AAAAA\\PA", &glyphTable(), 0.0f);
    t->color = 0xFFFFFF;
    t->shown = true;
    t->height = Height;
    t->referenceWidth = referenceWidth;
    t->attachment = static_cast<std::int16_t>(attachment);
    t->setPosition(InsertX, InsertY);
    t->regenerate(&glyphTable(), 0.0f);
    t->updateGrips();
    t->updateExtent();
    return t;
}

// Leftmost and rightmost lit column between two screen rows; -1 when dark.
struct Span {
    int left = -1;
    int right = -1;
    double middle() const { return 0.5 * (left + right); }
};

Span litSpan(const Frame& frame, int top, int bottom)
{
    Span span;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < 256; ++x)
            if (frame.lit(x, y)) {
                span.left = span.left < 0 ? x : std::min(span.left, x);
                span.right = std::max(span.right, x);
            }
    return span;
}

} // namespace

TEST(MTextAlignedLines, EachLineTakesItsPlaceInTheBox)
{
    REQUIRE_GL(gl);
    ViewContext view = planView();
    view.glyphs = &glyphTable();
    enum Place { Left, Centre, Right };
    enum Row { Top, Middle, Bottom };
    struct Case {
        int attachment;
        Place place;
        Row row;
    };
    const Case cases[] = {
        {1, Left, Top},      {2, Centre, Top},    {3, Right, Top},      {4, Left, Middle}, {5, Centre, Middle},
        {6, Right, Middle},  {7, Left, Bottom},   {8, Centre, Bottom},  {9, Right, Bottom},
    };
    // One unit a pixel, (0, 0) at (128, 128).
    const int insertX = 128 + static_cast<int>(InsertX);
    const double spacing = mmMText::LineSpacing * Height;
    for (const double width : {Width, 0.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "attachment " << c.attachment << ", width " << width);
            const auto text = aligned(c.attachment, width);
            beginStencilFrame(gl, view);
            text->draw(view, DrawModeNormal, 3, true);
            const Frame frame(gl);
            // The box runs from the first line's cap height down to the second
            // baseline.
            const double firstBase = c.row == Top      ? InsertY - Height
                                     : c.row == Middle ? InsertY + 0.5 * (spacing - Height)
                                                       : InsertY + spacing;
            const double secondBase = firstBase - spacing;
            // Screen rows of each line's capitals, a pixel inside.
            const auto lineSpan = [&](double base) {
                return litSpan(frame, 128 - static_cast<int>(base + Height) + 1, 128 - static_cast<int>(base) - 1);
            };
            const Span first = lineSpan(firstBase);
            const Span second = lineSpan(secondBase);
            ASSERT_GE(first.left, 0);
            ASSERT_GE(second.left, 0);
            // Nothing above the first line's capitals nor below the last baseline.
            EXPECT_LT(litSpan(frame, 0, 128 - static_cast<int>(firstBase + Height) - 2).left, 0);
            EXPECT_LT(litSpan(frame, 128 - static_cast<int>(secondBase) + 2, 255).left, 0);
            ASSERT_GT(first.right - first.left, 3 * (second.right - second.left)) << "the long line";
            switch (c.place) {
            case Left:
                EXPECT_NEAR(first.left, second.left, 1);
                EXPECT_NEAR(first.left, insertX, 1);
                break;
            case Centre:
                EXPECT_NEAR(first.middle(), second.middle(), 1);
                EXPECT_NEAR(first.middle(), insertX, 2);
                break;
            case Right:
                EXPECT_NEAR(first.right, second.right, 1);
                EXPECT_NEAR(first.right, insertX, 2);
                break;
            }
            // The extents hold both lines.
            EXPECT_LE(128 + text->extent.minX, std::min(first.left, second.left) + 1);
            EXPECT_GE(128 + text->extent.maxX, std::max(first.right, second.right) - 1);
        }
    }
}

TEST(MTextAlignedLines, TheBoxIsTheReferenceWidthNotTheLongestLine)
{
    // Right attached: the box ends at the insertion point and begins a
    // reference width before it, however short the lines.
    const auto right = aligned(3, Width);
    const auto centre = aligned(2, Width);
    EXPECT_EQ(right->shiftX(), Width);
    EXPECT_EQ(centre->shiftX(), Width / 2);
    EXPECT_NEAR(right->extent.maxX, InsertX, 0.2 * Height);
    EXPECT_NEAR(0.5 * (centre->extent.minX + centre->extent.maxX), InsertX, 0.2 * Height);
    // Without a reference width a right attached block ends its longest line
    // at the insertion point, as before.
    const auto unwrapped = aligned(3, 0.0);
    EXPECT_EQ(unwrapped->shiftX(), unwrapped->blockWidth);
}
