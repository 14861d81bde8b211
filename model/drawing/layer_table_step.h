#pragma once

#include "layer.h"
#include "object.h"
#include "undo_ring.h"

#include <cstdint>

class DrawingData;
class GlyphTable;
struct EntitySpace;

// An undo step's entry that holds a whole layer table in place of an
// entity: UNDO and REDO swap it with the drawing's table. It never lives in
// a space; its id lies below every entity id.
class LayerTableStep : public mmObject {
public:
    static constexpr std::int16_t Type = 10002;
    static constexpr int32_t Id = INT32_MIN;

    LayerTableStep(LayerMap& live, LayerMap kept);
    // The live table takes the kept one, which keeps the live one's former
    // state for the other direction.
    void swapWithLive();

private:
    LayerMap* live_;
    LayerMap kept_;
};

// Pushes the drawing's layer table as it is now as one undo step, then sets
// the table to next, unless the two are equal. True when the table changed.
bool changeLayerTable(DrawingData& drawing, LayerMap next);

// Whether the record holds a layer table: undoing or redoing it changed the
// drawing's layers.
bool holdsLayerTable(const UndoRecord& record);

// For every entity of model space and of the layout given (null when none)
// whose layer exists: its shown flag, and its ByLayer colour, line weight
// and linetype, follow the layer; block references pass them on to their
// own entities.
void reapplyLayerProperties(DrawingData& drawing, EntitySpace* currentLayout, const GlyphTable* glyphs,
                            float greyLevel);
