/*
 * Converts the block header behind a handle into a standalone block, and lists the blocks that
 * header inserts. Both functions walk the same chain of owned entities, so the list names what the
 * conversion may meet as inserts.
 */
#include "dwg_dimension_block.h"

#include "dwg_chain.h"

#include "block.h"

std::shared_ptr<const mmBlock> readDwgDimensionBlockApart(DwgConvertContext& c, DwgHandle handle)
{
    const DwgBlockHeader* header = c.dwg.findAs<DwgBlockHeader>(handle);
    if (!header)
        return nullptr;
    const DwgPoint3& base = header->basePoint;
    auto block = std::make_shared<mmBlock>(dwgBlockName(c, handle), 0, base.x, base.y, base.z,
                                           BlockTypeAnonymousDimension);
    for (const DwgObject* entity : dwgOwnedEntities(c.dwg, header->firstEntity, header->lastEntity,
                                                    header->ownedEntities)) {
        const DwgInsert* insert = entity->type == DwgTypeInsert ? entity->as<DwgInsert>() : nullptr;
        // An insert of the block into itself is dropped before admitDwgInsert is asked, so the
        // block never contains itself; a refused insert is skipped too.
        if (insert && (insert->blockHeader == handle || !admitDwgInsert(*insert, c, block.get())))
            continue;
        importDwgEntity(*entity, c, block.get());
    }
    return block;
}

std::vector<DwgHandle> dwgDimensionBlockInserts(const DwgDrawing& dwg, DwgHandle handle)
{
    std::vector<DwgHandle> inserted;
    const DwgBlockHeader* header = dwg.findAs<DwgBlockHeader>(handle);
    if (!header)
        return inserted;
    // Handles come out in chain order and duplicates stay: a block inserted twice is listed twice.
    for (const DwgObject* entity : dwgOwnedEntities(dwg, header->firstEntity, header->lastEntity,
                                                    header->ownedEntities))
        if (const DwgInsert* insert = entity->type == DwgTypeInsert ? entity->as<DwgInsert>() : nullptr)
            if (insert->blockHeader != handle)
                inserted.push_back(insert->blockHeader);
    return inserted;
}
