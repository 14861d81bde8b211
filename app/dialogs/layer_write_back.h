#pragma once

#include "layer.h"

#include <cstdint>
#include <vector>

class DrawingData;
class GlyphTable;
struct EntitySpace;

// The layer dialog's result written into the drawing: each row by its id
// (an existing layer takes every field, a new id is inserted), then the
// deleted ids are erased, then the layer properties reach the entities of
// model space and of the current layout (null when none).
void applyLayerRows(const std::vector<Layer>& rows, const std::vector<int32_t>& deletedIds, DrawingData& drawing,
                    EntitySpace* currentLayout, const GlyphTable* glyphs, float greyLevel);

// For every entity whose layer exists: its shown flag, and its ByLayer
// colour, line weight and linetype, follow the layer; block references pass
// them on to their own entities.
void reapplyLayerProperties(DrawingData& drawing, EntitySpace* currentLayout, const GlyphTable* glyphs,
                            float greyLevel);
