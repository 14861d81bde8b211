/*
 * Collects the ids of the locked layers once, then answers by binary search. Layers locked or
 * unlocked later don't show in an existing object.
 */
#include "locked_layers.h"

#include "object.h"

#include <algorithm>

LockedLayers::LockedLayers(const LayerMap* layers)
{
    // Without a layer table nothing counts as locked.
    if (!layers)
        return;
    for (const auto& [id, layer] : *layers) {
        if (layer.locked)
            ids_.push_back(id);
    }
}

bool LockedLayers::holds(const mmObject& entity) const
{
    return holdsLayer(entity.layerId);
}

bool LockedLayers::holdsLayer(int32_t layerId) const
{
    return !ids_.empty() && std::binary_search(ids_.begin(), ids_.end(), layerId);
}

std::wstring lockedLeftOutMessage(int count)
{
    if (count <= 0)
        return {};
    if (count == 1)
        return L"1 object on a locked layer left out.";
    return std::to_wstring(count) + L" objects on locked layers left out.";
}
