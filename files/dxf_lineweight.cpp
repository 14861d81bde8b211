#include "dxf_lineweight.h"

#include <array>
#include <cstdlib>

namespace {

constexpr std::array<int, 24> standardLineweights = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                                     53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

int nearestStandard(int value)
{
    int best = standardLineweights.front();
    for (int w : standardLineweights) {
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
