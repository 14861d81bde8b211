#pragma once

#include "layer.h"
#include "layer_table_step.h"

#include <cstdint>
#include <vector>

class DrawingData;
class GlyphTable;
struct EntitySpace;

// The layer dialog's result written into the drawing as one undo step: each
// row by its id (an existing layer takes every field, a new id is
// inserted), then the deleted ids are erased, then the layer properties
// reach the entities of model space and of the current layout (null when
// none). A result that changes nothing is no step. True when the table
// changed.
bool applyLayerRows(const std::vector<Layer>& rows, const std::vector<int32_t>& deletedIds, DrawingData& drawing,
                    EntitySpace* currentLayout, const GlyphTable* glyphs, float greyLevel);

