/*
 * Converts between lineweights and pixel widths by one formula, which the reverse conversion
 * searches rather than inverts.
 */
#include "lineweight_pixels.h"

int32_t lineWidthOfLineweight(int32_t lineWeight)
{
    return lineWeight < 0 ? 1 : lineWeight / 30 + 1;
}

int32_t lineweightOfLineWidth(int32_t lineWidth)
{
    if (lineWidth <= 1)
        return LineweightDefault;
    // Relies on ascending weights: width 3 stops at 60, since 53 still gives 2.
    for (int weight : StandardLineweights) {
        if (lineWidthOfLineweight(weight) >= lineWidth)
            return weight;
    }
    return StandardLineweights.back();
}

int32_t lineweightGivenWidth(int32_t setting, int32_t lineWidth)
{
    const bool ownWeight = setting >= 0 || setting == LineweightDefault;
    // Weight 50 given width 2 stays 50 instead of becoming 30.
    if (ownWeight && lineWidthOfLineweight(setting) == lineWidth)
        return setting;
    return lineweightOfLineWidth(lineWidth);
}
