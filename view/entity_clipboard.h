#pragma once

#include "drawing_data.h"
#include "layer.h"

#include <cstdint>
#include <memory>
#include <vector>

class mmBlock;

// The program's own clipboard for COPY, CUT and PASTE; the system clipboard
// is not used. Process-wide, so that entities copied in one drawing can be
// pasted into another.
struct EntityClipboard {
    // Clones of the copied entities, in the order they were copied; a CUT
    // shares each clone with its undo snapshot.
    EntityList entities;
    // Copies of the records carried beside them (LEADER ...) that can be
    // moved to where they are pasted.
    std::vector<CarriedRecord> records;
    // A copy of the source drawing's layers, so that PASTE can recreate the
    // ones the target lacks.
    LayerMap layers;
    // The block definitions the copied references use, one per reference
    // whose block was found. Held shared, so the definitions outlive the
    // source drawing and a later purge of the block.
    std::vector<std::shared_ptr<mmBlock>> blocks;
    // The file the carried records of the entities and of the blocks came
    // with (CarriedRecords::origin); a CUT leaves the blocks' as it is.
    std::uint64_t entitiesOrigin = 0;
    std::uint64_t blocksOrigin = 0;
};
