#include "printed_line_width.h"

#include "object.h"
#include "render_flags.h"

#include <algorithm>
#include <cmath>

int lineweightHundredths(const mmObject& entity)
{
    if (entity.lineWeightSetting >= 0)
        return entity.lineWeightSetting;
    return std::max<int>(entity.lineWeight, 0) * 10;
}

int printedLineDots(int hundredthsMm, double dotsPerMm)
{
    const double dots = std::max(hundredthsMm, 0) / 100.0 * dotsPerMm;
    return std::max(1, static_cast<int>(std::lround(dots)));
}

int drawnLineWidth(const mmObject& entity)
{
    const double dotsPerMm = renderFlags().paperDotsPerMm;
    if (dotsPerMm > 0.0)
        return printedLineDots(lineweightHundredths(entity), dotsPerMm);
    return entity.lineWeight;
}
