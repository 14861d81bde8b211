/*
 * Changes to the layer table become undo steps that hold a whole table, and entities are brought
 * in line with their layers afterwards. changeLayerTable only records and replaces the table; it
 * does not touch entities, which follow once reapplyLayerProperties runs.
 */
#include "layer_table_step.h"

#include "block_ref.h"
#include "dimension.h"
#include "drawing_data.h"
#include "entity_types.h"
#include "pooled_entity.h"

#include <algorithm>
#include <utility>

// The step keeps the address of the live map, so that map must stay in place for as long as the
// step may be swapped.
LayerTableStep::LayerTableStep(LayerMap& live, LayerMap kept) : live_(&live), kept_(std::move(kept))
{
    typeCode = Type;
    id = Id;
}

void LayerTableStep::swapWithLive()
{
    // One swap serves both directions: with A kept and B live, undoing makes A live and keeps B,
    // and redoing swaps them back.
    std::swap(*live_, kept_);
}

namespace {

bool sameLayer(const Layer& a, const Layer& b)
{
    // A field missing from this comparison would let a change to it alone pass as no change, and
    // changeLayerTable would drop it.
    return a.id == b.id && a.name == b.name && a.color == b.color && a.colorName == b.colorName &&
           a.colorIndex == b.colorIndex && a.shown == b.shown &&
           a.lineType == b.lineType && a.lineWidth == b.lineWidth && a.lineWeight == b.lineWeight &&
           a.flag == b.flag && a.frozen == b.frozen && a.locked == b.locked &&
           a.frozenInNewViewports == b.frozenInNewViewports && a.otherFlags == b.otherFlags &&
           a.trueColor == b.trueColor;
}

bool sameTable(const LayerMap& a, const LayerMap& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.first == y.first && sameLayer(x.second, y.second); });
}

} // namespace

bool changeLayerTable(DrawingData& drawing, LayerMap next)
{
    if (sameTable(next, drawing.layers))
        return false;
    UndoRecord step = makeUndoRecord();
    // This empties the live table into the step, so the next line must fill it before anything
    // reads the layers.
    step->push_back(makePooledEntity<LayerTableStep>(drawing.layers, std::move(drawing.layers)));
    drawing.layers = std::move(next);
    drawing.undo.PushUndoRecord(std::move(step));
    return true;
}

bool holdsLayerTable(const UndoRecord& record)
{
    if (!record)
        return false;
    for (const EntityPtr& entry : *record)
        if (entry && entry->typeCode == LayerTableStep::Type)
            return true;
    return false;
}

namespace {

void applyToSpace(EntitySpace& space, DrawingData& drawing, const GlyphTable* glyphs, float greyLevel)
{
    for (const EntityPtr& entity : space.entities) {
        if (!entity)
            continue;
        // An entity whose layer id is not in the table keeps its present properties.
        const auto found = drawing.layers.find(entity->layerId);
        if (found == drawing.layers.end())
            continue;
        const Layer& layer = found->second;
        entity->shown = layerDrawn(layer);
        // Each property has its own ByLayer mark: 256 for colour, -1 for line weight, 0 for
        // linetype. Entities with another setting keep their own value.
        if (entity->colorSetting == 256)
            entity->setColorRegen(layer.color, 256, glyphs, greyLevel);
        if (entity->lineWeightSetting == -1)
            entity->lineWeight = layer.lineWidth;
        if (entity->lineTypeSetting == 0)
            entity->lineType = getLayerLineType(entity->layerId, drawing.layers);
        if (entity->typeCode == EntityTypeBlockRef)
            static_cast<mmBlockRef&>(*entity).applyLayerProperties(drawing);
        else if (entity->typeCode == EntityTypeDimension)
            applyFileBlockLayers(static_cast<const mmDimension&>(*entity), drawing);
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
