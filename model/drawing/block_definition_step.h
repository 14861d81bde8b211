#pragma once

#include "drawing_data.h"
#include "object.h"
#include "undo_ring.h"

#include <cstdint>
#include <memory>

// An undo step's entry that holds a block definition a command made in place
// of an entity: UNDO takes the definition out of its block table, REDO puts
// it back. It never lives in a space; its id lies below every entity id.
class BlockDefinitionStep : public mmObject {
public:
    static constexpr std::int16_t Type = 10003;
    static constexpr int32_t Id = INT32_MIN + 1;

    BlockDefinitionStep(BlockMap& live, std::shared_ptr<mmBlock> block);
    // The definition leaves the table when it is there, else comes back.
    void swapWithLive();

private:
    BlockMap* live_;
    std::shared_ptr<mmBlock> block_;
};

// Pushes one undo step whose UNDO removes the block, already in blocks, again.
void pushBlockDefinitionStep(UndoRing& ring, BlockMap& blocks, std::shared_ptr<mmBlock> block);
