// Whole-number values at the edges of their group's type: what the pair
// reader takes without damage is what the writer's check lets through, and
// handles keep their own rules.

#include "dxf_pair_check.h"
#include "dxf_pairs.h"
#include "opened_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct IntegerValue {
    int code;
    const char* value;
    bool read;     // the pair reader takes it without damage
    bool writable; // dxfPairWritable lets it through
};

const IntegerValue kValues[] = {
    // 16 bits, signed or unsigned: a flag word written as 0..65535 keeps its bits.
    {70, "65535", true, true},
    {70, "65536", false, false},
    {70, "-32768", true, true},
    {70, "-32769", false, false},
    {62, "70000", false, false},
    {1070, "40000", true, true},
    {1070, "70000", false, false},
    // Nothing is no number; blanks around one are allowed.
    {70, "", false, false},
    {70, " \t ", false, false},
    {70, " 7\t", true, true},
    {70, "+7", true, true},
    {70, "-", false, false},
    // Leading zeros do not count towards the range; no length wraps round.
    {70, "000000000000000000000000070", true, true},
    {62, "99999999999999999999999999999", false, false},
    // 8 bits (280-299), signed or unsigned.
    {280, "255", true, true},
    {280, "256", false, false},
    {284, "300", false, false},
    {280, "-128", true, true},
    {280, "-129", false, false},
    {290, "2", true, true},
    {290, "300", false, false},
    // 32 bits, signed as they are read.
    {90, "2147483647", true, true},
    {90, "2147483648", false, false},
    {90, "-2147483648", true, true},
    {90, "-2147483649", false, false},
    {90, "99999999999", false, false},
    {1071, "4294967295", false, false},
    {440, "33554687", true, true},
    // 64 bits.
    {160, "9223372036854775807", true, true},
    {160, "9223372036854775808", false, false},
    {160, "-9223372036854775808", true, true},
    // Handles and text are no whole numbers: the reader leaves them be.
    {105, "", true, false},
    {5, "FFFFFFFFFFFFFFFFFFFF", true, true},
    {330, "70000", true, true},
    {1005, "", true, false},
    {1, "", true, true},
};

TEST(DxfIntegerValues, EmptyAndOutOfRangeWholeNumbersAreDamaged)
{
    for (const IntegerValue& t : kValues) {
        const std::string label = std::to_string(t.code) + " \"" + t.value + "\"";
        DxfHandle c = dxfOpenReadBuffer(std::to_string(t.code) + "\n" + t.value + "\n0\nEOF\n");
        ASSERT_TRUE(dxfReadPair(*c)) << label;
        EXPECT_EQ(c->pairCode, t.code) << label;
        EXPECT_EQ(c->pairValue, t.value) << label;
        EXPECT_EQ(c->pairDamaged, !t.read) << label;
        // The pair after is read in step whatever this value was.
        ASSERT_TRUE(dxfReadPair(*c)) << label;
        EXPECT_EQ(c->pairValue, "EOF") << label;

        const std::string value = t.value;
        EXPECT_EQ(dxfPairWritable(t.code, std::wstring(value.begin(), value.end())), t.writable) << label;
    }
}

// A layer's colour beyond the palette is a packed RGB value, read whole by
// an open; the same number on an entity damages it.
TEST(DxfIntegerValues, ALayerColourHoldsAPackedRgbValue)
{
    ScopedTempDir env;
    SavedLineTypes lineTypes;
    const std::filesystem::path path = env.file("packed.dxf");
    std::ofstream(path, std::ios::binary)
        << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n"
           "0\nLAYER\n2\nPacked\n70\n0\n62\n16711680\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n"
           "0\nLINE\n8\nPacked\n10\n0.0\n20\n0.0\n11\n1.0\n21\n1.0\n"
           "0\nLINE\n8\nPacked\n62\n16711680\n10\n0.0\n20\n0.0\n11\n2.0\n21\n2.0\n"
           "0\nENDSEC\n0\nEOF\n";
    startSessionLineTypes();
    OpenedDrawing opened(path);
    ASSERT_TRUE(opened.opened);
    EXPECT_EQ(opened.named, L"1 LINE (damaged); ");
    const Layer* layer = nullptr;
    for (const auto& [id, each] : opened.drawing.layers)
        if (each.name == L"Packed")
            layer = &each;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->colorIndex, 16711680);
    EXPECT_EQ(layer->colorName, L"0,0,255");
}

} // namespace
