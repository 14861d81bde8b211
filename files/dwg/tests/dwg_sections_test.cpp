/*
 * Checks the readers of DWG sections on small byte arrays built by hand, so no drawing file is
 * needed. Object map pages are assembled with their checksums and read back into handles and
 * offsets; one such location is then resolved to an object in raw data. The measurement value is
 * read from a section of its own. Damaged or short input must be refused with false or -1.
 */
#include "dwg/dwg_sections.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One object map page: big-endian size (itself included), the pairs, and a
// big-endian CRC over size and pairs.
void appendPage(std::vector<uint8_t>& map, const std::vector<uint8_t>& pairs)
{
    // The map may already hold earlier pages, and the CRC covers this page alone.
    const std::size_t start = map.size();
    // The size counts its own two bytes but not the CRC: 8 bytes of pairs give 10, and the page
    // takes 12.
    const std::size_t size = pairs.size() + 2;
    map.push_back(static_cast<uint8_t>(size >> 8));
    map.push_back(static_cast<uint8_t>(size));
    map.insert(map.end(), pairs.begin(), pairs.end());
    const uint16_t crc = dwgCrc16(0xC0C1, map.data() + start, size);
    map.push_back(static_cast<uint8_t>(crc >> 8));
    map.push_back(static_cast<uint8_t>(crc));
}

} // namespace

TEST(DwgObjectMap, DeltasRestartOnEveryPage)
{
    std::vector<uint8_t> map;
    // Handle deltas are unsigned (0x4C is 76, not negative); offset deltas
    // are signed (0x41 is -1, 0x85 0x4B is -1413).
    appendPage(map, {0x01, 0x82, 0x24, 0x4C, 0x41, 0x01, 0x85, 0x4B});
    appendPage(map, {0x05, 0x10});
    // A page without pairs, size 2, ends the map.
    appendPage(map, {});
    std::vector<DwgObjectLocation> locations;
    ASSERT_TRUE(readDwgObjectMap(map, locations));
    ASSERT_EQ(locations.size(), 4u);
    EXPECT_EQ(locations[0].handle, 1u);
    // Low seven bits come first: 0x82 0x24 is 2 + 36 * 128 = 4610.
    EXPECT_EQ(locations[0].offset, 4610);
    EXPECT_EQ(locations[1].handle, 77u);
    EXPECT_EQ(locations[1].offset, 4609);
    EXPECT_EQ(locations[2].handle, 78u);
    EXPECT_EQ(locations[2].offset, 4609 - 1413);
    // Both sums restart on the second page; carried over, the handle would be 83.
    EXPECT_EQ(locations[3].handle, 5u);
    EXPECT_EQ(locations[3].offset, 16);
}

TEST(DwgObjectMap, DamagedMapsFail)
{
    std::vector<uint8_t> good;
    appendPage(good, {0x01, 0x10});
    appendPage(good, {});

    std::vector<uint8_t> badCrc = good;
    // Byte 3 is the offset delta, so the stored CRC no longer fits.
    badCrc[3] ^= 1;
    std::vector<uint8_t> noEnd;
    appendPage(noEnd, {0x01, 0x10});
    std::vector<uint8_t> cutPair;
    // 0x90 announces another byte, but the page ends there; its CRC is right.
    appendPage(cutPair, {0x01, 0x90});
    appendPage(cutPair, {});
    std::vector<uint8_t> pageTooLong = good;
    // Claims 64 bytes where the whole map has 10.
    pageTooLong[1] = 0x40;
    // Offsets that run off the range of a file.
    std::vector<uint8_t> overflow;
    // Each offset delta is 2^62 - 1, under a valid CRC.
    appendPage(overflow, {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 0x01, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 0xFF, 0xFF, 0x3F});
    appendPage(overflow, {});

    std::vector<DwgObjectLocation> locations;
    EXPECT_TRUE(readDwgObjectMap(good, locations));
    for (const auto* map : {&badCrc, &noEnd, &cutPair, &pageTooLong, &overflow}) {
        EXPECT_FALSE(readDwgObjectMap(*map, locations));
    }
    EXPECT_FALSE(readDwgObjectMap({}, locations));
}

TEST(DwgObjectMap, ObjectsMustLieInsideTheData)
{
    // MS size 3, three data bytes (type BS "01" + RC 0x13 = LINE) and a CRC.
    const std::vector<uint8_t> data = {0xAA, 0x03, 0x00, 0x44, 0xC0, 0x00, 0x12, 0x34};
    DwgObjectEntry entry;
    ASSERT_TRUE(locateDwgObject(data, {0x20, 1}, DwgVersion::R2000, entry));
    EXPECT_EQ(entry.handle, 0x20u);
    EXPECT_EQ(entry.type, DwgTypeLine);
    EXPECT_EQ(entry.start, 1u);
    // The location points at the size field; the entry's offset points past its two bytes, at the
    // object's data.
    EXPECT_EQ(entry.offset, 3u);
    EXPECT_EQ(entry.size, 3u);

    EXPECT_FALSE(locateDwgObject(data, {0x20, -1}, DwgVersion::R2000, entry));
    // 8 is the data's length, one past its last byte.
    EXPECT_FALSE(locateDwgObject(data, {0x20, 8}, DwgVersion::R2000, entry));
    // Without room for the CRC after the object.
    const std::vector<uint8_t> noCrc(data.begin(), data.end() - 1);
    EXPECT_FALSE(locateDwgObject(noCrc, {0x20, 1}, DwgVersion::R2000, entry));
}

TEST(DwgTemplate, MeasurementFollowsTheDescription)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> section;
        int measurement;
    };
    // A little-endian 16-bit description length comes first, so a length of 3 puts the value at
    // byte 5.
    const Case cases[] = {
        {"metric, no description", {0, 0, 1, 0}, 1},
        {"imperial, no description", {0, 0, 0, 0}, 0},
        {"a description before the value", {3, 0, 'a', 'b', 'c', 1, 0}, 1},
        {"no section", {}, -1},
        {"the value cut off", {3, 0, 'a', 'b', 'c', 1}, -1},
        {"a description longer than the section", {0xFF, 0xFF, 1, 0}, -1},
        {"no measurement value", {0, 0, 2, 0}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readDwgMeasurement(c.section), c.measurement) << c.what;
}
