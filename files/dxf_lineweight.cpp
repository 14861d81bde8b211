/*
 * Snaps a lineweight to the closest entry of the standard table; entities keep the three special
 * negative codes, while on layers a negative value becomes the default.
 */
#include "dxf_lineweight.h"

#include "lineweight_pixels.h"

#include <cstdlib>

namespace {

int nearestStandard(int value)
{
    int best = StandardLineweights.front();
    for (int w : StandardLineweights) {
        // Strictly closer, so on a tie the entry met first stays.
        if (std::abs(w - value) < std::abs(best - value))
            best = w;
    }
    return best;
}

} // namespace

int dxfLineweight(int value)
{
    if (value == DxfLineweightByLayer || value == DxfLineweightByBlock || value == DxfLineweightDefault)
        return value;
    if (value < 0)
        return DxfLineweightDefault;
    return nearestStandard(value);
}

int dxfLayerLineweight(int value)
{
    if (value < 0)
        return DxfLineweightDefault;
    return nearestStandard(value);
}
