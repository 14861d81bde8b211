// Grip editing: the hover makes a grip of a selected entity hot, a click
// grabs it (command state 6121), the next click or a typed point drops it.
#include "my_view.h"

#include "app_state.h"
#include "dimension.h"
#include "dimension_geometry.h"
#include "drawing_data.h"
#include "entity_factory.h"
#include "grip_edit_drop.h"
#include "module_events.h"
#include "object.h"
#include "pooled_entity.h"
#include "spline.h"
#include "undo_ring.h"
#include "vertex_snapshots.h"


namespace {

mmPoint* gripOf(mmObject* entity, int index)
{
    if (!entity || index < 0 || index >= entity->grips.count)
        return nullptr;
    return &entity->grips[index];
}

} // namespace

void CMyView::grabGrip()
{
    AppState& state = appState();
    mmObject* entity = state.tempEntity;
    commandId = CommandStateGripEdit;
    inputMode = 1;
    keepTempFromStep = 0;
    if (frame && !frame->documentModified())
        frame->setDocumentModified();
    if (mmPoint* grip = gripOf(entity, state.tempPointIndex)) {
        grip->hover = false;
        grip->selected = true;
    }
    if (entity && entity->typeCode == EntityTypeDimension) {
        auto& dimension = static_cast<mmDimension&>(*entity);
        if (state.tempPointIndex == 0 || state.tempPointIndex == 1) {
            // The measurement changes while these grips move: no text meanwhile.
            dimension.dimText.setText(L" ", glyphTable, greyLevel);
            dimension.dimText.updateExtent();
            requestRegen();
        }
        auto copy = makePooledEntity<mmDimension>();
        mmDimension::assign(*copy, dimension, glyphTable, greyLevel);
        copy->selected = false;
        dimensionEdit = copy;
    }
    commandStep = 1;
    repaint();
}

std::wstring CMyView::dropGrip(const mmPoint& p, double offX, double offY)
{
    GripDrop drop;
    drop.pick = p;
    drop.cursor = cursorPoint;
    drop.offX = offX;
    drop.offY = offY;
    drop.zGiven = snapInfo.kind != SnapKindNone;
    return dropGrip(drop);
}

std::wstring CMyView::dropGrip(const GripDrop& drop)
{
    AppState& state = appState();
    mmObject* entity = state.tempEntity;
    const int index = state.tempPointIndex;
    const mmPoint& p = drop.pick;
    const double offX = drop.offX;
    const double offY = drop.offY;

    // A line's step keeps its points alone; other kinds a whole copy,
    // without the grab's hot mark, which UNDO would otherwise bring back.
    UndoRecord record = makeUndoRecord();
    EntityPtr before;
    std::vector<double> oldShape;
    if (entity) {
        if (onlyVerticesTransform(*entity))
            record->vertices.add(*entity);
        else
            cloneEntity(*entity, before, glyphTable, greyLevel);
        if (before)
            for (int i = 0; i < before->grips.count; ++i)
                before->grips[i].selected = before->grips[i].hover = false;
        oldShape = shapeOf(*entity);
    }

    if (entity && entity->typeCode == EntityTypeDimension) {
        auto& dimension = static_cast<mmDimension&>(*entity);
        if (const EntityHandle<mmDimension> copy = dimensionEdit) {
            updateDimensionGeometry(*copy, index, mmPoint(p.x, p.y, 0.0),
                                    DimensionFrame{glyphTable, greyLevel, offX, offY}, linearDimHorizontal);
            dimension.P0 = copy->P0;
            dimension.P1 = copy->P1;
            dimension.P2 = copy->P2;
            dimension.P3 = copy->P3;
            dimension.P4 = copy->P4;
            dimension.P6 = copy->P6;
            dimension.userTextPosition = copy->userTextPosition;
            dimension.textPositionKept = copy->textPositionKept;
            dimension.fileGroups = copy->fileGroups;
            mmText::assign(dimension.dimText, copy->dimText, glyphTable, greyLevel);
        }
        dimensionEdit.reset();
        dimension.build(glyphTable, greyLevel, offX, offY);
    } else if (entity) {
        GripDrop compiled = drop;
        compiled.glyphs = glyphTable;
        compiled.greyLevel = greyLevel;
        // A refused drop leaves the entity as it was and the drag going on.
        std::wstring refused = dropGripOnEntity(*entity, index, compiled);
        if (!refused.empty())
            return refused;
        if (entity->typeCode == EntityTypeSpline)
            static_cast<mmSpline&>(*entity).applyVertices();
    }

    if (entity) {
        entity->updateGrips();
        entity->updateExtent();
    }
    resetTracking();
    commandId = 0;
    inputMode = 0;

    // A drop that leaves the shape as it was is no edit: no undo step, no event.
    const bool changed = entity && shapeOf(*entity) != oldShape;
    if (changed && drawing) {
        if (before) {
            before->erased = false;
            record->push_back(std::move(before));
        }
        if (!record->holdsNothing())
            drawing->undo.PushUndoRecord(std::move(record));
    }
    requestRegen();
    if (changed) {
        if (SelectionSet* selection = activeSelection(); selection && selection->palette()) {
            // The palette shows the vertex a polyline grip belongs to.
            if (entity->typeCode == EntityTypePolyline || entity->typeCode == EntityType3DPolyline)
                selection->palette()->setCurrentVertex(index / 2);
            selection->palette()->refreshValues();
        }
        fireObjectModified(entity->id);
    }
    return {};
}

void CMyView::cancelGripEdit()
{
    AppState& state = appState();
    if (mmPoint* grip = gripOf(state.tempEntity, state.tempPointIndex))
        grip->selected = false;
    // The grab blanked a dimension's text; its own build brings it back.
    if (state.tempEntity && state.tempEntity->typeCode == EntityTypeDimension && dimensionEdit) {
        const bool paper = isLayout && paperSpaceActive;
        static_cast<mmDimension*>(state.tempEntity)
            ->build(glyphTable, greyLevel, paper ? 0.0 : coordOffset.x, paper ? 0.0 : coordOffset.y);
    }
    dimensionEdit.reset();
}
