#pragma once

#include "layer.h"

#include <cstdint>
#include <string>
#include <vector>

class mmObject;

// The layers whose entities no edit may select, taken from a layer table
// once per selection pass and asked per entity.
class LockedLayers {
public:
    explicit LockedLayers(const LayerMap* layers);

    bool any() const { return !ids_.empty(); }
    bool holds(const mmObject& entity) const;
    bool holdsLayer(int32_t layerId) const;

private:
    std::vector<int32_t> ids_; // ascending, as the map gives them
};

// What the command line says when a click finds an entity of a locked layer.
inline constexpr const wchar_t* LockedObjectMessage = L"The object is on a locked layer.";

// What the command line says about entities a selection left out because
// of their layer: "2 objects on locked layers left out."; empty for none.
std::wstring lockedLeftOutMessage(int count);
