// Texts keep their control codes in the string and lay out what they stand
// for: the measures, the boxes and the drawn pixels follow the shown
// characters, underlines and stacks.
#include "box_widen.h"
#include "dimension.h"
#include "gl_view.h"
#include "glyph_advance.h"
#include "mtext.h"
#include "plan_view.h"
#include "text.h"
#include "text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tests measure with the same process-wide table the texts are laid out from, so expected and
// actual widths cannot differ by font.
const GlyphTable& table()
{
    return glyphTable();
}

std::unique_ptr<mmText> makeText(const std::wstring& s, double height, double x = 0.0, double y = 0.0)
{
    auto t = std::make_unique<mmText>(s, &table(), 0.0f);
    t->color = 0xFFFFFF;
    t->shown = true;
    t->setHeight(height, &table(), 0.0f);
    t->setPosition(x, y);
    t->updateGrips();
    t->updateExtent();
    return t;
}

// The height is written straight to the field, so nothing is laid out for it until regenerate
// runs; updateExtent has to follow, or it would use the box of the constructor's height.
std::unique_ptr<mmMText> makeMText(const std::wstring& s, double height, double x = 0.0, double y = 0.0)
{
    auto t = std::make_unique<mmMText>(s, &table(), 0.0f);
    t->color = 0xFFFFFF;
    t->shown = true;
    t->height = height;
    t->setPosition(x, y);
    t->regenerate(&table(), 0.0f);
    t->updateGrips();
    t->updateExtent();
    return t;
}

ViewContext textView(float zoom)
{
    ViewContext view = planView(zoom);
    view.glyphs = &table();
    return view;
}

} // namespace

TEST(TextCodesLayout, ATextShowsWhatItsCodesStandFor)
{
    struct Case {
        const wchar_t* coded;
        const wchar_t* shown;
        bool lined; // underlined or overlined: the box grows (below)
    };
    // Each row pairs a coded string with a plain one that must measure the same. In "%%065B" the
    // three digits name character 65, an "A", and the "B" stands for itself; in "50%" a single
    // percent sign starts no code.
    const Case cases[] = {
        {L"45%%d", L"45\u00B0", false},   {L"%%C25", L"\u00D825", false}, {L"31.83%%p0.1", L"31.83\u00B10.1", false},
        {L"100%%%", L"100%", false},      {L"%%065B", L"AB", false},      {L"50%", L"50%", false},
        {L"%%uBEDROOM 2", L"BEDROOM 2", true}, {L"%%oX%%o", L"X", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.coded)));
        auto coded = makeText(c.coded, 2.5);
        auto shown = makeText(c.shown, 2.5);
        EXPECT_EQ(coded->text, c.coded); // the codes stay in the string
        EXPECT_EQ(coded->textLength, shown->textLength);
        EXPECT_EQ(coded->firstGlyphOffsetX, shown->firstGlyphOffsetX);
        // A line under the letters widens the box even where the letters match: at height 2.5 an
        // underline takes minY to -0.5. Lined rows therefore compare only the string, the length
        // and the first offset.
        if (!c.lined) {
            EXPECT_EQ(coded->glyphBox.minX, shown->glyphBox.minX);
            EXPECT_EQ(coded->glyphBox.minY, shown->glyphBox.minY);
            EXPECT_EQ(coded->glyphBox.maxX, shown->glyphBox.maxX);
            EXPECT_EQ(coded->glyphBox.maxY, shown->glyphBox.maxY);
        }
    }
}

TEST(TextCodesLayout, UnderlineAndOverlineWidenTheBox)
{
    const double h = 2.5;
    auto plain = makeText(L"AB", h);
    auto under = makeText(L"%%uAB", h);
    auto over = makeText(L"%%oAB", h);
    // The runs lie along the advance, below the baseline and above the capitals.
    EXPECT_NEAR(under->glyphBox.minY, -0.2 * h, 1e-9);
    EXPECT_EQ(under->glyphBox.maxY, plain->glyphBox.maxY);
    EXPECT_NEAR(over->glyphBox.maxY, 1.2 * h, 1e-9);
    EXPECT_EQ(over->glyphBox.minY, plain->glyphBox.minY);
    // The run ends where the advance ends, not where the last letter's ink does. The layout shifts
    // everything left by the first glyph's offset, so that shift comes off the length.
    EXPECT_NEAR(under->glyphBox.maxX, plain->textLength - plain->firstGlyphOffsetX, 1e-6);
    // An underline is picked like the glyphs.
    auto picked = makeText(L"%%uAB", h, 10.0, 10.0);
    ViewContext view = textView(20.0f);
    // The cursor goes to the middle of the text, 0.5 units or 10 pixels below the baseline, then 2
    // pixels further down: near enough to pick the line, too far from the letters for the plain
    // text to be hit.
    const int x = screenX(view, 10.0 + plain->textLength / 2);
    const int y = screenY(view, 10.0 - 0.2 * h);
    EXPECT_TRUE(picked->hitTest(x, y + 2, view, false));
    EXPECT_FALSE(makeText(L"AB", h, 10.0, 10.0)->hitTest(x, y + 2, view, false));
}

TEST(TextCodesLayout, StackedPartsAreBothShownOneAboveTheOther)
{
    // "75" with the tolerance 0 over -0.05: the stack is as wide as its wider
    // part at 0.6 of the height, its upper part above the middle, its lower
    // part below the baseline.
    auto tolerance = makeMText(L"75\\S0^ -0.05;", 1.0);
    EXPECT_EQ(tolerance->text, L"75\\S0^ -0.05;");
    EXPECT_NEAR(tolerance->blockWidth, advanceOf(L"75", 1.0) + 0.6 * advanceOf(L" -0.05", 1.0), 1e-12);
    EXPECT_GT(tolerance->glyphBox.maxY, 1.1);
    EXPECT_LT(tolerance->glyphBox.minY, -0.35);
    auto flat = makeMText(L"750/ -0.05", 1.0);
    EXPECT_LT(tolerance->blockWidth, flat->blockWidth);

    // Neither part is lost: an empty upper part still shows the lower one.
    auto lower = makeMText(L"B\\S^ 1;", 1.0);
    EXPECT_NEAR(lower->blockWidth, advanceOf(L"B", 1.0) + 0.6 * advanceOf(L" 1", 1.0), 1e-12);
    EXPECT_LT(lower->glyphBox.minY, -0.35);

    // "#" sets the parts diagonally around a slash: all three advance.
    auto diagonal = makeMText(L"\\S1#2;", 1.0);
    // The slash keeps the full height while the digits take 0.6 of it, and the widths add up
    // instead of the wider part deciding.
    EXPECT_NEAR(diagonal->blockWidth, 0.6 * advanceOf(L"1", 1.0) + advanceOf(L"/", 1.0) + 0.6 * advanceOf(L"2", 1.0),
                1e-12);
}

TEST(TextCodesLayout, ADimensionShowsItsStackedToleranceAndPercentCodes)
{
    auto d = std::make_unique<mmDimension>();
    d->kind = DimensionLinear;
    d->initDefinitionPoints();
    // The points are written after initDefinitionPoints and lie 75 apart in x; build puts that
    // measure where the override says "<>".
    d->P0 = mmPoint(0, 0, 0);
    d->P1 = mmPoint(75, 0, 0);
    d->P4 = mmPoint(75, 10, 0);
    d->applyDimStyle(DimStyle::makeStandard(0), &table(), 0.0f);
    d->textOverride = L"<>\\S0^ -0.05;";
    ASSERT_TRUE(d->build(&table(), 0.0f, 0.0, 0.0));
    EXPECT_EQ(d->dimText.text, L"75\\S0^ -0.05;");
    const double h = d->textHeight;
    EXPECT_NEAR(d->dimText.textLength, advanceOf(L"75", h) + 0.6 * advanceOf(L" -0.05", h), 1e-9);
    EXPECT_LT(d->dimText.glyphBox.minY, -0.35 * h);

    // Building the same dimension again must replace the first text. The string keeps its code,
    // but its length is that of three shown characters.
    d->textOverride = L"%%c<>";
    ASSERT_TRUE(d->build(&table(), 0.0f, 0.0, 0.0));
    EXPECT_EQ(d->dimText.text, L"%%c75");
    EXPECT_NEAR(d->dimText.textLength, advanceOf(L"\u00D875", h), 1e-9);
    // A copy lays out alike.
    auto copy = std::unique_ptr<mmDimension>(static_cast<mmDimension*>(d->clone(&table(), 0.0f).release()));
    EXPECT_EQ(copy->dimText.textLength, d->dimText.textLength);
}

// Drawing -------------------------------------------------------------------

TEST(TextCodesDraw, UnderlineIsDrawnAlongTheText)
{
    REQUIRE_GL(gl);
    ViewContext view = textView(20.0f);
    const double h = 2.5;
    // The line lies 0.5 below the baseline: 10 pixels under row 128.
    const int row = screenY(view, -0.2 * h);
    for (const wchar_t* s : {L"AB", L"%%uAB", L"%%uAB%%u"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(s)));
        auto text = makeText(s, h);
        beginStencilFrame(gl, view);
        text->draw(view, DrawModeNormal, 3, true);
        Frame frame(gl);
        const int x0 = screenX(view, 0.0);
        // The end of the advance maps to the first column past the line, hence the minus one; the
        // number of columns checked is then x1 - x0 + 1.
        const int x1 = screenX(view, text->textLength) - 1;
        int lit = 0;
        for (int x = x0; x <= x1; ++x)
            lit += litNear(frame, x, row) ? 1 : 0;
        if (std::wstring(s) == L"AB")
            EXPECT_EQ(lit, 0);
        else
            EXPECT_EQ(lit, x1 - x0 + 1); // every pixel along the advance
    }
}

TEST(TextCodesDraw, FractionBarIsDrawnBetweenTheParts)
{
    REQUIRE_GL(gl);
    ViewContext view = textView(40.0f);
    auto fraction = makeMText(L"\\S1/2;", 2.0);
    beginStencilFrame(gl, view);
    fraction->draw(view, DrawModeNormal, 3, true);
    Frame frame(gl);
    // At 0.4 of the height, between the parts, the bar is lit across.
    const int row = screenY(view, 0.4 * 2.0);
    // The layout moves everything left by the first glyph's offset, so the stack starts at minus
    // that offset. The sampled span is drawn in by 0.1 units, 4 pixels, at each end to stay clear
    // of the bar's edges.
    const double left = -fraction->firstGlyphOffsetX;
    const int x0 = screenX(view, left + 0.1);
    const int x1 = screenX(view, left + fraction->blockWidth - 0.1);
    for (int x = x0; x <= x1; ++x)
        EXPECT_TRUE(litNear(frame, x, row)) << x;
    // The upper part is lit above it, the lower part below.
    EXPECT_GT(litIn(frame, x0, screenY(view, 2.2), x1, screenY(view, 1.3)), 20);
    EXPECT_GT(litIn(frame, x0, screenY(view, 0.3), x1, screenY(view, -0.7)), 20);
}

namespace {

// Every laid-out point, as the layout measures it, and the points of the
// outlined glyphs as they widen each line's bar: what the glyphs beyond the
// outlined ones must come to.
class EveryPoint : public GlyphSink {
public:
    EveryPoint(double cosA, double sinA) : cosA_(cosA), sinA_(sinA) {}
    bool wantsGlyph(const GlyphOutline& glyph) override
    {
        // Only glyphs with contours are counted, since a space brings no outline. Returning true
        // asks the walk for the points of the glyphs past the limit as well.
        if (!glyph.contours.empty())
            ++glyphs_;
        return true;
    }
    bool point(double x, double y, double lineX, double lineY) override
    {
        // The box takes the point with the line's offset removed, while the bar takes it as it
        // comes. The last argument marks the first point, so that the zeros the arrays start with
        // are not taken for a corner.
        widenBox(box, x - lineX, y - lineY, !boxOpen_);
        boxOpen_ = true;
        // wantsGlyph has already counted the glyph these points belong to, so "<=" lets in the
        // glyph that reaches the limit and shuts out the next.
        if (glyphs_ <= MaxOutlinedGlyphs) {
            // Turns the point back by the text's angle into u along the baseline and v across it:
            // at 90 degrees the point (0, 5) gives u = 5 and v = 0.
            widenBox(bar_, cosA_ * x + sinA_ * y, -sinA_ * x + cosA_ * y, !barOpen_);
            barOpen_ = true;
        }
        return true;
    }
    void lineEnd(double) override
    {
        // A line that gave no points adds no bar. Otherwise clearing the flag makes the next line
        // start a bar of its own.
        if (!barOpen_)
            return;
        barOpen_ = false;
        // Goes round the corners from least u and v to least u and greatest v, turning each back
        // into drawing axes. A line adds eight numbers, and their order must match the layout's
        // lineBars because the two are compared by index.
        for (const auto& [u, v] : {std::pair{bar_[0], bar_[1]}, std::pair{bar_[2], bar_[1]},
                                   std::pair{bar_[2], bar_[3]}, std::pair{bar_[0], bar_[3]}}) {
            bars.push_back(cosA_ * u - sinA_ * v);
            bars.push_back(sinA_ * u + cosA_ * v);
        }
    }

    double box[4] = {0.0, 0.0, 0.0, 0.0};
    std::vector<double> bars;

private:
    double cosA_;
    double sinA_;
    bool boxOpen_ = false;
    bool barOpen_ = false;
    double bar_[4] = {0.0, 0.0, 0.0, 0.0};
    std::size_t glyphs_ = 0;
};

} // namespace

TEST(TextLayoutBeyondOutlines, GlyphsNotOutlinedAreMeasuredAsTheirPointsWouldBe)
{
    struct Row {
        const char* name;
        double degrees;
        double widthFactor;
        double slant;
        bool backward;
        bool lineBreaks;
    };
    const Row rows[] = {
        {"plain", 0.0, 1.0, 0.0, false, false},
        {"turned, narrow and slanted", 30.0, 0.7, 0.25, false, false},
        {"backward and turned", 200.0, 1.3, -0.1, true, false},
        {"lines and stacks", 75.0, 1.0, 0.2, false, true},
    };
    std::wstring line = L"Agy% wide {\\S1/2;} \\Ljump\\l ";
    std::wstring text;
    // The length counts codes and spaces too, which bring no outlines, so the text is made twice
    // as long as the limit; the assertion in the loop below confirms that the limit was reached.
    while (text.size() < 2 * MaxOutlinedGlyphs)
        text += line + L"\\P";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextLayout layout;
        layout.scale = textScale(table(), 2.5);
        const double radians = row.degrees * 3.141592653589793 / 180.0;
        layout.cosA = std::cos(radians);
        layout.sinA = std::sin(radians);
        layout.widthFactor = row.widthFactor;
        layout.slant = row.slant;
        layout.backward = row.backward;
        layout.lineBreaks = row.lineBreaks;
        layout.lineSpacing = 4.0;
        layout.firstX = 0.3;
        layout.shiftY = -1.5;
        layout.codes = TextCodes::MText;
        const LaidOutText laid = layOutText(table(), text, layout, 7.0, -3.0);
        ASSERT_EQ(laid.outlines.glyphs.size(), MaxOutlinedGlyphs);
        EveryPoint every(layout.cosA, layout.sinA);
        walkGlyphs(table(), text, layout, every);
        // The layout was given the insertion point (7, -3) and the walk was not, so the boxes
        // differ by just that. The line bars are compared without it, as they stay relative to the
        // insertion point.
        const DrawingRect& m = laid.measuredBox;
        EXPECT_NEAR(m.minX, every.box[0] + 7.0, 1e-6);
        EXPECT_NEAR(m.minY, every.box[1] - 3.0, 1e-6);
        EXPECT_NEAR(m.maxX, every.box[2] + 7.0, 1e-6);
        EXPECT_NEAR(m.maxY, every.box[3] - 3.0, 1e-6);
        ASSERT_EQ(laid.outlines.lineBars.size(), every.bars.size());
        double worst = 0.0;
        // The error is relative once the expected value passes 1 and absolute below that: a
        // coordinate of 5000 may be off by 0.005, one of 0.5 by 0.000001.
        for (std::size_t i = 0; i < every.bars.size(); ++i)
            worst = std::max(worst, std::abs(laid.outlines.lineBars[i] - every.bars[i]) /
                                        std::max(1.0, std::abs(every.bars[i])));
        EXPECT_LT(worst, 1e-6); // single precision, as drawn
    }
}
