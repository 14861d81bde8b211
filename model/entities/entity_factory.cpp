/*
 * Makes, clones and overwrites entities through a table of function pointers keyed by type code.
 * Lookups fill the table first if needed; clone and copy then run the entry's assign and its
 * optional extra step. Both clear the selection afterwards, because assign brings over the
 * source's whole state.
 */
#include "entity_factory.h"

#include "model_entities.h"

#include <map>
#include <mutex>

namespace {

std::map<int, EntityClass>& classTable()
{
    static std::map<int, EntityClass> table;
    return table;
}

// Registration runs once, before the first lookup; afterwards the table is
// only read, so extension worker threads may clone too.
void ensureRegistered()
{
    static std::once_flag once;
    std::call_once(once, registerModelEntities);
}

} // namespace

// Uses the table directly, not findEntityClass: registration runs inside that function's
// call_once, and re-entering it would deadlock.
bool registerEntityClass(const EntityClass& entry)
{
    if (!entry.create || !entry.assign)
        return false;
    classTable()[entry.typeCode] = entry;
    return true;
}

const EntityClass* findEntityClass(int typeCode)
{
    ensureRegistered();
    const auto& table = classTable();
    const auto it = table.find(typeCode);
    // Map nodes never move, so the pointer survives later insertions; registering the same code
    // again overwrites the entry it points to.
    return it == table.end() ? nullptr : &it->second;
}

std::unique_ptr<mmObject> createEntity(int typeCode)
{
    const EntityClass* entry = findEntityClass(typeCode);
    return entry ? entry->create() : nullptr;
}

void cloneEntity(const mmObject& source, EntityPtr& out, const GlyphTable* glyphs,
                 float greyLevel)
{
    const EntityClass* entry = findEntityClass(source.typeCode);
    if (!entry) {
        out.reset();
        return;
    }
    // Built aside and moved into out last, so source outlives the assign even when out holds its
    // only handle.
    EntityPtr copy = entry->create();
    entry->assign(*copy, source, glyphs, greyLevel);
    if (entry->afterClone)
        entry->afterClone(*copy, glyphs, greyLevel);
    copy->selected = false;
    copy->releaseGrips();
    out = std::move(copy);
}

void cloneEntityForView(const mmObject& source, EntityPtr& out, const ViewContext& view)
{
    cloneEntity(source, out, view.glyphs, view.greyLevel);
}

bool copyEntity(const EntityPtr& target, const mmObject& source, const GlyphTable* glyphs,
                float greyLevel)
{
    // The assign operations take both sides as their own class.
    if (!target || target->typeCode != source.typeCode)
        return false;
    // Must be read before the truncation empties the grips; it decides below whether they are
    // rebuilt or released.
    const bool keptGrips = target->grips.count > 0;
    target->vertices.truncate(0);
    target->grips.truncate(0);
    const EntityClass* entry = findEntityClass(target->typeCode);
    if (!entry)
        return false;
    entry->assign(*target, source, glyphs, greyLevel);
    if (entry->afterCopy)
        entry->afterCopy(*target, glyphs, greyLevel);
    target->selected = false;
    // A line keeps grips where it kept them before, on its new vertices.
    if (target->gripsOnDemand()) {
        if (keptGrips)
            target->updateGrips();
        else
            target->releaseGrips();
    }
    return true;
}
