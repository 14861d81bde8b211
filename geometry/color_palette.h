#pragma once

#include <cstdint>
#include <string>

// The 256-colour palette: red, green, blue per colour index (0 is black,
// 7 white, 250..255 greys). Shared read-only by everything that maps colour
// indexes to RGB and back.
extern const std::uint8_t colorPalette[256][3];

// The palette entry packed as R | G << 8 | B << 16; 0 (black) for an index
// outside 0..255.
std::uint32_t colorIndexToRgb(int index);

// The palette index 1..255 nearest to the packed colour (least squared
// distance; the lowest index of equals).
int nearestColorIndex(std::uint32_t rgb);

// Set above the 24 colour bits of an entity's packed colour when a file gave
// it as a true colour that its palette index matches exactly: a save writes
// it as a true colour again. Whatever draws a colour reads the low 24 bits.
inline constexpr std::uint32_t TrueColorMark = 0x1000000;

// "R,G,B" in decimal, red taken from the low byte.
std::string formatRgb(std::uint32_t rgb);

// How a colour is named to the user: the seven standard colours by name
// ("Red" for index 1 ... "White" for 7), other palette indexes by their
// number ("30"), anything else as "R,G,B" of the packed colour.
std::string colorIndexName(int index, std::uint32_t rgb);
