// An INSERT's ATTRIB records moved, turned, scaled and raised as texts: a
// record stored facing down (extrusion (0, 0, -1), x and z negated, angle
// mirrored, as mirrored references are written) lands where the same text
// stored facing up lands.
#include "block_ref_attributes.h"

#include "block_ref.h"
#include "layer.h"
#include "text.h"
#include "view_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

double pairValue(const CarriedRecord& record, int code, double fallback)
{
    for (const CarriedPair& pair : record.pairs)
        if (pair.code == code)
            return std::stod(pair.value);
    return fallback;
}

// The text left-aligned at (x, y, z) with its baseline at angle degrees, in
// world axes, stored facing up or down.
CarriedRecord attribute(double x, double y, double z, double angle, bool down)
{
    const auto number = [](double v) { return std::to_wstring(v); };
    CarriedRecord record;
    record.pairs = {{0, L"ATTRIB"},
                    {10, number(down ? -x : x)},
                    {20, number(y)},
                    {30, number(down ? -z : z)},
                    {40, L"2"},
                    {1, L"Door 7"},
                    {50, number(down ? 180.0 - angle : angle)}};
    if (down)
        record.pairs.insert(record.pairs.end(), {{210, L"0"}, {220, L"0"}, {230, L"-1"}});
    return record;
}

struct WorldText {
    double x, y, z, angle;
};

WorldText worldOf(const CarriedRecord& record)
{
    const bool down = pairValue(record, 230, 1.0) < 0.0;
    const double side = down ? -1.0 : 1.0;
    const double angle = pairValue(record, 50, 0.0);
    return {side * pairValue(record, 10, 0.0), pairValue(record, 20, 0.0), side * pairValue(record, 30, 0.0),
            down ? 180.0 - angle : angle};
}

double turnDifference(double a, double b)
{
    return std::remainder(a - b, 360.0);
}

TEST(AttributeRecordEdits, AFacingDownRecordLandsWhereTheSameTextFacingUpLands)
{
    const ViewContext view;
    const mmPoint base(2.0, -3.0, 0.0);
    const struct {
        const char* name;
        std::function<void(mmTextBase&)> edit;
        double dz;
        WorldText expected; // of the text at (10, 5, 1) at 30 degrees
    } rows[] = {
        {"move", [&](mmTextBase& t) { t.move(4.0, -2.0, view); }, 0.0, {14.0, 3.0, 1.0, 30.0}},
        // A quarter turn about (2, -3).
        {"rotate", [&](mmTextBase& t) { t.rotate(base, 90.0, view); }, 0.0, {-6.0, 5.0, 1.0, 120.0}},
        // A uniform scale takes the height too, about the base's z 0.
        {"scale", [&](mmTextBase& t) { t.scale(base, 2.0, 2.0, view); }, 0.0, {18.0, 13.0, 2.0, 30.0}},
        {"raise", [](mmTextBase&) {}, 2.5, {10.0, 5.0, 3.5, 30.0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<CarriedRecord> up{attribute(10.0, 5.0, 1.0, 30.0, false)};
        std::vector<CarriedRecord> down{attribute(10.0, 5.0, 1.0, 30.0, true)};
        for (auto* records : {&up, &down}) {
            editAttributesAsText(*records, view, row.edit);
            if (row.dz != 0.0)
                raiseAttributes(*records, row.dz);
        }
        const WorldText got[] = {worldOf(up[0]), worldOf(down[0])};
        for (const WorldText& text : got) {
            EXPECT_NEAR(text.x, row.expected.x, 1e-9);
            EXPECT_NEAR(text.y, row.expected.y, 1e-9);
            EXPECT_NEAR(text.z, row.expected.z, 1e-9);
            EXPECT_NEAR(turnDifference(text.angle, row.expected.angle), 0.0, 1e-9);
        }
    }
}

TEST(AttributeRecordEdits, AnAngleTheEditLeavesAloneStaysAsRead)
{
    const ViewContext view;
    std::vector<CarriedRecord> down{attribute(10.0, 5.0, 0.0, 30.1, true)};
    const std::wstring before = down[0].pairs[6].value;
    editAttributesAsText(down, view, [&](mmTextBase& t) { t.move(1.0, 1.0, view); });
    EXPECT_EQ(down[0].pairs[6].value, before);
}

} // namespace

// The text an ATTRIB record shows: placed and mirrored as the file means
// it, with its own look; an invisible one is not shown.
TEST(AttributeTexts, EachRecordShowsTheTextItsGroupsDescribe)
{
    const auto record = [](std::vector<CarriedPair> own) {
        CarriedRecord r;
        r.pairs = {{0, L"ATTRIB"}, {1, L"HHH"}, {40, L"2"}};
        r.pairs.insert(r.pairs.end(), own.begin(), own.end());
        r.layerId = 7;
        return r;
    };
    const struct {
        const char* what;
        CarriedRecord record;
        double x, y, rotation;
        bool backward, upsideDown, shown;
        int colorSetting;
    } rows[] = {
        {"plain", record({{10, L"5"}, {20, L"6"}, {50, L"30"}}), 5, 6, 30, false, false, true, 256},
        // Facing down: x mirrored, baseline turned to 180 - angle, letters
        // hanging from it so that they keep their side.
        {"facing down", record({{10, L"-5"}, {20, L"6"}, {50, L"30"}, {210, L"0"}, {220, L"0"}, {230, L"-1"}}), 5, 6,
         150, false, true, true, 256},
        {"backward", record({{10, L"5"}, {20, L"6"}, {71, L"2"}}), 5, 6, 0, true, false, true, 256},
        {"upside down", record({{10, L"5"}, {20, L"6"}, {71, L"4"}}), 5, 6, 0, false, true, true, 256},
        {"invisible, red", record({{10, L"5"}, {20, L"6"}, {70, L"1"}, {62, L"1"}}), 5, 6, 0, false, false, false, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::unique_ptr<mmText> text = attributeTextOf(row.record, nullptr);
        ASSERT_EQ(text->vertices.count, 1);
        EXPECT_NEAR(text->vertices[0].x, row.x, 1e-12);
        EXPECT_NEAR(text->vertices[0].y, row.y, 1e-12);
        EXPECT_NEAR(text->rotation, row.rotation, 1e-12);
        EXPECT_EQ(text->backward, row.backward);
        EXPECT_EQ(text->upsideDown, row.upsideDown);
        EXPECT_EQ(text->shown, row.shown);
        EXPECT_EQ(text->colorSetting, row.colorSetting);
        EXPECT_EQ(text->layerId, 7);
        EXPECT_EQ(text->text, L"HHH");
    }

    // Centred on its alignment point, a backward text starts to its right.
    for (const bool backward : {false, true}) {
        SCOPED_TRACE(backward ? "backward" : "forward");
        const std::unique_ptr<mmText> centred = attributeTextOf(
            record({{10, L"0"}, {20, L"0"}, {11, L"20"}, {21, L"6"}, {72, L"1"}, {71, backward ? L"2" : L"0"}}),
            nullptr);
        EXPECT_EQ(centred->vertices[0].x < 20.0, !backward);
        EXPECT_NEAR(centred->vertices[0].y, 6.0, 1e-12);
    }
}

// A reference shows its attributes with the layer rules: by layer they take
// their layer's colour, on a layer frozen or off they are hidden and take
// no room; a move keeps what the layers made of them.
TEST(AttributeTexts, AReferenceShowsThemByTheirLayers)
{
    DrawingData drawing;
    Layer shown = Layer::makeDefault(7, L"SHOWN");
    shown.color = 0x0000FF;
    Layer frozen = Layer::makeDefault(8, L"FROZEN");
    frozen.frozen = true;
    Layer off = Layer::makeDefault(9, L"OFF");
    off.shown = false;
    for (const Layer& layer : {shown, frozen, off})
        drawing.layers[layer.id] = layer;
    mmBlockRef reference;
    reference.setInsertionPoint(0.0, 0.0, 0.0);
    for (const auto& [layerId, x] : {std::pair{7, 100}, std::pair{8, 200}, std::pair{9, 300}}) {
        CarriedRecord record;
        record.pairs = {{0, L"ATTRIB"}, {10, std::to_wstring(x)}, {20, L"0"}, {40, L"2"}, {1, L"HHH"}};
        record.layerId = layerId;
        reference.attributes.push_back(record);
    }
    reference.attributes.push_back(CarriedRecord{{{0, L"SEQEND"}}});
    reference.applyLayerProperties(drawing);

    ASSERT_EQ(reference.attributeTexts.size(), 3u);
    EXPECT_TRUE(reference.attributeTexts[0]->shown);
    EXPECT_EQ(reference.attributeTexts[0]->color, 0x0000FF);
    EXPECT_FALSE(reference.attributeTexts[1]->shown);
    EXPECT_FALSE(reference.attributeTexts[2]->shown);
    // The extents reach the shown one alone.
    EXPECT_NEAR(reference.extent.minX, 100.0, 0.01);
    EXPECT_LT(reference.extent.maxX, 110.0);

    const ViewContext view;
    reference.move(5.0, 1.0, view);
    EXPECT_NEAR(reference.attributeTexts[0]->vertices[0].x, 105.0, 0.01);
    EXPECT_NEAR(reference.attributeTexts[0]->vertices[0].y, 1.0, 1e-9);
    EXPECT_EQ(reference.attributeTexts[0]->color, 0x0000FF);
    EXPECT_FALSE(reference.attributeTexts[1]->shown);
}
