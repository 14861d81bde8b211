/*
 * Checks how carried SOLID and TRACE records turn into four-cornered fills, first as data and then
 * as pixels. Both tests build their input with the same helper, from group code and text pairs.
 * The first calls the conversion directly on a table of records; the second adds one record to the
 * model space and renders it.
 */
#include "carried_fills.h"

#include "carried_records.h"
#include "color_palette.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Layer 0 is the default, so a record without a colour pair is expected in that layer's colour.
CarriedRecord record(std::vector<CarriedPair> pairs, int layerId = 0)
{
    CarriedRecord r;
    r.pairs = std::move(pairs);
    r.layerId = layerId;
    return r;
}

TEST(CarriedFills, SolidAndTraceRecordsBecomeFilledCorners)
{
    DrawingData drawing;
    drawing.reset(); // layer "0", id 0, shown
    Layer hidden = Layer::makeDefault(1, L"hidden");
    hidden.shown = false;
    drawing.layers.emplace(1, hidden);
    const int layerColour = drawing.layers.at(0).color;

    struct Row {
        const char* name;
        CarriedRecord record;
        bool drawn;
        double x[4], y[4];
        int rgb;
    };
    // Corners zigzag: (0,0), (4,0), then (0,3), (4,3), so 3 lies above 1 and not next to 2 on the
    // outline.
    const std::vector<CarriedPair> square = {{10, L"0"}, {20, L"0"}, {11, L"4"}, {21, L"0"},
                                             {12, L"0"}, {22, L"3"}, {13, L"4"}, {23, L"3"}};
    auto with = [&](const wchar_t* kind, std::vector<CarriedPair> extra) {
        std::vector<CarriedPair> pairs = {{0, kind}};
        pairs.insert(pairs.end(), square.begin(), square.end());
        pairs.insert(pairs.end(), extra.begin(), extra.end());
        return record(pairs);
    };
    const Row rows[] = {
        {"solid by layer", with(L"SOLID", {}), true, {0, 4, 0, 4}, {0, 0, 3, 3}, layerColour},
        {"trace in red", with(L"TRACE", {{62, L"1"}}), true, {0, 4, 0, 4}, {0, 0, 3, 3}, static_cast<int>(colorIndexToRgb(1))},
        // 420 packs red highest; the drawing packs it lowest.
        {"true colour", with(L"SOLID", {{62, L"1"}, {420, L"1193046"}}), true, {0, 4, 0, 4}, {0, 0, 3, 3}, 0x563412},
        {"facing down: x mirrored", with(L"SOLID", {{210, L"0"}, {220, L"0"}, {230, L"-1"}}), true, {0, -4, 0, -4},
         {0, 0, 3, 3}, layerColour},
        {"triangle without corner 4",
         record({{0, L"SOLID"}, {10, L"0"}, {20, L"0"}, {11, L"4"}, {21, L"0"}, {12, L"0"}, {22, L"3"}}), true,
         {0, 4, 0, 0}, {0, 0, 3, 3}, layerColour},
        {"on a hidden layer", record({{0, L"SOLID"}}, 1), false, {}, {}, 0},
        {"another kind", record({{0, L"LEADER"}}), false, {}, {}, 0},
    };
    for (const Row& row : rows) {
        CarriedFill fill;
        // A refused record ends its row here, as its fill holds nothing to compare.
        ASSERT_EQ(carriedFillOf(row.record, drawing, fill), row.drawn) << row.name;
        if (!row.drawn)
            continue;
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(fill.x[i], row.x[i]) << row.name << " corner " << i;
            EXPECT_DOUBLE_EQ(fill.y[i], row.y[i]) << row.name << " corner " << i;
        }
        EXPECT_EQ(fill.rgb, row.rgb) << row.name;
    }
}

class CarriedFillsRender : public RenderTest {};

// Corners 1, 2, 3, 4 of a square run round it as 1, 2, 4, 3: the whole
// square is filled, not a bow tie.
TEST_F(CarriedFillsRender, ASolidFillsItsWholeOutlineInItsColour)
{
    drawing_.carried.add(&drawing_.model, CarriedRecords::kSpaceItself,
                         record({{0, L"SOLID"}, {62, L"1"}, {10, L"-50"}, {20, L"-50"}, {11, L"50"}, {21, L"-50"},
                                 {12, L"-50"}, {22, L"50"}, {13, L"50"}, {23, L"50"}}));
    renderDirect(view_);
    Picture picture(gl_);
    // The square covers pixels 78 to 178 both ways. Joined as 1, 2, 3, 4 it would cross at the
    // centre and leave the left and right samples, (88,128) and (168,128), unfilled.
    const std::pair<int, int> inside[] = {{128, 128}, {88, 128}, {168, 128}, {128, 88}, {128, 168}};
    for (const auto& [x, y] : inside)
        EXPECT_EQ(picture.rgb(x, y), 0xFF0000u) << x << ", " << y;
    EXPECT_EQ(picture.rgb(20, 20), White);
}

} // namespace
