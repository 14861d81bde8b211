// Texts on a printed page: every kind drawn filled in the paper's colours,
// whatever the window's background was when they were built.
#include "block.h"
#include "block_ref.h"
#include "mtext.h"
#include "output_fixture.h"
#include "pooled_entity.h"
#include "print_picture.h"
#include "text.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QRect>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int White = rgbOf(255, 255, 255);
constexpr int Red = rgbOf(255, 0, 0);
constexpr double Height = 20.0; // mm on the sheet

// A layout of the default printable area (4864 x 6408 at 600 dpi) in a
// 75 x 100 frame, shown on a black window: the texts are built for it.
class PrintedTextTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        layout_ = &drawing_.addLayout();
        view_.isLayout = true;
        view_.layout = layout_;
        view_.paperSpaceActive = true;
        view_.paperFrameWidth = 75;
        view_.paperFrameHeight = 100;
        view_.printableWidth = 4864;
        view_.printableHeight = 6408;
        view_.printerDpi = 600;
        view_.pixelsPerMm = 100.0 / 271.272;
        view_.greyLevel = 0.0f;
        view_.buildGlyphTable();
    }

    template <class Text>
    EntityHandle<Text> makeText(double x, double y, int rgb)
    {
        auto text = makePooledEntity<Text>(L"I", view_.glyphTable, view_.greyLevel);
        text->color = rgb;
        text->height = Height;
        text->setPosition(x, y);
        text->regenerate(view_.glyphTable, view_.greyLevel);
        text->updateGrips();
        text->updateExtent();
        text->shown = true;
        return text;
    }

    void place(EntityPtr entity)
    {
        entity->id = layout_->nextEntityId();
        AddEntity(*layout_, std::move(entity));
    }

    // A block of one text, inserted at (x, y) in the colour its text takes
    // by block.
    void placeInBlock(const std::wstring& name, EntityPtr text, double x, double y, int rgb)
    {
        const auto id = static_cast<int32_t>(layout_->blocks.size());
        auto block = std::make_shared<mmBlock>(name, id, 0.0, 0.0, 0.0);
        block->addObject(std::move(text));
        layout_->blocks[id] = block;
        auto ref = makePooledEntity<mmBlockRef>();
        ref->shown = true;
        ref->color = rgb;
        ref->setInsertionPoint(x, y, 0.0);
        ASSERT_TRUE(ref->setBlockByName(name, layout_->blocks, view_.glyphTable, view_.greyLevel));
        ref->updateGrips();
        ref->updateExtent();
        place(ref);
    }

    QImage print()
    {
        PrintedPage page;
        std::wstring error;
        EXPECT_TRUE(renderToPrinter(view_, 1200, 1600, false, page, error)) << std::string(error.begin(), error.end());
        return page.picture;
    }

    LayoutSpace* layout_ = nullptr;
};

// The picture holds 1600 / 271.272 pixels per sheet millimetre from its
// bottom-left corner.
QRect sheetBox(const QImage& picture, double x0, double y0, double x1, double y1)
{
    const double perMm = picture.height() / 271.272;
    return QRect(QPoint(static_cast<int>(x0 * perMm), picture.height() - static_cast<int>(y1 * perMm)),
                 QPoint(static_cast<int>(x1 * perMm), picture.height() - static_cast<int>(y0 * perMm)));
}

// The pixels of a letter "I" at (x, y): its box of ink, the pixels around
// the middle of its stem, the lightest grey and the least red it has.
struct PrintedLetter {
    QRect ink;
    QColor middle;
    int lightestInk = 0; // grey
    int leastRed = 255;
};

PrintedLetter letterAt(const QImage& picture, double x, double y)
{
    PrintedLetter letter;
    const QRect around = sheetBox(picture, x - 3.0, y - 3.0, x + 15.0, y + Height + 3.0) & picture.rect();
    for (int py = around.top(); py <= around.bottom(); ++py)
        for (int px = around.left(); px <= around.right(); ++px) {
            const QColor c = picture.pixelColor(px, py);
            if (c == QColor(Qt::white))
                continue;
            letter.ink |= QRect(px, py, 1, 1);
            letter.lightestInk = std::max(letter.lightestInk, qGray(c.rgb()));
            letter.leastRed = std::min(letter.leastRed, c.red());
        }
    if (!letter.ink.isEmpty())
        letter.middle = picture.pixelColor(letter.ink.center());
    return letter;
}

// White texts of every kind print black all through their glyphs, not as
// an outline with white inside; a coloured one has its colour inside and a
// lighter edge, never a dark one.
TEST_F(PrintedTextTest, EveryTextKindPrintsFilledInThePapersColours)
{
    if (!view_.glyphTable)
        GTEST_SKIP() << "no glyph table";
    struct Row {
        const char* kind;
        double x;
        bool red;
        std::function<void(double)> add;
    };
    const double y = 150.0;
    const Row rows[] = {
        {"white text", 10.0, false, [&](double x) { place(makeText<mmText>(x, y, White)); }},
        {"white multi-line text", 40.0, false, [&](double x) { place(makeText<mmMText>(x, y, White)); }},
        {"red multi-line text", 70.0, true, [&](double x) { place(makeText<mmMText>(x, y, Red)); }},
        {"white multi-line text in a block", 100.0, false,
         [&](double x) { placeInBlock(L"Note", makeText<mmMText>(0.0, 0.0, White), x, y, White); }},
        {"red text in a block", 130.0, true,
         [&](double x) { placeInBlock(L"Label", makeText<mmText>(0.0, 0.0, Red), x, y, Red); }},
    };
    for (const Row& row : rows)
        row.add(row.x);
    const QImage picture = print();
    ASSERT_FALSE(picture.isNull());

    const int stemWidth = static_cast<int>(0.1 * Height * picture.height() / 271.272);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const PrintedLetter letter = letterAt(picture, row.x, y);
        ASSERT_FALSE(letter.ink.isEmpty());
        // The stem spans its height and more than a thin outline's width.
        EXPECT_NEAR(letter.ink.height(), Height * picture.height() / 271.272, 3.0);
        EXPECT_GT(letter.ink.width(), stemWidth);
        if (row.red) {
            EXPECT_EQ(letter.middle, QColor(Qt::red));
            EXPECT_GE(letter.leastRed, 250) << "a dark edge";
        } else {
            EXPECT_EQ(letter.middle, QColor(Qt::black));
            // No grey edge either: outline and fill print alike.
            EXPECT_EQ(letter.lightestInk, 0);
        }
    }
}

} // namespace
