// System variables, the working layer, regeneration and the pending graphics.
#include "api_support.h"
#include "current_layer.h"
#include "drawing_data.h"
#include "entity_factory.h"
#include "linetype_scale_variables.h"
#include "my_view.h"
#include "object.h"
#include "system_variables.h"
#include "text_buffers.h"
#include "ui_thread.h"
#include "working_attributes.h"

// Built on first use and shared by every caller; setWorkingLayer fills it on the UI thread.
WorkingAttributes& workingAttributes()
{
    static WorkingAttributes attributes;
    return attributes;
}

void GetVar(const wchar_t* name, wchar_t* value, bool& found)
{
    const std::wstring key = textOf(name);
    onUiThread([&] {
        const ApiTarget t = apiTarget();
        // The drawing holds the current layer and the line type scales, so their variables are
        // brought up to date from it before the value is formatted.
        if (t.drawing && key == L"CLAYER")
            syncCurrentLayerVariable(*t.drawing);
        if (t.drawing && isLineTypeScaleVariable(key))
            syncLineTypeScaleVariables(*t.drawing);
        std::wstring text;
        found = FormatSysVar(key, text);
        // For an unknown name the caller's buffer is left untouched; only the found flag tells the
        // result.
        if (found)
            copyToBuffer(value, TvVarValueSize, text);
    });
}

void SetVarInt(const wchar_t* name, int value, bool& ok)
{
    const std::wstring key = textOf(name);
    onUiThread([&] {
        ok = SetSysVarInt(key, value);
        // A line type scale has to reach the drawing as well as the variable table. The store is
        // skipped when the table refused the value, and otherwise its own result becomes the
        // caller's answer.
        if (const ApiTarget t = apiTarget(); ok && t.drawing && isLineTypeScaleVariable(key))
            ok = storeLineTypeScaleVariable(*t.drawing, key);
    });
}

void SetVarDbl(const wchar_t* name, double value, bool& ok)
{
    const std::wstring key = textOf(name);
    onUiThread([&] {
        ok = SetSysVarReal(key, value);
        if (const ApiTarget t = apiTarget(); ok && t.drawing && isLineTypeScaleVariable(key))
            ok = storeLineTypeScaleVariable(*t.drawing, key);
    });
}

void SetVarString(const wchar_t* name, const wchar_t* value, bool& ok)
{
    const std::wstring key = textOf(name);
    const std::wstring text = textOf(value);
    onUiThread([&] {
        const ApiTarget t = apiTarget();
        // With a drawing open, setting CLAYER means making that layer current, so it goes through
        // the drawing; without one it is stored like other variables.
        if (t.drawing && key == L"CLAYER")
            ok = makeLayerCurrent(*t.drawing, text);
        else
            ok = SetSysVarString(key, text);
    });
}

void setWorkingLayer(const wchar_t* layerName)
{
    const std::wstring name = textOf(layerName);
    onUiThread([&] {
        const ApiTarget t = apiTarget();
        if (!t.drawing)
            return;
        int32_t id = -1;
        for (const auto& [layerId, layer] : t.drawing->layers) {
            if (equalsIgnoringCase(layer.name, name)) {
                id = layerId;
                break;
            }
        }
        // No layer has this name, ignoring case, so the drawing's current layer is used instead.
        if (id == -1)
            id = t.drawing->currentLayer;
        WorkingAttributes& w = workingAttributes();
        if (const auto found = t.drawing->layers.find(id); found != t.drawing->layers.end()) {
            const Layer& layer = found->second;
            w.color = layer.color;
            w.colorSetting = 256;
            w.layerShown = layer.shown;
            w.lineWeight = layer.lineWidth;
            w.lineWeightSetting = -1;
            w.lineType = layer.lineType;
            w.lineTypeSetting = 0;
        }
        // Stored even when the id is not in the layer table; colour, line weight and line type
        // then keep their previous values.
        w.layerId = id;
    });
}

void initGraphics()
{
    onUiThread([&] {
        const ApiTarget t = apiTarget();
        if (t.drawing)
            t.drawing->pendingModuleGraphics.clear();
    });
}

// Runs on the UI thread, so it never overlaps the view's drawing, picking or
// mouse handling: the entities go into the space the view shows.
void flushGraphics()
{
    onUiThread([&] {
        const ApiTarget t = apiTarget();
        if (!t.drawing || !t.space)
            return;
        EntityList pending;
        // The list is emptied before the entities are handed on, so graphics queued from here on
        // belong to the next flush.
        pending.swap(t.drawing->pendingModuleGraphics);
        // The flushed graphics are one undo step, which erases them again.
        UndoRecord step = makeUndoRecord();
        for (EntityPtr& entity : pending) {
            if (!entity)
                continue;
            // The id comes from the space that receives the entity and must be set before cloning,
            // so that the undo snapshot carries the same id.
            entity->id = t.space->nextEntityId();
            EntityPtr snapshot;
            cloneEntity(*entity, snapshot, t.view ? t.view->glyphTable : nullptr, t.view ? t.view->greyLevel : 0.0f);
            if (snapshot) {
                // The snapshot records the entity as erased, the state that undo returns to. It is
                // taken before the move below, which leaves the pointer empty.
                snapshot->erased = true;
                step->push_back(std::move(snapshot));
            }
            t.space->appendEntity(std::move(entity));
        }
        // A flush that added nothing leaves no empty step in the undo list.
        if (!step->empty())
            t.drawing->undo.PushUndoRecord(std::move(step));
    });
}

void Regen()
{
    onUiThread([&] {
        const ApiTarget t = apiTarget();
        if (t.view)
            t.view->requestRegen();
    });
}

void Refresh()
{
    onUiThread([&] {
        const ApiTarget t = apiTarget();
        if (t.view)
            invalidateView(*t.view);
    });
}

void GetMainFrameWindow(TvWindow& window)
{
    // Without a host the caller's window value stays unchanged.
    if (ExtensionHost* host = currentExtensionHost())
        window = host->windowHandle();
}
