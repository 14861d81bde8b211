/*
 * Answers block lookups by folded name from a hash map that catches up with the BlockMap before
 * each search. find lets follow take in new blocks, then current checks the hit against the map; a
 * stale hit costs one rebuild and a second look.
 */
#include "block_name_index.h"

#include "block.h"

#include <cwctype>

std::wstring foldedBlockName(const std::wstring& name)
{
    std::wstring folded(name.size(), L'\0');
    for (std::size_t i = 0; i < name.size(); ++i)
        folded[i] = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(name[i])));
    return folded;
}

void BlockNameIndex::take(const mmBlock* block)
{
    // The first block of a name in id order keeps it.
    if (block)
        byName_.emplace(foldedBlockName(block->name), block->blockId);
}

void BlockNameIndex::rebuild(const BlockMap& blocks)
{
    map_ = &blocks;
    byName_.clear();
    byName_.reserve(blocks.size());
    for (const auto& [id, block] : blocks)
        take(block.get());
    seen_ = blocks.size();
    highestId_ = blocks.empty() ? 0 : blocks.rbegin()->first;
}

void BlockNameIndex::follow(const BlockMap& blocks)
{
    // Another map, or one that shrank, cannot be caught up by reading its tail.
    if (map_ != &blocks || blocks.size() < seen_) {
        rebuild(blocks);
        return;
    }
    // Ids ascend, so entries past highestId_ are new: after 5, blocks 8 and 9 are taken in here,
    // while a late block 3 shows only in the size check below.
    for (auto it = blocks.upper_bound(highestId_); it != blocks.end(); ++it) {
        take(it->second.get());
        ++seen_;
        highestId_ = it->first;
    }
    // Blocks came below the highest id, or some went as others came.
    if (seen_ != blocks.size())
        rebuild(blocks);
}

mmBlock* BlockNameIndex::current(const BlockMap& blocks, const std::wstring& name) const
{
    const auto found = byName_.find(foldedBlockName(name));
    if (found == byName_.end())
        return nullptr;
    const auto block = blocks.find(found->second);
    // The id may now lead to a null entry or a block of another name; such a hit counts as none.
    if (block == blocks.end() || !block->second || !blockNamesEqualIgnoringCase(block->second->name, name))
        return nullptr;
    return block->second.get();
}

mmBlock* BlockNameIndex::find(const BlockMap& blocks, const std::wstring& name)
{
    follow(blocks);
    if (mmBlock* block = current(blocks, name))
        return block;
    // A name that is not indexed after follow is a plain miss and needs no rebuild.
    if (byName_.find(foldedBlockName(name)) == byName_.end())
        return nullptr;
    // The block indexed under the name went or was renamed.
    rebuild(blocks);
    return current(blocks, name);
}
