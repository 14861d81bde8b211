/*
 * Toggles one block definition in its block table for undo and redo. swapWithLive removes the
 * block if the table holds it, else stores it under its id, so one call serves both directions.
 */
#include "block_definition_step.h"

#include "block.h"
#include "pooled_entity.h"

#include <utility>

BlockDefinitionStep::BlockDefinitionStep(BlockMap& live, std::shared_ptr<mmBlock> block)
    : live_(&live), block_(std::move(block))
{
    typeCode = Type;
    id = Id;
}

void BlockDefinitionStep::swapWithLive()
{
    if (!block_)
        return;
    const auto found = live_->find(block_->blockId);
    // Compared by pointer, not by id alone: another block under this id is not erased as if it
    // were this one.
    if (found != live_->end() && found->second == block_)
        live_->erase(found);
    else
        (*live_)[block_->blockId] = block_;
}

void pushBlockDefinitionStep(UndoRing& ring, BlockMap& blocks, std::shared_ptr<mmBlock> block)
{
    UndoRecord step = makeUndoRecord();
    step->push_back(makePooledEntity<BlockDefinitionStep>(blocks, std::move(block)));
    ring.PushUndoRecord(std::move(step));
}
