/*
 * Builds the new layer table in a copy, hands it over in one call, and updates the entities only
 * if the table changed.
 */
#include "layer_write_back.h"

#include "drawing_data.h"

#include <utility>

bool applyLayerRows(const std::vector<Layer>& rows, const std::vector<int32_t>& deletedIds, DrawingData& drawing,
                    EntitySpace* currentLayout, const GlyphTable* glyphs, float greyLevel)
{
    LayerMap next = drawing.layers;
    for (const Layer& row : rows)
        next[row.id] = row;
    // Erased after the rows are written, so deletion wins for an id in both lists.
    for (int32_t id : deletedIds)
        next.erase(id);
    if (!changeLayerTable(drawing, std::move(next)))
        return false;
    reapplyLayerProperties(drawing, currentLayout, glyphs, greyLevel);
    return true;
}
