/*
 * Finds layers by name and changes the current one together with what shows it. The name form of
 * makeLayerCurrent resolves an id and hands over to the id form, which checks that the layer
 * exists before it touches the drawing, CLAYER or the frame.
 */
#include "current_layer.h"

#include "block.h"
#include "drawing_data.h"
#include "frame_services.h"
#include "system_variables.h"

int32_t layerIdNamed(const DrawingData& drawing, const std::wstring& name)
{
    for (const auto& [id, layer] : drawing.layers)
        if (layer.name == name)
            return id;
    // Runs only once the exact pass has found nothing, so asking for "walls" gets "walls" even if
    // "Walls" has a lower id.
    for (const auto& [id, layer] : drawing.layers)
        if (blockNamesEqualIgnoringCase(layer.name, name)) // table names fold alike
            return id;
    return -1;
}

std::wstring currentLayerName(const DrawingData& drawing)
{
    const auto found = drawing.layers.find(drawing.currentLayer);
    return found == drawing.layers.end() ? std::wstring() : found->second.name;
}

bool makeLayerCurrent(DrawingData& drawing, int32_t layerId)
{
    const auto found = drawing.layers.find(layerId);
    if (found == drawing.layers.end())
        return false;
    drawing.currentLayer = layerId;
    SetSysVarString(L"CLAYER", found->second.name);
    frameServices().showCurrentLayer(drawing);
    return true;
}

bool makeLayerCurrent(DrawingData& drawing, const std::wstring& name)
{
    const int32_t id = layerIdNamed(drawing, name);
    return id >= 0 && makeLayerCurrent(drawing, id);
}

void syncCurrentLayerVariable(const DrawingData& drawing)
{
    const std::wstring name = currentLayerName(drawing);
    // A current id that names no layer leaves CLAYER as it was.
    if (!name.empty())
        SetSysVarString(L"CLAYER", name);
}

std::wstring unknownLayerMessage(const std::wstring& name)
{
    return L"Layer \"" + name + L"\" not found! Current layer not changed.";
}
