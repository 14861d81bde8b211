/*
 * Finds blocks by name or id and lists their names, for one space with the drawing's model space
 * behind it. The given space is searched first throughout, so its block hides a model block of the
 * same name or id.
 */
#include "insertable_blocks.h"

#include "block.h"
#include "block_name_index.h"

#include <unordered_set>

const mmBlock* findInsertableBlock(const DrawingData& drawing, const EntitySpace& space, const std::wstring& name)
{
    if (const mmBlock* own = findBlockByName(space.blocks, name))
        return own;
    return &space == &drawing.model ? nullptr : findBlockByName(drawing.model.blocks, name);
}

const mmBlock* insertableBlockById(const DrawingData& drawing, const EntitySpace& space, int32_t id)
{
    // When the space is the model itself, the second pass repeats the first and changes nothing. A
    // null entry counts as absent.
    for (const EntitySpace* owner : {&space, &drawing.model}) {
        const auto found = owner->blocks.find(id);
        if (found != owner->blocks.end() && found->second)
            return found->second.get();
    }
    return nullptr;
}

bool listsBlock(const mmBlock& block)
{
    return block.blockType != BlockTypeAnonymousDimension && !(!block.name.empty() && block.name.front() == L'*');
}

std::vector<std::wstring> insertableBlockNames(const DrawingData& drawing, const EntitySpace& space)
{
    std::vector<std::wstring> names;
    std::unordered_set<std::wstring> offered;
    const auto offer = [&](const BlockMap& blocks) {
        for (const auto& [id, block] : blocks) {
            // The name is recorded last, so a null or unlisted block does not use it up.
            if (block && listsBlock(*block) && offered.insert(foldedBlockName(block->name)).second)
                names.push_back(block->name);
        }
    };
    offer(space.blocks);
    if (&space != &drawing.model)
        offer(drawing.model.blocks);
    return names;
}
