/*
 * Collects an owner's entities in order, by looking up listed handles in newer files and by
 * following next links in older ones.
 */
#include "dwg_chain.h"

std::vector<const DwgObject*> dwgOwnedEntities(const DwgDrawing& dwg, DwgHandle first, DwgHandle last,
                                               const std::vector<DwgHandle>& owned)
{
    std::vector<const DwgObject*> result;
    if (dwg.version >= DwgVersion::R2004) {
        for (const DwgHandle handle : owned)
            if (const DwgObject* object = dwg.find(handle))
                result.push_back(object);
        return result;
    }
    const DwgObject* current = dwg.find(first);
    for (std::size_t steps = 0; current && steps < dwg.objects.size(); ++steps) {
        // Added before the test, so the result includes the entity at last, and also a non-entity
        // that ends the walk.
        result.push_back(current);
        if (current->handle == last || !current->isEntity())
            break;
        const DwgEntityCommon& common = current->entity;
        current = dwg.find(common.noLinks ? current->handle + 1 : common.nextEntity);
    }
    return result;
}
