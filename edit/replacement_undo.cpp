/*
 * Records the replaced entity and its replacements in one undo record, then marks the entity
 * erased. Without a space or drawing nothing happens, and the entity stays.
 */
#include "replacement_undo.h"

#include "edit_support.h"
#include "module_events.h"
#include "my_view.h"
#include "object.h"

void eraseReplacedEntity(CMyView& view, mmObject& entity, const std::vector<int32_t>& replacementIds)
{
    EntitySpace* space = view.activeSpace();
    if (!space || !view.drawing)
        return;
    // The snapshot is taken before the erased flag is set below, so it keeps the entity as it was.
    // Replacement ids that find no entity are passed over.
    UndoRecord record = makeUndoRecord();
    if (auto snapshot = undoSnapshot(view, entity, false))
        record->push_back(std::move(snapshot));
    for (int32_t id : replacementIds) {
        if (const mmObject* piece = FindEntity(*space, id)) {
            if (auto snapshot = undoSnapshot(view, *piece, true))
                record->push_back(std::move(snapshot));
        }
    }
    view.drawing->undo.PushUndoRecord(std::move(record));
    fireObjectDeleted(entity.id);
    entity.erased = true;
    entity.selected = false;
}
