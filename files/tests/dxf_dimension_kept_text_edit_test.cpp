// A dimension's text kept where the file put it follows the dimension when
// the whole of it is moved, turned, scaled or mirrored, and goes where the
// program places it once a definition point is dragged.

#include "dimension.h"
#include "dimension_geometry.h"
#include "dimension_text_middle.h"
#include "dxf_entity_builders.h"
#include "dimension_record_build.h"
#include "dxf_record_fixtures.h"
#include "glyph_table.h"
#include "layer.h"
#include "view_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = DimensionPairs;

struct KindCase {
    const char* name;
    Pairs pairs;
    TextPoint filePoint; // 11, away from where the program would put the text
};

// A linear, a radius, a two-line angular and an ordinate dimension.
const std::vector<KindCase>& kinds()
{
    static const std::vector<KindCase> cases = {
        {"linear",
         {{70, "32"}, {10, "40"}, {20, "10"}, {11, "20"}, {21, "30"}, {13, "0"}, {23, "0"}, {14, "40"}, {24, "0"},
          {42, "40"}, {50, "0"}},
         {20.0, 30.0}},
        {"radius",
         {{70, "36"}, {10, "100"}, {20, "0"}, {11, "130"}, {21, "5"}, {15, "110"}, {25, "0"}, {40, "3"}},
         {130.0, 5.0}},
        {"angular",
         {{70, "34"}, {10, "25"}, {20, "8.660254037844386"}, {11, "35"}, {21, "12"}, {13, "20"}, {23, "0"},
          {14, "30"}, {24, "0"}, {15, "20"}, {25, "0"}, {16, "26.92820323027551"}, {26, "4"}},
         {35.0, 12.0}},
        {"ordinate",
         {{70, "38"}, {10, "0"}, {20, "0"}, {11, "20"}, {21, "7"}, {13, "5"}, {23, "5"}, {14, "15"}, {24, "5"}},
         {20.0, 7.0}},
    };
    return cases;
}

ViewContext plainView()
{
    ViewContext view;
    view.glyphs = &glyphTable();
    return view;
}

struct TransformCase {
    const char* name;
    std::function<void(mmDimension&, const ViewContext&)> apply;
    std::function<TextPoint(TextPoint)> map;
};

} // namespace

TEST(DimensionKeptText, ReadTextStandsAtTheFilesPointInEveryKind)
{
    for (const KindCase& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const EntityHandle<mmDimension> dimension = readAndBuildDimension(kind.pairs);
        ASSERT_NE(dimension, nullptr);
        EXPECT_TRUE(dimension->textPositionKept);
        EXPECT_LE(apart({dimension->P6.x, dimension->P6.y}, kind.filePoint), 1e-12);
        EXPECT_LE(apart(drawnTextMiddle(*dimension), kind.filePoint), 1e-9);
    }
}

TEST(DimensionKeptText, WholeDimensionTransformsCarryTheTextAlong)
{
    const mmPoint base(10.0, 20.0, 0.0);
    const TransformCase transforms[] = {
        {"move",
         [](mmDimension& d, const ViewContext& v) { d.move(7.0, -3.0, v); },
         [](TextPoint p) { return TextPoint{p.x + 7.0, p.y - 3.0}; }},
        {"rotate a quarter turn",
         [&](mmDimension& d, const ViewContext& v) { d.rotate(base, 90.0, v); },
         [&](TextPoint p) { return TextPoint{base.x - (p.y - base.y), base.y + (p.x - base.x)}; }},
        {"scale by 2",
         [&](mmDimension& d, const ViewContext& v) { d.scale(base, 2.0, 2.0, v); },
         [&](TextPoint p) { return TextPoint{base.x + 2.0 * (p.x - base.x), base.y + 2.0 * (p.y - base.y)}; }},
        {"mirror about x = 50",
         [](mmDimension& d, const ViewContext& v) { d.mirror(mmPoint(50.0, 0.0, 0.0), mmPoint(50.0, 1.0, 0.0), v); },
         [](TextPoint p) { return TextPoint{100.0 - p.x, p.y}; }},
    };
    const ViewContext view = plainView();
    for (const KindCase& kind : kinds()) {
        for (const TransformCase& transform : transforms) {
            SCOPED_TRACE(std::string(kind.name) + ", " + transform.name);
            const EntityHandle<mmDimension> dimension = readAndBuildDimension(kind.pairs);
            ASSERT_NE(dimension, nullptr);
            transform.apply(*dimension, view);
            const TextPoint expected = transform.map(kind.filePoint);
            EXPECT_TRUE(dimension->textPositionKept);
            EXPECT_LE(apart({dimension->P6.x, dimension->P6.y}, expected), 1e-9);
            EXPECT_LE(apart(drawnTextMiddle(*dimension), expected), 1e-9);
        }
    }
}

// The measurement a file gave no longer holds once the size changes.
TEST(DimensionKeptText, ScalingDropsTheFilesMeasurementMovingKeepsIt)
{
    const ViewContext view = plainView();
    const EntityHandle<mmDimension> moved = readAndBuildDimension(kinds()[0].pairs);
    const EntityHandle<mmDimension> scaled = readAndBuildDimension(kinds()[0].pairs);
    ASSERT_TRUE(moved && scaled);
    EXPECT_EQ(moved->fileGroups.measurement, 40.0);
    moved->move(5.0, 5.0, view);
    scaled->scale(mmPoint(0.0, 0.0, 0.0), 2.0, 2.0, view);
    EXPECT_EQ(moved->fileGroups.measurement, 40.0);
    EXPECT_TRUE(std::isnan(scaled->fileGroups.measurement));
}

// Dragging the first origin of the linear dimension from (0, 0) to (-10, 0):
// the line now runs from x -10 to 40 at y 10, and the text sits over its
// middle, the gap plus half the text height above it.
TEST(DimensionKeptText, DraggingADefinitionPointPlacesTheTextByTheRule)
{
    const EntityHandle<mmDimension> dimension = readAndBuildDimension(kinds()[0].pairs);
    ASSERT_NE(dimension, nullptr);
    int horizontal = 1;
    updateDimensionGeometry(*dimension, 0, mmPoint(-10.0, 0.0, 0.0), DimensionFrame{&glyphTable(), 0.0f, 0.0, 0.0},
                            horizontal);
    EXPECT_FALSE(dimension->textPositionKept);
    const TextPoint rule{15.0, 10.0 + 0.625 + 1.25};
    EXPECT_LE(apart({dimension->P6.x, dimension->P6.y}, rule), 1e-9);
    EXPECT_LE(apart(drawnTextMiddle(*dimension), rule), 1e-9);
    EXPECT_TRUE(std::isnan(dimension->fileGroups.measurement));
}
