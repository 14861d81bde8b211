/*
 * Lets modules open, inspect and edit block definitions through TvDbBlock, a heap copy of a block
 * with proxies of its entities. The tvdbOpenBlock functions find a block by id, name or table
 * position and build the copy on the UI thread; the module changes the copy, and close writes the
 * header back if it was opened with mode 1, then destroys it. The remaining functions answer
 * questions about the block table without opening anything. When there is no drawing, output
 * arguments keep the value the caller gave them.
 */
#include "tarvex_db.h"

#include "block.h"
#include "drawing_data.h"
#include "entity_to_proxy.h"
#include "fixed_text.h"
#include "object.h"
#include "proxy_context.h"

#include <cstring>
#include <iterator>

// ---- TvDbBlock -------------------------------------------------------------

TvDbBlock::TvDbBlock() : spare(0), blockId(0), openMode(0), name{}, tag(0) {}

TvDbBlock::TvDbBlock(const TvDbBlock& other)
    : spare(other.spare), blockId(other.blockId), openMode(other.openMode), members(other.members),
      basePoint(other.basePoint), tag(other.tag)
{
    // An array member can't be initialised from another array in the initialiser list, so the name
    // is copied in the body.
    std::memcpy(name, other.name, sizeof name);
}

TvDbBlock& TvDbBlock::operator=(const TvDbBlock& other)
{
    if (this != &other) {
        spare = other.spare;
        blockId = other.blockId;
        openMode = other.openMode;
        std::memcpy(name, other.name, sizeof name);
        members = other.members;
        basePoint = other.basePoint;
        tag = other.tag;
    }
    return *this;
}

TvDbBlock::~TvDbBlock() = default;

// Ends the proxy's life in every mode, so it must have been created with new and must not be
// touched afterwards. Base point, name and type are what goes back to the block; the members are
// not written here.
void TvDbBlock::close()
{
    if (openMode == 1) {
        runOnUiThread([this] {
            ProxyTarget target;
            if (!proxyTarget(target))
                return;
            // Looked up again by id, as the block may have gone since it was opened; the changes
            // are then dropped.
            mmBlock* block = findBlock(*target.space, blockId);
            if (block == nullptr)
                return;
            block->basePoint = basePoint;
            block->name = readFixed(name);
            block->blockType = tag;
        });
    }
    members.clear();
    delete this;
}

void TvDbBlock::addObject(TvDbObject* object)
{
    members.emplace_back(object);
}

// Changes just the proxy; the block itself is renamed by close. A name already in the table is
// refused with false and leaves the old one in place.
bool TvDbBlock::setName(const wchar_t* newName)
{
    const std::wstring wanted = readText(newName);
    bool free = false; // stays false without a drawing to check against
    runOnUiThread([&] {
        ProxyTarget target;
        if (proxyTarget(target))
            free = findBlockByName(target.drawing->model.blocks, wanted) == nullptr;
    });
    if (!free)
        return false;
    copyToFixed(name, wanted, 254);
    return true;
}

void TvDbBlock::setBasePoint(double x, double y, double z)
{
    basePoint.x = x;
    basePoint.y = y;
    basePoint.z = z;
}

// ---- Opening blocks --------------------------------------------------------

namespace {

TvDbBlock* blockProxy(const mmBlock& block, int mode, const DrawingData& drawing)
{
    auto* proxy = new TvDbBlock;
    proxy->openMode = mode;
    proxy->basePoint = block.basePoint;
    proxy->blockId = block.blockId;
    copyToFixed(proxy->name, block.name, 254);
    proxy->tag = block.blockType;
    proxy->members.reserve(block.entities.size());
    // An entity that is null or has no proxy, such as an ellipse, still takes a place, so
    // positions match those in the block: line, ellipse, line gives proxy, null, proxy. Readers
    // must check for null. Members are opened with mode 0, whatever the block's mode.
    for (const EntityPtr& entity : block.entities)
        proxy->members.emplace_back(entity ? entityToProxy(*entity, 0, drawing).release() : nullptr);
    return proxy;
}

// The block at a position of the drawing's block table; null outside it.
const mmBlock* blockAtIndex(const DrawingData& drawing, int index)
{
    const BlockMap& blocks = drawing.model.blocks;
    if (index < 0 || static_cast<std::size_t>(index) >= blocks.size())
        return nullptr;
    // The position follows the iteration order of the table and is not the block id, so it may
    // shift when blocks are added or removed.
    return std::next(blocks.begin(), index)->second.get();
}

} // namespace

void tvdbOpenBlock(std::int32_t blockId, TvDbBlock*& block, int mode)
{
    runOnUiThread([&] {
        ProxyTarget target;
        if (!proxyTarget(target))
            return;
        const mmBlock* found = findBlock(*target.space, blockId);
        // A block that isn't found sets the pointer to null. One that is found gives a new object,
        // which the caller must end with close.
        block = found != nullptr ? blockProxy(*found, mode, *target.drawing) : nullptr;
    });
}

void tvdbOpenBlockByName(const wchar_t* name, TvDbBlock*& block, int mode)
{
    const std::wstring wanted = readText(name);
    runOnUiThread([&] {
        ProxyTarget target;
        if (!proxyTarget(target))
            return;
        // Searches the table of the model, whereas opening by id searches the target space.
        const mmBlock* found = findBlockByName(target.drawing->model.blocks, wanted);
        block = found != nullptr ? blockProxy(*found, mode, *target.drawing) : nullptr;
    });
}

void tvdbOpenBlockByIndex(int index, TvDbBlock*& block, int mode)
{
    runOnUiThread([&] {
        ProxyTarget target;
        if (!proxyTarget(target))
            return;
        const mmBlock* found = blockAtIndex(*target.drawing, index);
        block = found != nullptr ? blockProxy(*found, mode, *target.drawing) : nullptr;
    });
}

void GetNumBlocks(int& count)
{
    runOnUiThread([&] {
        ProxyTarget target;
        if (proxyTarget(target))
            count = static_cast<int>(target.drawing->model.blocks.size());
    });
}

void GetBlockIdFromName(const wchar_t* name, std::int32_t& id)
{
    const std::wstring wanted = readText(name);
    runOnUiThread([&] {
        ProxyTarget target;
        if (!proxyTarget(target))
            return;
        // An unknown name leaves id unchanged, so the caller should set it beforehand to a value
        // it can recognise.
        if (const mmBlock* found = findBlockByName(target.drawing->model.blocks, wanted))
            id = found->blockId;
    });
}

void GetBlockIdFromIndex(int index, std::int32_t& id)
{
    runOnUiThread([&] {
        ProxyTarget target;
        if (!proxyTarget(target))
            return;
        // Valid positions run from 0 to one less than the number GetNumBlocks reports; outside
        // them id stays as it was.
        if (const mmBlock* found = blockAtIndex(*target.drawing, index))
            id = found->blockId;
    });
}
