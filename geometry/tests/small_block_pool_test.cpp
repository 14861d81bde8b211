#include "point.h"
#include "small_block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

// Every size of the pool, each block filled with its own byte: no block
// overlaps another and all are aligned for doubles.
TEST(SmallBlockPool, BlocksOfEverySizeAreDistinctAlignedAndKeepTheirBytes)
{
    struct Block {
        unsigned char* p;
        std::size_t bytes;
        unsigned char fill;
    };
    std::vector<Block> blocks;
    for (std::size_t bytes : {1, 7, 8, 9, 32, 64, 96, 200, 232, 511, 512})
        for (int i = 0; i < 300; ++i) {
            auto* p = static_cast<unsigned char*>(small_block_pool::allocate(bytes));
            const auto fill = static_cast<unsigned char>(blocks.size() * 31 + 7);
            std::memset(p, fill, bytes);
            blocks.push_back({p, bytes, fill});
        }
    std::set<unsigned char*> starts;
    for (const Block& b : blocks) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.p) % 8, 0u) << b.bytes;
        EXPECT_TRUE(starts.insert(b.p).second) << b.bytes;
        for (std::size_t i = 0; i < b.bytes; ++i)
            ASSERT_EQ(b.p[i], b.fill) << "block of " << b.bytes << " bytes overwritten";
    }
    for (const Block& b : blocks)
        small_block_pool::deallocate(b.p, b.bytes);
}

// A large drawing's worth of blocks takes slabs; freeing them gives all but
// a slab or two of the size back, and freed blocks are taken again.
TEST(SmallBlockPool, FreedSlabsGoBackAndFreedBlocksAreReused)
{
    const std::size_t before = small_block_pool::reservedBytes();
    std::vector<void*> blocks;
    for (int i = 0; i < 200000; ++i)
        blocks.push_back(small_block_pool::allocate(136));
    EXPECT_GE(small_block_pool::reservedBytes(), before + 200000u * 136u);
    void* last = blocks.back();
    small_block_pool::deallocate(last, 136);
    EXPECT_EQ(small_block_pool::allocate(136), last);
    for (void* p : blocks)
        small_block_pool::deallocate(p, 136);
    EXPECT_LE(small_block_pool::reservedBytes(), before + 2 * (std::size_t(2) << 20));
}

// Point lists grow, copy and shrink through the pool and past its limit.
TEST(SmallBlockPool, PointListsKeepTheirPointsAcrossGrowthAndCopies)
{
    for (int n : {1, 2, 3, 16, 17, 100}) {
        mmPointList list;
        for (int i = 0; i < n; ++i)
            list.append(mmPoint(i, -i, 0.5 * i));
        mmPointList copy = list;
        list.truncate(0);
        ASSERT_EQ(copy.count, n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(copy[i].x, i);
            EXPECT_EQ(copy[i].y, -i);
            EXPECT_EQ(copy[i].z, 0.5 * i);
        }
    }
}

// Blocks taken on one thread and freed on another.
TEST(SmallBlockPool, ThreadsTakeAndFreeTogether)
{
    std::vector<void*> handedOver(20000);
    std::thread producer([&] {
        for (void*& p : handedOver)
            p = small_block_pool::allocate(64);
    });
    std::thread other([] {
        std::vector<void*> own;
        for (int i = 0; i < 20000; ++i)
            own.push_back(small_block_pool::allocate(64));
        for (void* p : own)
            small_block_pool::deallocate(p, 64);
    });
    producer.join();
    other.join();
    std::set<void*> distinct(handedOver.begin(), handedOver.end());
    EXPECT_EQ(distinct.size(), handedOver.size());
    for (void* p : handedOver)
        small_block_pool::deallocate(p, 64);
}

} // namespace
