// The active drawing's layers.
#include "api_support.h"
#include "block.h"
#include "current_layer.h"
#include "drawing_data.h"
#include "object.h"
#include "text_buffers.h"
#include "ui_thread.h"

namespace {

// The position GetNextLayer continues from: the drawing it was reset on and
// the lowest id not yet given.
struct LayerIterator {
    // Only compared with the active drawing's address, never followed.
    const DrawingData* drawing = nullptr;
    // Wider than a layer id, so that one past the highest id, 2147483648, still fits. Holding an
    // id and not a map iterator lets layers be deleted between two calls.
    int64_t nextId = 0;
    bool valid = false;
};
// One position shared by all callers: a reset by one module restarts the walk of another.
LayerIterator layerIterator;

// Runs work on the active drawing on the UI thread. Without a drawing nothing runs and the
// callers' output parameters keep their values. The callers capture locals by reference, so work
// must have finished when onUiThread returns.
template <class F>
void withDrawing(F&& work)
{
    onUiThread([&] {
        const ApiTarget t = apiTarget();
        if (t.drawing)
            work(*t.drawing);
    });
}

// The erased flag is not looked at: an erased entity still in the list keeps its layer in use.
bool usesLayer(const EntityList& entities, int32_t id)
{
    for (const EntityPtr& entity : entities) {
        if (entity && entity->layerId == id)
            return true;
    }
    return false;
}

// Entities inside block definitions count too, even when no insert of the block is in the space.
bool spaceUsesLayer(const EntitySpace& space, int32_t id)
{
    if (usesLayer(space.entities, id))
        return true;
    for (const auto& [blockId, block] : space.blocks) {
        if (block && usesLayer(block->entities, id))
            return true;
    }
    return false;
}

// Covers the model, module graphics still pending and every layout, as layers belong to the
// drawing and not to one space.
bool layerInUse(DrawingData& drawing, int32_t id)
{
    if (spaceUsesLayer(drawing.model, id) || usesLayer(drawing.pendingModuleGraphics, id))
        return true;
    for (int32_t i = 0; i < drawing.layoutCount(); ++i) {
        if (spaceUsesLayer(*drawing.layout(i), id))
            return true;
    }
    return false;
}

} // namespace

void getLayerIdFromLayerName(const wchar_t* name, std::int32_t& id)
{
    const std::wstring text = textOf(name);
    withDrawing([&](DrawingData& d) { id = d.findLayerIdByName(text); });
}

void GetCurrentLayerId(std::int32_t& id)
{
    withDrawing([&](DrawingData& d) { id = d.currentLayer; });
}

// The buffer must hold TvLayerNameSize characters; it stays untouched when the current id has no
// layer.
void GetCurrentLayerName(wchar_t* name)
{
    withDrawing([&](DrawingData& d) {
        const auto found = d.layers.find(d.currentLayer);
        if (found != d.layers.end())
            copyToBuffer(name, TvLayerNameSize, found->second.name);
    });
}

void SetCurrentLayer(std::int32_t id)
{
    withDrawing([&](DrawingData& d) {
        makeLayerCurrent(d, id);
    });
}

void GetNumLayers(int& count)
{
    withDrawing([&](DrawingData& d) { count = static_cast<int>(d.layers.size()); });
}

void ResetLayerIterator()
{
    withDrawing([&](DrawingData& d) {
        layerIterator.drawing = &d;
        layerIterator.nextId = d.layers.empty() ? 0 : d.layers.begin()->first;
        layerIterator.valid = true;
    });
}

// With layers 0, 3 and 7 the calls give 0, then 3 (the first id from 1 on), then 7, and then
// nothing. At the end, or when another drawing is active than at the reset, the parameters are
// left alone, so the caller has to notice the end from them or count with GetNumLayers.
void GetNextLayer(int& id, wchar_t* name, int& colourIndex, int& lineWidth, bool& shown)
{
    withDrawing([&](DrawingData& d) {
        if (!layerIterator.valid || layerIterator.drawing != &d || layerIterator.nextId > INT32_MAX)
            return;
        const auto found = d.layers.lower_bound(static_cast<int32_t>(layerIterator.nextId));
        if (found == d.layers.end())
            return;
        const Layer& layer = found->second;
        id = layer.id;
        copyToBuffer(name, TvLayerNameSize, layer.name);
        colourIndex = layer.colorIndex;
        lineWidth = layer.lineWidth;
        shown = layer.shown;
        layerIterator.nextId = static_cast<int64_t>(found->first) + 1;
    });
}

void UpdateLayer(std::int32_t id, const wchar_t* name, int colourIndex, int lineWidth, bool shown)
{
    const std::wstring text = textOf(name);
    withDrawing([&](DrawingData& d) {
        const auto found = d.layers.find(id);
        if (found == d.layers.end())
            return;
        Layer& layer = found->second;
        layer.name = text;
        // A module that only renames a layer passes back the colour index it read, and the layer's
        // true colour survives; a different index replaces it.
        if (layer.colorIndex != colourIndex)
            layer.trueColor = -1;
        layer.colorIndex = colourIndex;
        setLayerLineWidth(layer, lineWidth);
        layer.shown = shown;
    });
}

void DeleteLayer(std::int32_t id)
{
    // Layer 0, the current layer and layers that entities use stay, as in
    // the layer dialog: removing them would leave entities on no layer.
    withDrawing([&](DrawingData& d) {
        // A layer named 0 is kept even under another id. The scan of all entities comes last, so
        // it runs only when the cheap tests pass.
        const auto found = d.layers.find(id);
        if (found == d.layers.end() || found->second.name == L"0" || id == 0 || id == d.currentLayer ||
            layerInUse(d, id))
            return;
        d.layers.erase(found);
    });
}
