// A DIMENSION's extended data, read from the bits as the file stores it,
// and the overrides its ACAD DSTYLE list gives.

#include "dwg/dwg_dimension_overrides.h"
#include "dwg/dwg_extended_data.h"
#include "dwg_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A block of extended data: a BS size (as an RC), the application's handle
// (code 5, one byte) and the items' bytes. An RC size of 0 ends the data.
void addBlock(Bits& bits, uint8_t application, const std::vector<uint8_t>& items)
{
    bits.bits("01").byte(static_cast<uint8_t>(items.size())).byte(0x51).byte(application);
    for (const uint8_t b : items)
        bits.byte(b);
}

std::vector<uint8_t> text(const std::string& value)
{
    std::vector<uint8_t> item = {0, static_cast<uint8_t>(value.size()), 0x1E, 0x00};
    for (const char c : value)
        item.push_back(static_cast<uint8_t>(c));
    return item;
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    for (const uint8_t byte : b)
        a.push_back(byte);
    return a;
}

std::vector<uint8_t> real(double value)
{
    std::vector<uint8_t> item = {40, 0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(item.data() + 1, &value, 8);
    return item;
}

std::vector<uint8_t> integer(int16_t value)
{
    return {70, static_cast<uint8_t>(value), static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8)};
}

const std::vector<uint8_t> kOpen = {2, 0};
const std::vector<uint8_t> kClose = {2, 1};

// A DSTYLE list of DIMCLRT 3, DIMTXT 2.5, DIMTXSTY (by handle 0x44), then
// a point (1.5, -2, 0) and a binary chunk.
std::vector<uint8_t> dstyle()
{
    const std::vector<uint8_t> reference = {5, 0, 0, 0, 0, 0, 0, 0, 0x44};
    std::vector<uint8_t> point = {10};
    point.resize(25, 0);
    const double xy[2] = {1.5, -2.0};
    std::memcpy(point.data() + 1, xy, sizeof xy);
    return text("DSTYLE") + kOpen + integer(178) + integer(3) + integer(140) + real(2.5) + integer(340) +
           reference + kClose + point + std::vector<uint8_t>{4, 2, 0xAB, 0xCD} +
           std::vector<uint8_t>{71, 0x10, 0x27, 0, 0};
}

} // namespace

TEST(DwgExtendedData, ItemsAsDxfGivesThem)
{
    Bits bits;
    addBlock(bits, 0x12, dstyle());
    addBlock(bits, 0x13, text("other"));
    bits.bits("10");
    DwgBitReader reader = bits.reader();
    std::vector<DwgExtendedData> data;
    ASSERT_TRUE(readDwgExtendedData(reader, data));
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].application, 0x12u);
    std::vector<std::string> items;
    for (const DwgExtendedDataItem& item : data[0].items)
        items.push_back(std::to_string(item.code) + " " + narrow(item.text) + " " + std::to_string(item.number) + " " +
                        hexHandle(item.handle));
    const std::vector<std::string> expected = {
        "1000 DSTYLE 0.000000 0", "1002 { 0.000000 0", "1070  178.000000 0", "1070  3.000000 0",
        "1070  140.000000 0",     "1040  2.500000 0",  "1070  340.000000 0", "1005  0.000000 44",
        "1002 } 0.000000 0",      "1010  0.000000 0",  "1004  0.000000 0",   "1071  10000.000000 0",
    };
    EXPECT_EQ(items, expected);
    const DwgExtendedDataItem& point = data[0].items[9];
    EXPECT_EQ(point.point.x, 1.5);
    EXPECT_EQ(point.point.y, -2.0);
    EXPECT_EQ(point.point.z, 0.0);
    EXPECT_EQ(data[0].items[10].bytes, "\xAB\xCD");
    EXPECT_EQ(data[1].application, 0x13u);
}

TEST(DwgExtendedData, ItemsRunningPastTheirBlockFail)
{
    const std::vector<std::vector<uint8_t>> cases = {
        {0, 9, 0x1E, 0, 'a'},  // a text longer than its block
        {40, 0, 0},            // a real cut off
        {5, 0, 0, 0},          // a handle cut off
        {4, 9, 1},             // a binary chunk cut off
        {99},                  // no such item
    };
    for (const std::vector<uint8_t>& items : cases) {
        Bits bits;
        addBlock(bits, 0x12, items);
        bits.bits("10");
        DwgBitReader reader = bits.reader();
        std::vector<DwgExtendedData> data;
        EXPECT_FALSE(readDwgExtendedData(reader, data)) << static_cast<int>(items.front());
    }
}

TEST(DwgExtendedData, TheAcadStyleListOverridesWithReferencesByName)
{
    DwgDrawing dwg;
    DwgAppId acad;
    acad.entry.name = L"ACAD";
    addDwgObject(dwg, 0x12, DwgTypeAppId, DwgObjectKind::Object, acad);
    DwgAppId other;
    other.entry.name = L"OTHER";
    addDwgObject(dwg, 0x13, DwgTypeAppId, DwgObjectKind::Object, other);
    DwgTextStyle notes;
    notes.entry.name = L"Notes";
    addDwgObject(dwg, 0x44, DwgTypeStyle, DwgObjectKind::Object, notes);

    Bits bits;
    addBlock(bits, 0x13, dstyle()); // another application's list is not the style's
    addBlock(bits, 0x12, dstyle());
    bits.bits("10");
    DwgBitReader reader = bits.reader();
    DwgDimension dimension;
    ASSERT_TRUE(readDwgExtendedData(reader, dimension.extendedData));
    const std::vector<DimStyleVariable> overrides = dwgDimStyleOverrides(dwg, dimension);
    ASSERT_EQ(overrides.size(), 3u);
    EXPECT_EQ(overrides[0].code, 178);
    EXPECT_EQ(overrides[0].number, 3.0);
    EXPECT_EQ(overrides[1].code, 140);
    EXPECT_EQ(overrides[1].number, 2.5);
    EXPECT_EQ(overrides[2].code, 340);
    EXPECT_EQ(overrides[2].text, L"Notes");

    // A reference to what the file lacks is left out, as a DXF file's is.
    dwg.objects.clear();
    dwg.indexByHandle.clear();
    addDwgObject(dwg, 0x12, DwgTypeAppId, DwgObjectKind::Object, acad);
    EXPECT_EQ(dwgDimStyleOverrides(dwg, dimension).size(), 2u);
}
