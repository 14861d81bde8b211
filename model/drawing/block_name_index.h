#pragma once

#include "drawing_data.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

class mmBlock;

// The blocks of a map by name ignoring case, for the many lookups of one
// read: the answer of findBlockByName (the first block in id order) without
// a walk over every block. The index follows the map by itself: blocks added
// above the highest id it has seen are taken in as they come, a map that
// lost blocks is indexed again, and a block found is looked up in the map
// and checked against its name as it is now. A block renamed to the name
// asked for, or put in below that id in place of one taken out, is not seen:
// keep an index only while its user alone adds blocks (a file being read).
class BlockNameIndex {
public:
    mmBlock* find(const BlockMap& blocks, const std::wstring& name);

private:
    void follow(const BlockMap& blocks);
    void rebuild(const BlockMap& blocks);
    mmBlock* current(const BlockMap& blocks, const std::wstring& name) const;
    void take(const mmBlock* block);

    const BlockMap* map_ = nullptr;
    std::size_t seen_ = 0; // map entries looked at, null ones included
    int32_t highestId_ = 0;
    std::unordered_map<std::wstring, int32_t> byName_; // block ids
};

// The name as the index keys it: each character lower-cased as
// blockNamesEqualIgnoringCase compares them.
std::wstring foldedBlockName(const std::wstring& name);
