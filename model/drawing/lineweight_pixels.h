#pragma once

#include <array>
#include <cstdint>

// The standard lineweights in hundredths of a millimetre, 0 to 2.11 mm.
inline constexpr std::array<int, 24> StandardLineweights = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                                            53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// The settings that are no lineweight of their own.
inline constexpr int32_t LineweightByLayer = -1;
inline constexpr int32_t LineweightByBlock = -2;
inline constexpr int32_t LineweightDefault = -3;

// The pixel width a lineweight in hundredths of a millimetre is drawn with on
// screen, whoever gives it (the entity, its layer, a block, the default):
// a thirtieth of it plus one, so that up to 0.29 mm draws 1 pixel, 0.50 mm 2
// and 2.11 mm 8. Every negative setting (by layer, by block, default) gives 1.
int32_t lineWidthOfLineweight(int32_t lineWeight);

// The lineweight a pixel width stands for where a width is given in pixels
// (the Properties row, modules): the default for 1 or less, else the
// thinnest standard lineweight drawn that wide, 2.11 mm beyond 8 pixels.
int32_t lineweightOfLineWidth(int32_t lineWidth);

// A pixel width given over a lineweight setting: the setting while it is a
// lineweight drawn that wide (a width read and given back changes nothing),
// else the lineweight of that width.
int32_t lineweightGivenWidth(int32_t setting, int32_t lineWidth);
