/*
 * Replaces the selected 2D polylines and lines with 3D polylines and reports how many were
 * converted. Each source yields a new entity with its own id, and two snapshots go into a shared
 * undo record that is pushed once at the end. The ids are collected before the loop, so adding and
 * erasing entities does not disturb the walk.
 */
#include "polyline3d_conversion.h"

#include "entity_types.h"
#include "module_events.h"
#include "my_view.h"
#include "polyline3d.h"
#include "pooled_entity.h"
#include "selected_entities.h"

#include <memory>

namespace {

EntityHandle<mm3DPolyline> make3DPolyline(const mmObject& source, int32_t id)
{
    auto polyline = makePooledEntity<mm3DPolyline>();
    polyline->id = id;
    polyline->layerId = source.layerId;
    polyline->color = source.color;
    polyline->colorSetting = source.colorSetting;
    polyline->lineWeight = source.lineWeight;
    polyline->lineWeightSetting = source.lineWeightSetting;
    polyline->lineType = source.lineType;
    polyline->lineTypeSetting = source.lineTypeSetting;
    polyline->shown = true;
    polyline->vertices = source.vertices;
    // Arc segments become straight and a closed outline opens.
    polyline->bulges.assign(static_cast<std::size_t>(source.vertices.count), 0.0);
    // Grips and extent come after the vertices because they are worked out from them.
    polyline->updateGrips();
    polyline->updateExtent();
    return polyline;
}

} // namespace

Polyline3DConversion convertSelectionTo3DPolylines(CMyView& view)
{
    Polyline3DConversion result;
    const std::vector<int32_t> ids = selectedIds(view);
    result.count = static_cast<int>(ids.size());
    EntitySpace* space = view.activeSpace();
    if (space) {
        UndoRecord record = makeUndoRecord();
        for (int32_t id : ids) {
            mmObject* source = FindEntity(*space, id);
            // Skipped objects still count in result.count, so one line and one circle selected
            // give "1 of 2".
            if (!source || (source->typeCode != EntityTypePolyline && source->typeCode != EntityTypeLine))
                continue;
            EntityHandle<mm3DPolyline> polyline = make3DPolyline(*source, space->nextEntityId());
            AddEntity(*space, polyline);
            fireObjectDeleted(id);
            // Snapshots hold the state that undo restores. The source's copy is marked as present
            // and the new polyline's as erased, the reverse of how the two stand after the
            // command.
            if (EntityPtr before = cloneForView(view, *source)) {
                before->erased = false;
                record->push_back(std::move(before));
            }
            if (EntityPtr added = cloneForView(view, *polyline)) {
                added->erased = true;
                record->push_back(std::move(added));
            }
            source->erased = true;
            ++result.converted;
        }
        // A run that converts nothing leaves no empty undo step.
        if (result.converted > 0)
            pushUndoStep(view, std::move(record));
    }
    view.clearSelectionAndInput(true);
    return result;
}

std::wstring conversionMessage(const Polyline3DConversion& result)
{
    return std::to_wstring(result.converted) + L" of " + std::to_wstring(result.count) +
           L" objects converted to 3D polyline.";
}
