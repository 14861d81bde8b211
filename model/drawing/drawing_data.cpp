/*
 * Keeps a drawing's contents in memory: entity lists in draw order, block maps, layouts with their
 * viewport lists, and the reset to an empty drawing. Lookups by entity id go through the index to
 * a list position, so list and index have to change together. Erasing an entity by id merely flags
 * it, which leaves those positions valid.
 */
#include "drawing_data.h"

#include "block.h"
#include "module_events.h"
#include "object.h"

#include <algorithm>
#include <utility>

void EntitySpace::appendEntity(EntityPtr entity)
{
    if (!entity)
        return;
    // The id is copied first because the move on the next line leaves the pointer empty.
    const int32_t id = entity->id;
    entities.push_back(std::move(entity));
    index.assign(id, static_cast<int32_t>(entities.size() - 1));
}

bool EntitySpace::insertEntityAt(int32_t position, EntityPtr entity)
{
    if (!entity || position < 0 || static_cast<std::size_t>(position) > entities.size())
        return false;
    // Inserting at 2 in a list of five shifts positions 2 to 4 up by one while the index still
    // gives the old ones, so a lookup by id can return a neighbour until the caller repairs it.
    entities.insert(entities.begin() + position, std::move(entity));
    return true;
}

int32_t EntitySpace::indexOfEntity(int32_t id) const
{
    return index.find(id);
}

const EntityPtr* EntitySpace::slotOf(int32_t id) const
{
    const int32_t position = index.find(id);
    // After insertEntityAt the index may lag behind the list until repaired;
    // never read past the list.
    if (position < 0 || static_cast<std::size_t>(position) >= entities.size())
        return nullptr;
    return &entities[static_cast<std::size_t>(position)];
}

EntityPtr EntitySpace::findEntityPtr(int32_t id) const
{
    const EntityPtr* slot = slotOf(id);
    // The copy shares ownership, so the entity outlives its removal from the list for as long as
    // the caller holds it.
    return slot ? *slot : EntityPtr{};
}

bool EntitySpace::eraseEntity(int32_t id)
{
    mmObject* entity = FindEntity(*this, id);
    if (!entity)
        return false;
    // The list keeps its length, so the positions indexed for other entities stay right.
    entity->erased = true;
    return true;
}

void EntitySpace::clear()
{
    entities.clear();
    index.clear();
    blocks.clear();
    selection.clear();
}

bool AddEntity(EntitySpace& space, EntityPtr entity)
{
    if (!entity || entity->id < 0)
        return false;
    const int32_t id = entity->id;
    space.entities.push_back(std::move(entity));
    space.index.insert(id, static_cast<int32_t>(space.entities.size() - 1));
    // Announced last, so that list and index are already up to date when listeners run.
    fireObjectCreated(id);
    return true;
}

mmObject* FindEntity(const EntitySpace& space, int32_t id)
{
    // No reference taken: a step over a million entities would feel each.
    const EntityPtr* slot = space.slotOf(id);
    return slot ? slot->get() : nullptr;
}

bool addBlock(EntitySpace& space, std::shared_ptr<mmBlock> block)
{
    if (!block || block->blockId < 0)
        return false;
    const int32_t id = block->blockId;
    // emplace leaves a block already stored under the id untouched and reports that in second.
    return space.blocks.emplace(id, std::move(block)).second;
}

bool removeBlock(EntitySpace& space, int32_t id)
{
    return space.blocks.erase(id) > 0;
}

mmBlock* findBlock(const EntitySpace& space, int32_t id)
{
    const auto it = space.blocks.find(id);
    return it == space.blocks.end() ? nullptr : it->second.get();
}

int32_t LayoutSpace::appendViewport(int32_t id)
{
    viewportIds.push_back(id);
    viewportShiftX.push_back(0.0);
    viewportShiftY.push_back(0.0);
    viewportPanX.push_back(0.0);
    viewportPanY.push_back(0.0);
    viewportZoom.push_back(1.0f);
    viewportScale.push_back(1.0);
    return static_cast<int32_t>(viewportIds.size() - 1);
}

bool LayoutSpace::removeViewport(int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= viewportIds.size())
        return false;
    // The same index is dropped from each list to keep them aligned; an index held elsewhere for a
    // later viewport is then one too high.
    auto drop = [index](auto& list) { list.erase(list.begin() + index); };
    drop(viewportIds);
    drop(viewportShiftX);
    drop(viewportShiftY);
    drop(viewportPanX);
    drop(viewportPanY);
    drop(viewportZoom);
    drop(viewportScale);
    return true;
}

void DrawingData::resetCounters()
{
    model.nextId = 0;
    nextBlockId = 0;
    nextLayerId = 0;
    currentLayer = 0;
    nextDimStyleId = 0;
    currentDimStyle = 0;
    undo.resetCounters();
}

void DrawingData::reset()
{
    model.clear();
    layers.clear();
    dimStyles.clear();
    textStyles.clear();
    resetCounters();
    nextImageDefHandle = 0;
    currentLineType = 0;
    imageDefs.clear();
    imageHandles.clear();
    carried.clear();
    fileVariables = DrawingFileVariables();
    modelPlotSettings.reset();
    activeView = StoredModelView{};
    fileFolder.clear();
    // The old steps can no longer be reached; let their snapshots go.
    undo.clear();

    // Must follow resetCounters: with the counters at 0, the style and the layer below both get id
    // 0, the value currentDimStyle and currentLayer now hold.
    const int32_t styleId = nextDimStyleId++;
    dimStyles.emplace(styleId, DimStyle::makeStandard(styleId));
    const int32_t layerId = nextLayerId++;
    layers.emplace(layerId, Layer::makeDefault(layerId, L"0"));
}

LayoutSpace& DrawingData::addLayout()
{
    layouts_.push_back(std::make_unique<LayoutSpace>());
    return *layouts_.back();
}

void DrawingData::moveLayout(int32_t from, int32_t to)
{
    const int32_t count = layoutCount();
    if (from < 0 || to < 0 || from >= count || to >= count)
        return;
    // Only the slice between the two indexes is rotated: moving 0 to 2 in A B C D gives B C A D,
    // moving 2 to 0 gives C A B D.
    const auto begin = layouts_.begin();
    if (from < to)
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
    else if (to < from)
        std::rotate(begin + to, begin + from, begin + from + 1);
}

LayoutSpace* DrawingData::layout(int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= layouts_.size())
        return nullptr;
    return layouts_[static_cast<std::size_t>(index)].get();
}

const LayoutSpace* DrawingData::layout(int32_t index) const
{
    return const_cast<DrawingData*>(this)->layout(index);
}

int32_t DrawingData::findLayerIdByName(const std::wstring& name) const
{
    for (const auto& [id, layer] : layers)
        if (layer.name == name)
            return id;
    // After reset, 0 is also the id of layer "0", so the result alone does not tell a miss from
    // that layer.
    return 0;
}

mmBlock* DrawingData::findBlockByName(const std::wstring& name) const
{
    return ::findBlockByName(model.blocks, name);
}

void DrawingData::copyLayerMapToClipboard(LayerMap& clipboard) const
{
    // insert skips ids already in the target map, so a leftover layer there would win over the
    // drawing's.
    clipboard.insert(layers.begin(), layers.end());
}
