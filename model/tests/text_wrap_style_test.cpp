// Multi-line texts wrapped at their reference width, and texts stretched and
// slanted by their width factor and oblique angle: what is drawn, measured
// and picked all follow the same layout.
#include "glyph_advance.h"
#include "mtext.h"
#include "plan_view.h"
#include "text.h"
#include "text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const GlyphTable& table()
{
    return glyphTable();
}

ViewContext textView()
{
    ViewContext view = planView(1.0f);
    view.glyphs = &table();
    return view;
}

// Per line of a walk: the rightmost glyph point from the line's start and
// the line's advance.
class LineExtents : public GlyphSink {
public:
    bool point(double x, double, double lineX, double lineY) override
    {
        double& right = rightOf[lineY];
        right = std::max(right, x - lineX);
        return true;
    }
    void lineEnd(double advance) override { advances.push_back(advance); }

    std::map<double, double> rightOf;
    std::vector<double> advances;
};

std::vector<std::wstring> wordsOf(const std::wstring& text)
{
    std::vector<std::wstring> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(L' ', at), text.size());
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

std::unique_ptr<mmMText> wrapped(const std::wstring& s, double width, double widthFactor = 1.0)
{
    auto t = std::make_unique<mmMText>();
    t->text = s;
    t->referenceWidth = width;
    t->widthFactor = widthFactor;
    t->regenerate(&table(), 0.0f);
    t->updateGrips();
    t->updateExtent();
    return t;
}

} // namespace

TEST(TextWrap, LinesFitTheReferenceWidthAndKeepEveryWord)
{
    struct Case {
        const wchar_t* text;
        double width;
        double widthFactor;
        int minLines;
    };
    const Case cases[] = {
        {L"The quick brown fox jumps over the lazy dog", 8.0, 1.0, 4},
        {L"The quick brown fox jumps over the lazy dog", 8.0, 1.5, 6},
        {L"a Supercalifragilistic b c", 3.0, 1.0, 3},   // a word wider than the width keeps its own line
        {L"Supercalifragilistic", 3.0, 1.0, 1},          // and is not broken
        {L"one two three four five six", 1000.0, 1.0, 1}, // wide enough: one line
        {L"x y", 0.1, 1.0, 2},                           // narrower than any word: a word per line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " factor " << c.widthFactor);
        const auto text = wrapped(c.text, c.width, c.widthFactor);
        LineExtents lines;
        TextLayout layout;
        layout.scale = textScale(table(), 1.0);
        layout.widthFactor = c.widthFactor;
        layout.lineBreaks = true;
        layout.wrapWidth = c.width;
        layout.codes = TextCodes::MText;
        walkGlyphs(table(), c.text, layout, lines);
        ASSERT_GE(static_cast<int>(lines.advances.size()), c.minLines);

        // What a line lays out beyond the width is one word alone.
        double longestWord = 0.0;
        for (const std::wstring& word : wordsOf(c.text))
            longestWord = std::max(longestWord, c.widthFactor * advanceOf(word, 1.0));
        for (double advance : lines.advances)
            EXPECT_TRUE(advance <= c.width + 1e-9 || std::fabs(advance - longestWord) < 1e-9) << advance;
        for (const auto& [lineY, right] : lines.rightOf)
            EXPECT_TRUE(right <= c.width + 1e-9 || right <= longestWord + 1e-9) << right;

        // The spaces at the breaks are all that is left out.
        double sum = 0.0;
        for (double advance : lines.advances)
            sum += advance;
        const double space = c.widthFactor * advanceOf(L" ", 1.0);
        EXPECT_NEAR(sum + space * (lines.advances.size() - 1), c.widthFactor * advanceOf(c.text, 1.0), 1e-9);

        // The entity measures the same lines.
        EXPECT_NEAR(text->blockWidth, *std::max_element(lines.advances.begin(), lines.advances.end()), 1e-9);
    }
}

TEST(TextWrap, ExtentsAndPickingFollowTheWrappedLines)
{
    const std::wstring words = L"alpha beta gamma delta epsilon zeta eta theta iota kappa";
    const auto unwrapped = wrapped(words, 0.0);
    const auto text = wrapped(words, 10.0);
    const DrawingRect& e = text->extent;
    EXPECT_LE(e.maxX - e.minX, 10.0 + 1e-9);
    EXPECT_GT(unwrapped->extent.maxX, 30.0);
    // Lines below the first reach down by their spacing.
    EXPECT_LT(e.minY, -3.0 * mmMText::LineSpacing);

    const ViewContext view = textView();
    // Where the unwrapped first line ran on, nothing is picked now.
    EXPECT_TRUE(unwrapped->crossesRect({20.0, 0.2, 25.0, 0.8}, view, true));
    EXPECT_FALSE(text->crossesRect({20.0, 0.2, 25.0, 0.8}, view, true));
    // The last line is picked where it lies.
    const double lastBaseline = -mmMText::LineSpacing * (std::round(-e.minY / mmMText::LineSpacing));
    EXPECT_TRUE(text->crossesRect({0.0, lastBaseline + 0.2, 3.0, lastBaseline + 0.8}, view, true));
    // A paragraph break still breaks, and wrapping goes on after it.
    const auto broken = wrapped(L"alpha\\P" + words, 10.0);
    EXPECT_LT(broken->extent.minY, e.minY - 0.5 * mmMText::LineSpacing);
}

TEST(TextStyle, WidthFactorAndObliqueShapeTheGlyphs)
{
    struct Case {
        double widthFactor;
        double oblique;
    };
    const Case cases[] = {{1.0, 0.0}, {2.0, 0.0}, {0.5, 0.0}, {1.0, 30.0}, {1.0, -15.0}, {2.0, 15.0}};
    const double height = 2.0;
    mmText plain(L"IIII", &table(), 0.0f);
    plain.setHeight(height, &table(), 0.0f);
    const double plainWidth = plain.glyphBox.maxX - plain.glyphBox.minX;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << c.widthFactor << " oblique " << c.oblique);
        mmText text;
        text.widthFactor = c.widthFactor;
        text.obliqueAngle = c.oblique;
        text.height = height;
        text.setText(L"IIII", &table(), 0.0f);
        text.updateGrips();
        text.updateExtent();
        EXPECT_NEAR(text.textLength, c.widthFactor * advanceOf(L"IIII", height), 1e-9);
        // The strokes are upright: a slant widens the box by the height's run.
        const double slantRun = height * std::tan(std::fabs(c.oblique) * 3.141592653589793 / 180.0);
        EXPECT_NEAR(text.glyphBox.maxX - text.glyphBox.minX, c.widthFactor * plainWidth + slantRun, 0.02 * height);
        // The first black box still starts at the insertion point.
        EXPECT_NEAR(std::min(text.glyphBox.minX, text.glyphBox.minX), c.oblique < 0 ? -slantRun : 0.0, 0.02);
        // Picking meets the stretched glyphs only where they are drawn.
        const double end = c.widthFactor * plainWidth + (c.oblique > 0 ? slantRun : 0.0);
        const ViewContext view = textView();
        EXPECT_TRUE(text.crossesRect({end - 0.05, 0.0, end + 0.5, height}, view, true));
        EXPECT_FALSE(text.crossesRect({end + 0.1, 0.0, end + 1.0, height}, view, true));
    }
}
