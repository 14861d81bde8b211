// After an import into new blocks, their records and their references'
// ATTRIBs lose the read file's handles; the drawing's own blocks keep theirs.
#include "block.h"
#include "block_ref.h"
#include "carried_record_copy.h"
#include "drawing_data.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Codes 5, 347 and 1005 carry handles; 0, 100 and 1001 carry names, which pointers() skips.
CarriedRecord record(const wchar_t* kind)
{
    CarriedRecord r;
    r.pairs = {{0, kind}, {5, L"2A"}, {100, L"AcDbEntity"}, {347, L"3C"}, {1001, L"APP"}, {1005, L"2B"}};
    return r;
}

// "5 347 1005=..." of the pairs that name records.
std::wstring pointers(const CarriedRecord& r)
{
    std::wstring out;
    for (const CarriedPair& pair : r.pairs)
        if (pair.code == 5 || pair.code == 347 || pair.code == 1005)
            out += std::to_wstring(pair.code) + L"=" + pair.value + L" ";
    return out;
}

TEST(ImportedFileHandles, OnlyTheNewBlocksLoseTheirFilesHandles)
{
    DrawingData drawing;
    drawing.reset();
    std::vector<EntityHandle<mmBlockRef>> references;
    for (int i = 0; i < 2; ++i) {
        // Ids are handed out in turn, so OWN gets the lower id and IMPORTED the next one.
        auto block = std::make_shared<mmBlock>(i == 0 ? L"OWN" : L"IMPORTED", drawing.nextBlockId++, 0.0, 0.0, 0.0);
        auto reference = makePooledEntity<mmBlockRef>();
        // The same handles are planted in two places per block, an attribute of its reference and
        // a record carried under its block id, so both paths are checked.
        reference->attributes.push_back(record(L"ATTRIB"));
        block->addObject(reference);
        references.push_back(reference);
        addBlock(drawing.model, block);
        drawing.carried.add(&drawing.model, block->blockId, record(L"LEADER"));
    }
    // nextBlockId is already one past the last block, hence the minus one. Passed on as the first
    // new id, it must leave the block at imported - 1 untouched.
    const std::int32_t imported = drawing.nextBlockId - 1;

    dropImportedFileHandles(drawing, imported);

    const std::wstring kept = L"5=2A 347=3C 1005=2B ";
    // The 5 and 347 pairs disappear, while the 1005 pair stays with its value set to 0.
    const std::wstring dropped = L"1005=0 ";
    EXPECT_EQ(pointers(references[0]->attributes.front()), kept);
    EXPECT_EQ(pointers(drawing.carried.at(&drawing.model, imported - 1)->front()), kept);
    EXPECT_EQ(pointers(references[1]->attributes.front()), dropped);
    EXPECT_EQ(pointers(drawing.carried.at(&drawing.model, imported)->front()), dropped);
}

} // namespace
