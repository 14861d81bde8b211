// An aligned or fitted text is drawn along the span between its two points,
// whatever rotation its file gave: the pane shows the angle and height it is
// drawn at, and an edit of either moves the span's end as ROTATE and SCALE
// about the first point would.
#include "palette_fixture.h"

#include "dxf_entity_builders.h"
#include "glyph_table.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// From (0, 0) to (16, 12): 20 long, at 36.8699 degrees.
constexpr double SpanX = 16.0;
constexpr double SpanY = 12.0;

EntityHandle<mmText> readText(int alignment, double rotation, double height = 2.0)
{
    DxfTextData data;
    data.height = height;
    data.rotation = rotation;
    data.horizontal = static_cast<std::int16_t>(alignment);
    data.text = L"Span Wq";
    data.alignX = SpanX;
    data.alignY = SpanY;
    data.hasAlignPoint = true;
    DxfBuildSettings settings;
    settings.glyphs = &glyphTable();
    return static_pointer_cast<mmText>(buildDxfText(data, mmObject(), settings));
}

mmPoint secondPoint(const mmText& text)
{
    return text.pointInTextAxes(text.filePoints.secondAlong, text.filePoints.secondAcross);
}

double shownDouble(const PaletteFixture& f, PaletteRow r)
{
    double value = 0.0;
    f.grid.GetItemDouble(f.row(r), value);
    return value;
}

TEST(SpanTextRows, RotationAndHeightAreWhatIsDrawn)
{
    struct Case {
        int alignment;
        double fileRotation;
        const wchar_t* rotation;
        bool scaledToSpan; // the height shown is the one that fills the span
    };
    const Case cases[] = {
        {0, 0.0, L"0.0000", false},   {0, 30.0, L"30.0000", false}, {3, 0.0, L"36.8699", true},
        {3, 30.0, L"36.8699", true},  {5, 0.0, L"36.8699", false},  {5, 30.0, L"36.8699", false},
        {3, 300.0, L"36.8699", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << ", rotation " << c.fileRotation);
        PaletteFixture f;
        auto& text = f.add(readText(c.alignment, c.fileRotation));
        f.select({&text});
        EXPECT_EQ(f.shown(RowRotation), c.rotation);
        if (!c.scaledToSpan) {
            EXPECT_EQ(f.shown(RowHeight), L"2.0000");
            continue;
        }
        // A plain text made of the shown values covers what the aligned one draws.
        auto plain = readText(0, shownDouble(f, RowRotation), shownDouble(f, RowHeight));
        EXPECT_NE(f.shown(RowHeight), L"2.0000");
        EXPECT_NEAR(plain->extent.minX, text.extent.minX, 1e-6);
        EXPECT_NEAR(plain->extent.minY, text.extent.minY, 1e-6);
        EXPECT_NEAR(plain->extent.maxX, text.extent.maxX, 1e-6);
        EXPECT_NEAR(plain->extent.maxY, text.extent.maxY, 1e-6);
    }
}

TEST(SpanTextRows, EditsTurnAndScaleTheSpanAboutTheFirstPoint)
{
    struct Case {
        int alignment;
        double fileRotation;
        PaletteRow row;
        double value; // for the height: times the one shown
        double endX, endY;
        const wchar_t* rotation;
        double heightTimes; // the shown height after, over before
    };
    const Case cases[] = {
        {3, 30.0, RowRotation, 90.0, 0.0, 20.0, L"90.0000", 1.0},
        {5, 0.0, RowRotation, 0.0, 20.0, 0.0, L"0.0000", 1.0},
        {5, 0.0, RowRotation, -90.0, 0.0, -20.0, L"270.0000", 1.0},
        {3, 0.0, RowHeight, 2.0, 32.0, 24.0, L"36.8699", 2.0},
        {5, 30.0, RowHeight, 1.5, SpanX, SpanY, L"36.8699", 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << ", row " << c.row << " <- " << c.value);
        PaletteFixture f;
        auto& text = f.add(readText(c.alignment, c.fileRotation));
        f.select({&text});
        const double heightBefore = shownDouble(f, RowHeight);
        f.editDouble(c.row, c.row == RowHeight ? c.value * heightBefore : c.value);
        EXPECT_NEAR(text.vertices[0].x, 0.0, 1e-9);
        EXPECT_NEAR(text.vertices[0].y, 0.0, 1e-9);
        const mmPoint end = secondPoint(text);
        EXPECT_NEAR(end.x, c.endX, 1e-9);
        EXPECT_NEAR(end.y, c.endY, 1e-9);
        f.palette.refreshValues();
        EXPECT_EQ(f.shown(RowRotation), c.rotation);
        EXPECT_NEAR(shownDouble(f, RowHeight), c.heightTimes * heightBefore, 1e-9);
    }
}

} // namespace
