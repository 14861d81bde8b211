#include "layer_write_back.h"

#include "block_ref.h"
#include "drawing_data.h"
#include "entity_types.h"
#include "object.h"

namespace {

void applyToSpace(EntitySpace& space, DrawingData& drawing, const GlyphTable* glyphs, float greyLevel)
{
    for (const EntityPtr& entity : space.entities) {
        if (!entity)
            continue;
        const auto found = drawing.layers.find(entity->layerId);
        if (found == drawing.layers.end())
            continue;
        const Layer& layer = found->second;
        entity->shown = layer.shown;
        if (entity->colorSetting == 256)
            entity->setColorRegen(layer.color, 256, glyphs, greyLevel);
        if (entity->lineWeightSetting == -1)
            entity->lineWeight = layer.lineWidth;
        if (entity->lineTypeSetting == 0)
            entity->lineType = getLayerLineType(entity->layerId, drawing.layers);
        if (entity->typeCode == EntityTypeBlockRef)
            static_cast<mmBlockRef&>(*entity).applyLayerProperties(drawing);
    }
}

} // namespace

void reapplyLayerProperties(DrawingData& drawing, EntitySpace* currentLayout, const GlyphTable* glyphs,
                            float greyLevel)
{
    applyToSpace(drawing.model, drawing, glyphs, greyLevel);
    if (currentLayout)
        applyToSpace(*currentLayout, drawing, glyphs, greyLevel);
}

void applyLayerRows(const std::vector<Layer>& rows, const std::vector<int32_t>& deletedIds, DrawingData& drawing,
                    EntitySpace* currentLayout, const GlyphTable* glyphs, float greyLevel)
{
    for (const Layer& row : rows)
        drawing.layers[row.id] = row;
    for (int32_t id : deletedIds)
        drawing.layers.erase(id);
    reapplyLayerProperties(drawing, currentLayout, glyphs, greyLevel);
}
