// A text long enough to be held in several chunks is picked wherever its
// lines are: the same cursor pixels hit it, and the same small windows cross
// it, as hit and cross its lines laid out one by one as short texts,
// whatever chunk they fall in.
#include "mtext.h"

#include "plan_view.h"
#include "text_layout.h"
#include "text_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Lines = 40;
constexpr double Spacing = mmMText::LineSpacing; // baseline to baseline at height 1

std::wstring lineText(int k)
{
    // Every line starts with "A", so each short text starts where the
    // long one's line does.
    std::wstring line = L"A";
    for (int i = 0; i < 29; ++i)
        line.push_back(static_cast<wchar_t>(L'B' + (k * 7 + i * 3) % 24));
    return line;
}

std::unique_ptr<mmMText> placed(const std::wstring& text, double x, double y, double rotation)
{
    auto t = std::make_unique<mmMText>(text, &glyphTable(), 0.0f);
    t->shown = true;
    t->height = 1.0;
    t->rotation = rotation;
    t->setPosition(x, y);
    t->regenerate(&glyphTable(), 0.0f);
    t->updateGrips();
    t->updateExtent();
    return t;
}

TEST(LongTextPick, EveryChunkIsPickedAndCrossedWhereItsGlyphsAre)
{
    std::wstring whole;
    for (int k = 0; k < Lines; ++k)
        whole += (k ? L"\\P" : L"") + lineText(k);
    {
        TextLayout plain;
        plain.scale = textScale(glyphTable(), 1.0);
        plain.lineBreaks = true;
        plain.codes = TextCodes::MText;
        const std::size_t points = layOutText(glyphTable(), whole, plain, 0.0, 0.0).outlines.points.size() / 2;
        ASSERT_GT(points, 3 * TextOutlineArrays::ChunkPoints) << "the text must span several chunks";
    }

    struct Row {
        double rotation;
        float zoom;
    };
    for (const Row& row : {Row{0.0, 8.0f}, Row{30.0, 7.0f}}) {
        SCOPED_TRACE(row.rotation);
        ViewContext view = planView(row.zoom, 512);
        view.glyphs = &glyphTable();
        const double a = row.rotation * 3.141592653589793 / 180.0;
        const double x0 = -15.0, y0 = 25.0;
        auto text = placed(whole, x0, y0, row.rotation);
        std::vector<std::unique_ptr<mmMText>> lines;
        for (int k = 0; k < Lines; ++k) {
            // Line k starts k spacings down the text's own y axis.
            const double down = -Spacing * k;
            lines.push_back(placed(lineText(k), x0 - std::sin(a) * down, y0 + std::cos(a) * down, row.rotation));
        }
        // Every fifth pixel over the text's window box.
        const DrawingRect& box = text->extent;
        const int left = std::max(0, screenX(view, box.minX) - 8), right = std::min(511, screenX(view, box.maxX) + 8);
        const int top = std::max(0, screenY(view, box.maxY) - 8), bottom = std::min(511, screenY(view, box.minY) + 8);
        int hits = 0;
        for (int y = top; y <= bottom; y += 5) {
            for (int x = left; x <= right; x += 5) {
                const double wx = (x - 256) / static_cast<double>(row.zoom);
                const double wy = (256 - y) / static_cast<double>(row.zoom);
                bool expected = false;
                for (const auto& line : lines) {
                    const DrawingRect& e = line->extent;
                    if (wx < e.minX - 1 || wx > e.maxX + 1 || wy < e.minY - 1 || wy > e.maxY + 1)
                        continue;
                    expected = expected || line->hitTest(x, y, view, true);
                }
                ASSERT_EQ(text->hitTest(x, y, view, true), expected) << "pixel " << x << "," << y;
                hits += expected ? 1 : 0;
            }
        }
        EXPECT_GT(hits, 300) << "the grid crosses the glyphs";

        // Windows of 1.5 by 0.7 units every 2.3 units over the text's box.
        int crossed = 0;
        for (double wy = box.minY - 1.0; wy <= box.maxY + 1.0; wy += 2.3) {
            for (double wx = box.minX - 1.0; wx <= box.maxX + 1.0; wx += 2.3) {
                const DrawingRect window{wx, wy, wx + 1.5, wy + 0.7};
                bool expected = false;
                for (const auto& line : lines)
                    expected = expected || line->crossesRect(window, view, true);
                ASSERT_EQ(text->crossesRect(window, view, true), expected) << "window at " << wx << "," << wy;
                crossed += expected ? 1 : 0;
            }
        }
        EXPECT_GT(crossed, 100) << "the windows cross the glyphs";
    }
}

} // namespace
