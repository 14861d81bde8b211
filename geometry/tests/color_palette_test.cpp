/*
 * Checks a 256 entry colour table, its lookup by index and the text form of a packed colour, where
 * red is the lowest byte. Picked entries test the lookup, while a pattern over the hue blocks
 * covers the table itself.
 */
#include "color_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// Channels are not masked, so each must be 0 to 255 or it spills into the next byte.
std::uint32_t rgb(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; }

TEST(ColorPalette, IndexToRgb)
{
    struct Case {
        const char* name;
        int index;
        std::uint32_t expected;
    };
    // Indices outside 0 to 255 give 0, which is also the value of black.
    const Case cases[] = {
        {"black", 0, 0},
        {"red is the low byte", 1, 0x0000FF},
        {"blue is the third byte", 5, 0xFF0000},
        {"white", 7, 0xFFFFFF},
        {"dark grey", 8, rgb(65, 65, 65)},
        {"pale red", 11, rgb(255, 170, 170)},
        {"darkest pale hue", 249, rgb(79, 53, 59)},
        {"first grey", 250, rgb(51, 51, 51)},
        {"last entry", 255, rgb(179, 179, 179)},
        {"by layer", 256, 0},
        {"far beyond", 100000, 0},
        {"negative", -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorIndexToRgb(c.index), c.expected) << c.name;
}

// Catches a mistyped entry: 24 hues in steps of ten, each at five levels of
// its strongest channel, alternating full (some channel 0) and pale.
TEST(ColorPalette, HueBlocksFollowTheirPattern)
{
    const int levels[5] = {255, 189, 129, 104, 79};
    for (int i = 10; i < 250; ++i) {
        const std::uint8_t* c = colorPalette[i];
        const int strongest = std::max({c[0], c[1], c[2]});
        const int weakest = std::min({c[0], c[1], c[2]});
        // The last digit picks the level: 249 ends in 9, 9 / 2 is 4, and levels[4] is 79.
        EXPECT_EQ(strongest, levels[(i % 10) / 2]) << "index " << i;
        if (i % 2 == 0)
            EXPECT_EQ(weakest, 0) << "index " << i;
        else
            EXPECT_GT(weakest, 0) << "index " << i;
    }
    for (int i = 250; i < 256; ++i)
        EXPECT_TRUE(colorPalette[i][0] == colorPalette[i][1] && colorPalette[i][1] == colorPalette[i][2]) << i;
}

TEST(ColorPalette, FormatRgbPutsRedFirst)
{
    EXPECT_EQ(formatRgb(rgb(255, 170, 170)), "255,170,170");
    EXPECT_EQ(formatRgb(colorIndexToRgb(11)), "255,170,170");
    EXPECT_EQ(formatRgb(rgb(1, 2, 3)), "1,2,3");
    EXPECT_EQ(formatRgb(0), "0,0,0");
    // Bits above the blue byte must not reach the text.
    EXPECT_EQ(formatRgb(0xFF000000u | rgb(9, 8, 7)), "9,8,7");
}

} // namespace
