// Modules' numbered selection sets.
#include "api_support.h"
#include "app_state.h"
#include "drawing_data.h"
#include "my_view.h"
#include "object.h"
#include "ui_thread.h"

#include <algorithm>

namespace {

// Runs work with the set of the number on the UI thread; nothing for a
// number that names no set.
template <class F>
void withSet(int number, F&& work)
{
    // The number is the set's position in the host's list. The negative test has to come before
    // the cast, which would turn -1 into a huge index.
    onUiThread([&] {
        ExtensionHost* host = currentExtensionHost();
        if (!host || number < 0 || static_cast<std::size_t>(number) >= host->selectionSets.size())
            return;
        work(*host->selectionSets[static_cast<std::size_t>(number)]);
    });
}

// Every entity of the space shown that is not erased, in ascending id order,
// offered to keep.
template <class Keep>
void appendSpaceIds(std::vector<int32_t>& set, Keep keep)
{
    const ApiTarget t = apiTarget();
    if (!t.space)
        return;
    // The index maps ids to positions in the entity list; a position outside the list is skipped
    // rather than read.
    t.space->index.forEach([&](int32_t id, int32_t position) {
        if (position < 0 || static_cast<std::size_t>(position) >= t.space->entities.size())
            return;
        const mmObject* entity = t.space->entities[static_cast<std::size_t>(position)].get();
        if (entity && !entity->erased && keep(*entity))
            set.push_back(id);
    });
}

} // namespace

// With two sets present the new one gets number 2. Releasing a set only empties it, so the numbers
// of the others never shift. Without a host the number is left unchanged.
void addSelectionSet(int& number)
{
    onUiThread([&] {
        ExtensionHost* host = currentExtensionHost();
        if (!host)
            return;
        host->selectionSets.push_back(std::make_shared<std::vector<int32_t>>());
        number = static_cast<int>(host->selectionSets.size() - 1);
    });
}

// The id is neither looked up nor compared with those present, so a set can hold duplicates and
// ids without an entity.
void addObjToSelectionSet(std::int32_t id, int number)
{
    withSet(number, [&](std::vector<int32_t>& set) { set.push_back(id); });
}

// Takes out the first match only: removing 5 from 5, 8, 5 leaves 8, 5.
void removeObjFromSelectionSet(std::int32_t id, int number)
{
    withSet(number, [&](std::vector<int32_t>& set) {
        const auto found = std::find(set.begin(), set.end(), id);
        if (found != set.end())
            set.erase(found);
    });
}

void addSelectedToSelectionSet(int number)
{
    withSet(number, [&](std::vector<int32_t>& set) {
        const ApiTarget t = apiTarget();
        SelectionSet* selection = t.view ? t.view->activeSelection() : nullptr;
        if (!selection)
            return;
        // The ids are copied before the view's selection is cleared below; the other way round
        // there would be nothing left to copy.
        for (int32_t id : selection->ids())
            set.push_back(id);
        t.view->clearSelectionAndInput(false);
    });
}

// Adds to what is already selected. Each entity is entered in the selection and also marked
// itself, as the two are kept separately. Ids without an entity in the shown space are passed over
// but stay in the set.
void setSelectionSetVisible(int number)
{
    withSet(number, [&](std::vector<int32_t>& set) {
        const ApiTarget t = apiTarget();
        SelectionSet* selection = t.view ? t.view->activeSelection() : nullptr;
        if (!selection || !t.space)
            return;
        for (int32_t id : set) {
            mmObject* entity = FindEntity(*t.space, id);
            if (!entity)
                continue;
            selection->add(id, false);
            int delta = 0;
            entity->setSelected(true, delta);
        }
        appState().deselectAtCommandEnd = false;
        // Refreshed once after the loop, when the selection is complete, not for each id.
        if (SelectionPalette* palette = selection->palette())
            palette->refreshValues();
    });
}

// Appends without emptying the set first: a second call lists every id twice.
void addAllToSelectionSet(int number)
{
    withSet(number, [&](std::vector<int32_t>& set) { appendSpaceIds(set, [](const mmObject&) { return true; }); });
}

// A null or empty type list adds nothing, unlike getObjectNearPoint, where it means every type.
void addObjectsToSelectionSet(int number, unsigned int* typeCodes, unsigned int count)
{
    withSet(number, [&](std::vector<int32_t>& set) {
        if (!typeCodes || count == 0)
            return;
        appendSpaceIds(set, [&](const mmObject& entity) {
            return std::find(typeCodes, typeCodes + count, static_cast<unsigned int>(entity.typeCode)) !=
                   typeCodes + count;
        });
    });
}

// An index outside the set leaves id unchanged, so a caller should set it beforehand or ask for
// the length.
void getObjFromSelectionSet(std::int32_t& id, int index, int number)
{
    withSet(number, [&](std::vector<int32_t>& set) {
        if (index >= 0 && static_cast<std::size_t>(index) < set.size())
            id = set[static_cast<std::size_t>(index)];
    });
}

// Counts entries, duplicates and ids of entities erased since included.
void getSelectionSetLength(int& length, int number)
{
    withSet(number, [&](std::vector<int32_t>& set) { length = static_cast<int>(set.size()); });
}

void releaseSelectionSet(int number)
{
    withSet(number, [&](std::vector<int32_t>& set) { set.clear(); });
}

// Counts the view's own selection, not a numbered set.
void GetNumSelected(int& count)
{
    onUiThread([&] {
        const ApiTarget t = apiTarget();
        if (SelectionSet* selection = t.view ? t.view->activeSelection() : nullptr)
            count = selection->count();
    });
}
