/*
 * Turns an entity's lineweight into the width it is drawn with. On paper the weight, from the
 * entity or its layer, becomes device dots; elsewhere the entity's pixel width is used as it is.
 */
#include "printed_line_width.h"

#include "layer.h"
#include "object.h"
#include "render_flags.h"

#include <algorithm>
#include <cmath>

namespace {

// Not owned: the map must outlive its use here.
const std::map<int32_t, Layer>* g_printedLayers = nullptr;

} // namespace

void setPrintedLayers(const std::map<int32_t, Layer>* layers)
{
    g_printedLayers = layers;
}

int lineweightHundredths(const mmObject& entity)
{
    if (entity.lineWeightSetting >= 0)
        return entity.lineWeightSetting;
    if (entity.lineWeightSetting == -1 && g_printedLayers) {
        const auto layer = g_printedLayers->find(entity.layerId);
        if (layer != g_printedLayers->end() && layer->second.lineWeight >= 0)
            return layer->second.lineWeight;
    }
    return DefaultLineweight;
}

int printedLineDots(int hundredthsMm, double dotsPerMm)
{
    // At 12 dots per millimetre, 25 hundredths give 3 dots.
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
