// An XRECORD's data as DWG stores it (each item a group code and a value
// typed by the code's value class) decodes to the pairs a DXF file holds;
// data that does not read leaves the XRECORD undecoded.

#include "dwg/dwg_carry_dictionaries.h"
#include "dwg/dwg_decode.h"
#include "dwg/dwg_decode_objects.h"
#include "dwg_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

namespace {

// The data bytes of an XRECORD, item by item.
class XRecordItems {
public:
    // Values go in as they lie in memory, so the stream has the file's little-endian order only on
    // a little-endian host. Each call returns the object, which lets a case chain its items in
    // stream order.
    XRecordItems& code(std::uint16_t value) { return raw(&value, 2); }
    // A given length replaces the stored byte count but not the bytes written, so a case can claim
    // more text than it holds: "abc" with 40 stores 40 and then three characters.
    XRecordItems& text(std::uint16_t code, const std::string& value, std::optional<std::uint16_t> length = {})
    {
        const std::uint16_t stored = length.value_or(static_cast<std::uint16_t>(value.size()));
        const std::uint8_t codePage = 30;
        this->code(code).raw(&stored, 2).raw(&codePage, 1);
        // No closing zero is added; a case that wants one puts it in value, where size() counts
        // it.
        return raw(value.data(), value.size());
    }
    XRecordItems& real(std::uint16_t code, double value) { return this->code(code).raw(&value, 8); }
    XRecordItems& point(std::uint16_t code, double x, double y, double z)
    {
        return this->code(code).raw(&x, 8).raw(&y, 8).raw(&z, 8);
    }
    // The width written is that of T and does not follow from the code, so the caller must name
    // the type: int16_t for 70, int32_t for 90. A bare literal would deduce int.
    template <class T> XRecordItems& integer(std::uint16_t code, T value) { return this->code(code).raw(&value, sizeof value); }
    XRecordItems& binary(std::uint16_t code, const std::string& bytes)
    {
        // One byte holds the length, so a chunk must stay within 255 bytes; 256 would be stored as
        // 0.
        const auto length = static_cast<std::uint8_t>(bytes.size());
        return this->code(code).raw(&length, 1).raw(bytes.data(), bytes.size());
    }
    const std::string& bytes() const { return bytes_; }

private:
    XRecordItems& raw(const void* data, std::size_t size)
    {
        bytes_.append(static_cast<const char*>(data), size);
        return *this;
    }
    std::string bytes_;
};

// The data stream of an XRECORD holding the items: their byte count (BL),
// the bytes and, from R2000 on, the cloning flag (BS) 1; extra bytes after
// it.
Bits xrecordDataBits(const XRecordItems& items, DwgVersion version, std::size_t extra = 0)
{
    Bits bits;
    // The two bits 00 say that a full 32-bit count follows, so all the item bytes start two bits
    // off a byte boundary.
    bits.bits("00").rl(static_cast<std::uint32_t>(items.bytes().size()));
    for (const char byte : items.bytes())
        bits.byte(static_cast<std::uint8_t>(byte));
    // The bits 01 announce a short stored as one unsigned byte.
    if (version != DwgVersion::R13 && version != DwgVersion::R14)
        bits.bits("01").byte(1);
    // Zero bytes here move the end of the stream away from where the items and the flag end.
    for (std::size_t i = 0; i < extra; ++i)
        bits.byte(0);
    return bits;
}

// The pairs after the subclass marker, "code=value" joined by "; "; "not
// decoded" when the data does not read.
std::string decodedXRecord(const Bits& data, DwgVersion version)
{
    DwgObjectStreams streams;
    streams.version = version;
    streams.data = data.reader(version);
    streams.handles = Bits().bytes({0, 0}).reader(version);
    DwgXRecord xrecord;
    if (!decodeDwgXRecord(streams, xrecord))
        return "not decoded";
    DwgObject object;
    object.handle = 0x2A;
    object.owner = 0x29;
    const CarriedObject record = dwgCarriedXRecord(object, xrecord);
    std::string text;
    bool inData = false;
    for (const CarriedPair& pair : record.pairs) {
        // The test comes before the flag is set, so the AcDbXrecord marker itself stays out of the
        // text and the pair after it is the first one kept.
        if (inData)
            text += (text.empty() ? "" : "; ") + std::to_string(pair.code) + "=" + narrow(pair.value);
        inData = inData || (pair.code == 100 && pair.value == L"AcDbXrecord");
    }
    return text;
}

TEST(DwgXRecord, DataDecodesToThePairsOfItsGroupCodes)
{
    const auto R2000 = DwgVersion::R2000;
    struct Case {
        const char* what;
        XRecordItems items;
        DwgVersion version;
        std::size_t extra;
        const char* pairs;
    };
    // Every decoded case begins with 280=1, even the R14 one whose stream holds no flag. One point
    // item spreads over three codes, 10 giving 10, 20 and 30, while 20 on its own is refused. The
    // angle pi comes out as 180 degrees, references as hexadecimal, and a line feed as ^J. The
    // value 5000000000 does not fit 32 bits, and 200 would turn negative if its byte were read as
    // signed.
    const Case cases[] = {
        {"texts, numbers and a flag",
         XRecordItems()
             .text(102, "{APP")
             .text(1, "name")
             .real(40, 1.5)
             .integer<std::int16_t>(70, -2)
             .integer<std::int32_t>(90, 100000)
             .integer<std::int64_t>(160, 5000000000)
             .integer<std::uint8_t>(280, 200)
             .integer<std::uint8_t>(290, 1)
             .text(102, "}"),
         R2000, 0,
         "280=1; 102={APP; 1=name; 40=1.5; 70=-2; 90=100000; 160=5000000000; 280=200; 290=1; 102=}"},
        {"a point, a normal and an angle in radians",
         XRecordItems().point(10, 1, 2, 3).point(210, 0, 0, 1).real(50, 3.141592653589793),
         R2000, 0, "280=1; 10=1; 20=2; 30=3; 210=0; 220=0; 230=1; 50=180"},
        {"a binary chunk and references",
         XRecordItems().binary(310, std::string("\x01\xAB\xff", 3)).integer<std::uint64_t>(340, 0x1F2).integer<std::uint64_t>(360, 0),
         R2000, 0, "280=1; 310=01ABFF; 340=1F2; 360=0"},
        {"a text with a line feed, its length counting a closing zero",
         XRecordItems().text(1, std::string("a\nb\0", 4)), R2000, 0, "280=1; 1=a^Jb"},
        {"no data", XRecordItems(), R2000, 0, "280=1"},
        {"R14: no cloning flag", XRecordItems().integer<std::int16_t>(70, 3), DwgVersion::R14, 0, "280=1; 70=3"},
        {"a text longer than the data", XRecordItems().text(1, "abc", 40), R2000, 0, "not decoded"},
        {"a real cut short: four bytes of eight", XRecordItems().code(40).code(0).code(0), R2000, 0, "not decoded"},
        {"a group code of no value class", XRecordItems().real(20, 1.0), R2000, 0, "not decoded"},
        {"data not ending where the references begin", XRecordItems().integer<std::int16_t>(70, 3), R2000, 2,
         "not decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writer and reader get the same version; otherwise the flag could be present where the
        // decode expects none.
        EXPECT_EQ(decodedXRecord(xrecordDataBits(c.items, c.version, c.extra), c.version), c.pairs);
    }
}

} // namespace

// The plot style names of a real file: a dictionary with a default, whose
// default is its entry "Normal" (in capitals in R13).
TEST(DwgXRecord, APlotStyleDictionaryNamesItsDefault)
{
    for (const char* file : {"libredwg/example_2000.dwg", "libredwg/example_2004.dwg", "libredwg/example_r13.dwg", "libredwg/example_r14.dwg"}) {
        SCOPED_TRACE(file);
        // A skip leaves the whole test, so one missing file also keeps those after it from being
        // checked.
        if (!std::filesystem::exists(testdata(file)))
            GTEST_SKIP() << "no test data";
        DwgDrawing dwg;
        ASSERT_EQ(ReadDwgFile(testdata(file), dwg, nullptr), 0);
        const DwgDictionary* root = dwg.findAs<DwgDictionary>(dwg.namedObjects);
        ASSERT_NE(root, nullptr);
        const auto entry = std::find_if(root->entries.begin(), root->entries.end(),
                                        [](const auto& e) { return e.first == L"ACAD_PLOTSTYLENAME"; });
        ASSERT_NE(entry, root->entries.end());
        // An entry pairs a name with the handle its object is found by; the check against end()
        // has to come before second is read.
        const DwgDictionary* styles = dwg.findAs<DwgDictionary>(entry->second);
        ASSERT_NE(styles, nullptr);
        EXPECT_TRUE(styles->withDefault);
        const auto normal = std::find_if(styles->entries.begin(), styles->entries.end(),
                                         [](const auto& e) { return e.first == L"Normal" || e.first == L"NORMAL"; });
        ASSERT_NE(normal, styles->entries.end());
        // Both sides are handles, so the default must be the very object the entry points to.
        EXPECT_EQ(styles->defaultEntry, normal->second);
    }
}
