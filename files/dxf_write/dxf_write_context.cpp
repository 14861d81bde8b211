/*
 * Hands out handles for entity records and looks up the layer, linetype, dimension style and block
 * names they refer to. Asking for an entity handle uses up state set on the context for that one
 * record, while the name lookups change nothing.
 */
#include "dxf_writer.h"

namespace {

const std::wstring emptyName;
const std::wstring layer0Name = L"0";

} // namespace

std::uint32_t DxfWriteContext::takeEntityHandle()
{
    // A reserved handle wins over the id. Both are cleared on use, so a second record of the same
    // entity takes a new handle instead of repeating the first.
    const std::int32_t id = entityId;
    entityId = -1;
    std::uint32_t handle = reservedEntityHandle;
    reservedEntityHandle = 0;
    if (handle == 0)
        handle = inBlock || !paperSpace || id < 0 ? takeHandle() : sheetEntityHandle(id);
    if (lastEntityHandle == 0)
        lastEntityHandle = handle;
    return handle;
}

std::uint32_t DxfWriteContext::sheetEntityHandleOf(const EntitySpace* sheet, std::int32_t id)
{
    // A sheet and id pair keeps its first handle, so later calls return the same one.
    const auto [entry, added] = sheetHandles.try_emplace({sheet, id}, 0u);
    if (added)
        entry->second = takeHandle();
    return entry->second;
}

const std::wstring& DxfWriteContext::lineTypeName(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= lineTypeNames.size())
        return emptyName;
    return lineTypeNames[static_cast<std::size_t>(index)];
}

const std::wstring& DxfWriteContext::layerName(std::int32_t layerId) const
{
    const auto it = layerNames.find(layerId);
    return it == layerNames.end() ? layer0Name : it->second;
}

const std::wstring* DxfWriteContext::dimStyleName(std::int32_t styleId) const
{
    const auto it = dimStyleNames.find(styleId);
    return it == dimStyleNames.end() ? nullptr : &it->second;
}

const std::wstring* DxfWriteContext::blockName(const EntitySpace* inSpace, std::int32_t blockId) const
{
    auto it = blockIndex.find({inSpace, blockId});
    // A layout's reference to a block its own map lacks binds to model
    // space's block, as reading a file leaves every block there.
    if (it == blockIndex.end())
        it = blockIndex.find({&drawing.model, blockId});
    return it == blockIndex.end() ? nullptr : &blocks[it->second].name;
}
