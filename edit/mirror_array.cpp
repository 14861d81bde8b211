/*
 * Adds mirrored or arrayed copies of the listed entities and carried records to the active space.
 * Entities are cloned, transformed and added under a fresh id, while carried records are copied by
 * value and changed through a plane map. takeWorkList filters the selection for the command; both
 * edits then read their ids and points from view.commandParams, which must be filled in before the
 * call. Each edit ends in one pushCreationStep that joins the new ids with the carried records as
 * they stood before.
 */
#include "mirror_array.h"

#include "carried_selection.h"
#include "drawing_reach.h"
#include "entity_types.h"
#include "my_view.h"
#include "object.h"
#include "selected_entities.h"
#include "undo_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Every kind is copied but viewports: a copy would show the same view again.
bool copied(int typeCode)
{
    return typeCode != EntityTypeViewport;
}

// A cell count from a typed value: truncated towards zero, 0 for what is
// not a finite number.
int cellCount(double value)
{
    // Negative values and fractions below one give 0 as well; 2.7 gives 2.
    if (!std::isfinite(value) || value < 1.0)
        return 0;
    // Converting a double beyond the range of int is undefined, so large values stop at the
    // maximum.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// Takes ownership of the copy. The id is noted in added before the move, because the pointer can't
// be used afterwards; the undo step is later built from that list.
void addCopy(EntitySpace& space, EntityPtr copy, std::vector<int32_t>& added)
{
    copy->id = space.nextEntityId();
    added.push_back(copy->id);
    AddEntity(space, std::move(copy));
}

// Copies of the listed carried records, each made by make (false: none),
// added next to their sources; the step that keeps the records as they were,
// empty when the list holds none.
template <class Make>
UndoRecord copyCarried(CMyView& view, Make&& make)
{
    UndoRecord record = makeUndoRecord();
    const CarriedSelection selection(view, view.commandParams.ids);
    if (selection.empty())
        return record;
    // The records are kept before the first copy is added, otherwise the undo step would hold the
    // copies too.
    keepCarriedRecords(view, *record);
    // Sources are copied by value, so the loop below doesn't lean on the selection's pointers
    // while addCarriedCopy is adding records.
    std::vector<CarriedRecord> sources;
    for (const CarriedRecord* source : selection.records())
        sources.push_back(*source);
    for (const CarriedRecord& source : sources) {
        // make changes only this copy; when it returns false the copy is dropped and the source
        // stays as it was.
        CarriedRecord copy = source;
        if (make(copy))
            addCarriedCopy(view, std::move(copy), source.afterId);
    }
    return record;
}

} // namespace

std::vector<int32_t> takeWorkList(CMyView& view)
{
    std::vector<int32_t> ids;
    EntitySpace* space = view.activeSpace();
    if (!space)
        return ids;
    const std::vector<int32_t> selected = selectedIds(view);
    std::vector<int32_t> carried;
    for (const CarriedRecord* record : CarriedSelection(view, selected).records())
        carried.push_back(record->id);
    // binary_search below needs the ids sorted.
    std::sort(carried.begin(), carried.end());
    // The result keeps the order of selectedIds. An id passes either as a shown, unerased entity
    // or as a carried record, so carried records stay in the list without an entity of their own.
    for (int32_t id : selected) {
        const mmObject* entity = FindEntity(*space, id);
        if ((entity && !entity->erased && entity->shown) || std::binary_search(carried.begin(), carried.end(), id))
            ids.push_back(id);
    }
    return ids;
}

void mirrorSelection(CMyView& view)
{
    EntitySpace* space = view.activeSpace();
    if (!space)
        return;
    const mmPoint a = view.commandParams.pointA;
    const mmPoint b = view.commandParams.pointB;
    const ViewContext context = offsetContext(view);
    std::vector<int32_t> added;
    for (int32_t id : view.commandParams.ids) {
        const mmObject* source = FindEntity(*space, id);
        if (!source || !copied(source->typeCode))
            continue;
        EntityPtr copy = cloneForView(view, *source);
        if (!copy)
            continue;
        copy->mirror(a, b, context);
        addCopy(*space, std::move(copy), added);
    }
    // Carried records are reflected about the same two points as the entities, so both land on the
    // same side together.
    const PlaneMap reflection = mirrorAcross(a.x, a.y, b.x, b.y);
    // copyCarried runs while the arguments are evaluated, so the carried copies are in place
    // before the step is pushed. A record that transformCarriedRecord refuses gets no copy.
    pushCreationStep(view, added,
                     copyCarried(view, [&](CarriedRecord& copy) { return transformCarriedRecord(copy, reflection); }));
}

double arrayCopyCount(CMyView& view, const mmPoint& cells)
{
    EntitySpace* space = view.activeSpace();
    // The product is taken in double because two large counts would overflow an int. Cells (3, 4)
    // give 11 copies per entity, so two entities give 22; a count of 0 gives -1, which the test
    // below leaves out.
    const double perEntity = static_cast<double>(cellCount(cells.x)) * cellCount(cells.y) - 1.0;
    double copies = 0.0;
    for (int32_t id : view.commandParams.ids) {
        const mmObject* source = space ? FindEntity(*space, id) : nullptr;
        if (source && copied(source->typeCode) && perEntity > 0.0)
            copies += perEntity;
    }
    return copies;
}

namespace {

// Whether the farthest cell keeps every copied entity within reach.
bool arrayStaysInReach(EntitySpace& space, const std::vector<int32_t>& ids, double farX, double farY)
{
    for (int32_t id : ids) {
        const mmObject* source = FindEntity(space, id);
        // An extent with minX above maxX holds no area, so there is nothing to measure.
        if (!source || !copied(source->typeCode) || source->extent.minX > source->extent.maxX)
            continue;
        const DrawingRect& e = source->extent;
        // Only the box moved to the farthest cell is tested, since the other cells lie between it
        // and the source's own box.
        for (double x : {e.minX + farX, e.maxX + farX}) {
            for (double y : {e.minY + farY, e.maxY + farY}) {
                if (!withinReach(x) || !withinReach(y))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

bool arraySelection(CMyView& view)
{
    EntitySpace* space = view.activeSpace();
    if (!space)
        return false;
    // Only the two counts are truncated; the steps below are used with their fractions.
    const int rows = cellCount(view.commandParams.pointA.x);
    const int columns = cellCount(view.commandParams.pointA.y);
    const double stepX = view.commandParams.pointB.x;
    const double stepY = view.commandParams.pointB.y;
    // Both limits are checked before anything is added, so a refusal leaves the space untouched.
    // Five columns 10 apart put the farthest copy 40 away; max keeps that shift at 0 when a count
    // is 0.
    if (arrayCopyCount(view, view.commandParams.pointA) > MaxArrayCopies ||
        !arrayStaysInReach(*space, view.commandParams.ids, std::max(columns - 1, 0) * stepX,
                           std::max(rows - 1, 0) * stepY))
        return false;
    const ViewContext context = transformContext(view);
    std::vector<int32_t> added;
    for (int32_t id : view.commandParams.ids) {
        const mmObject* source = FindEntity(*space, id);
        if (!source || !copied(source->typeCode))
            continue;
        if (source->typeCode == EntityTypeSpline)
            view.regenDisplayLists = true;
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                if (i == 0 && j == 0)
                    continue;
                // Each cell starts from a new clone of the source, so shifts don't add up: with
                // steps 10 and 5, cell (2, 3) moves by 30 in x and 10 in y.
                EntityPtr copy = cloneForView(view, *source);
                if (!copy)
                    continue;
                copy->move(j * stepX, i * stepY, context);
                copy->updateGrips();
                copy->updateExtent();
                addCopy(*space, std::move(copy), added);
            }
        }
    }
    // A carried record's copies by cell, row by row as the entities'.
    UndoRecord carried = makeUndoRecord();
    // copyCarried makes one copy per record, so the array has its own loop here, with the records
    // kept once before the first copy of any cell.
    if (const CarriedSelection selection(view, view.commandParams.ids); !selection.empty()) {
        keepCarriedRecords(view, *carried);
        std::vector<CarriedRecord> sources;
        for (const CarriedRecord* record : selection.records())
            sources.push_back(*record);
        for (const CarriedRecord& source : sources) {
            for (int i = 0; i < rows; ++i) {
                for (int j = 0; j < columns; ++j) {
                    CarriedRecord copy = source;
                    // The source's own cell is passed over before the move is tried; a record that
                    // refuses the move goes without that copy.
                    if ((i == 0 && j == 0) ||
                        !transformCarriedRecord(copy, PlaneMap{1.0, 0.0, 0.0, 1.0, j * stepX, i * stepY, 0.0}))
                        continue;
                    addCarriedCopy(view, std::move(copy), source.afterId);
                }
            }
        }
    }
    pushCreationStep(view, added, std::move(carried));
    return true;
}
