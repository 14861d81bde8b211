/*
 * Checks how modules reach block definitions by id, position and name, and how a write proxy
 * changes them. Opening copies the definition into a proxy, setName() and setBasePoint() change
 * only that copy, and close() writes it back if it was opened for write. Failed opens set the
 * pointer to null, while failed id queries leave the number alone.
 */
#include "proxy_fixture.h"

#include "block.h"
#include "ellipse.h"
#include "pooled_entity.h"

namespace {

class ProxyBlocksTest : public ProxyTest {
protected:
    // Every definition gets the base point (1, 2, 0). The returned reference relies on the drawing
    // holding its own share of the block once the local pointer is gone.
    mmBlock& addBlockDef(int32_t id, const std::wstring& name)
    {
        auto block = std::make_shared<mmBlock>(name, id, 1.0, 2.0, 0.0);
        addBlock(drawing.model, block);
        return *block;
    }
};

TEST_F(ProxyBlocksTest, PositionsFollowAscendingIds)
{
    // Added as 5, 0, 2 so that the order of adding differs from the order by id: positions 0, 1
    // and 2 must give 0, 2 and 5.
    addBlockDef(5, L"FIVE");
    addBlockDef(0, L"ZERO");
    addBlockDef(2, L"TWO");
    int count = 0;
    GetNumBlocks(count);
    EXPECT_EQ(count, 3);
    const int32_t expected[] = {0, 2, 5};
    for (int position = 0; position < 3; ++position) {
        TvDbBlock* block = nullptr;
        tvdbOpenBlockByIndex(position, block, 0);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->blockId, expected[position]);
        block->close();
        int32_t id = -7;
        GetBlockIdFromIndex(position, id);
        EXPECT_EQ(id, expected[position]);
    }
    // Any address but null will do here. It is never read through and only shows that a position
    // past the end clears the pointer.
    TvDbBlock* none = reinterpret_cast<TvDbBlock*>(&count);
    tvdbOpenBlockByIndex(3, none, 0);
    EXPECT_EQ(none, nullptr);
    int32_t id = -7;
    GetBlockIdFromIndex(3, id);
    EXPECT_EQ(id, -7);
}

TEST_F(ProxyBlocksTest, NamesIgnoreCase)
{
    addBlockDef(3, L"DOOR");
    TvDbBlock* block = nullptr;
    tvdbOpenBlockByName(L"door", block, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::wstring(block->name), L"DOOR");
    EXPECT_EQ(block->basePoint.y, 2.0);
    block->close();
    int32_t id = -1;
    GetBlockIdFromName(L"Door", id);
    EXPECT_EQ(id, 3);
    id = -9;
    GetBlockIdFromName(L"Window", id);
    EXPECT_EQ(id, -9);
    block = reinterpret_cast<TvDbBlock*>(&id);
    tvdbOpenBlock(44, block, 0);
    EXPECT_EQ(block, nullptr);
}

TEST_F(ProxyBlocksTest, MembersOnePerEntityEmptyWithoutAProxy)
{
    mmBlock& def = addBlockDef(1, L"PART");
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(0, 0, 0));
    line->addPoint(mmPoint(3, 0, 0));
    def.addObject(line);
    auto ellipse = makePooledEntity<mmEllipse>();
    ellipse->addPoint(mmPoint(0, 0, 0));
    // The ellipse has no proxy type, so its member is empty, yet it keeps its place: member
    // positions match those of the block's entities.
    def.addObject(ellipse);
    TvDbBlock* block = nullptr;
    tvdbOpenBlock(1, block, 1);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->members.size(), 2u);
    ASSERT_TRUE(block->members[0]);
    EXPECT_EQ(block->members[0]->type, 10141);
    EXPECT_EQ(block->members[0]->openMode, 0);
    EXPECT_FALSE(block->members[1]);
    EXPECT_EQ(line->openMode, 0); // members mark nothing
    block->close();
}

TEST_F(ProxyBlocksTest, SetNameRefusesATakenNameInAnyCase)
{
    addBlockDef(1, L"Chair");
    mmBlock& table = addBlockDef(2, L"Table");
    TvDbBlock* block = nullptr;
    tvdbOpenBlock(2, block, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->setName(L"CHAIR"));
    // The block's own name counts as taken too, even when only the case differs.
    EXPECT_FALSE(block->setName(L"table"));
    EXPECT_EQ(std::wstring(block->name), L"Table");
    EXPECT_TRUE(block->setName(L"Desk"));
    block->setBasePoint(7, 8, 9);
    block->tag = 3;
    EXPECT_EQ(table.name, L"Table"); // only close writes
    block->close();
    EXPECT_EQ(table.name, L"Desk");
    EXPECT_EQ(table.basePoint.x, 7.0);
    EXPECT_EQ(table.blockType, 3);

    // Read proxies write nothing back.
    tvdbOpenBlock(2, block, 0);
    // The name changes in the proxy alone, since mode 0 makes close() drop it.
    block->setName(L"Bench");
    block->close();
    EXPECT_EQ(table.name, L"Desk");
}

TEST_F(ProxyBlocksTest, LongBlockNamesAreCutWithTheirZero)
{
    // The proxy's name array holds 255 characters. Opening cuts the 300 to 254 and a zero; a name
    // that fills the array without a zero is read up to the array's end and comes back with all
    // 255.
    mmBlock& def = addBlockDef(1, std::wstring(300, L'b'));
    TvDbBlock* block = nullptr;
    tvdbOpenBlock(1, block, 1);
    EXPECT_EQ(std::wstring(block->name).size(), 254u);
    std::wmemset(block->name, L'c', 255); // a module's name without a zero
    block->close();
    EXPECT_EQ(def.name, std::wstring(255, L'c'));
}

} // namespace
