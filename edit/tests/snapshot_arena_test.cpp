#include "snapshot_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

// Allocations of mixed sizes and alignments, across several blocks: aligned,
// writable and never overlapping.
TEST(SnapshotArena, AlignedDisjointAllocationsAcrossBlocks)
{
    SnapshotArena arena(8192);
    struct Piece {
        char* at;
        std::size_t size;
    };
    std::vector<Piece> pieces;
    const std::size_t sizes[] = {1, 24, 208, 4000, 9000}; // the last exceeds a block
    const std::size_t alignments[] = {1, 8, 16, 64};
    for (int i = 0; i < 400; ++i) {
        const std::size_t size = sizes[i % 5];
        const std::size_t alignment = alignments[i % 4];
        auto* at = static_cast<char*>(arena.allocate(size, alignment));
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignment, 0u);
        std::memset(at, i & 0xFF, size);
        pieces.push_back({at, size});
    }
    std::set<std::pair<std::uintptr_t, std::uintptr_t>> ranges;
    for (const Piece& p : pieces)
        ranges.insert({reinterpret_cast<std::uintptr_t>(p.at), reinterpret_cast<std::uintptr_t>(p.at) + p.size});
    std::uintptr_t end = 0;
    for (const auto& [from, to] : ranges) {
        EXPECT_GE(from, end) << "pieces overlap";
        end = to;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(pieces[i].at[pieces[i].size - 1]), i & 0xFF);
}

// A block large enough to be faulted in on several threads (with shares that
// do not divide it evenly) is whole: every page of it reads as fresh memory
// and keeps what is written.
TEST(SnapshotArena, LargeBlockIsWholeOnEveryPage)
{
    constexpr std::size_t kBytes = (std::size_t{21} << 20) + 3 * 4096 + 100;
    SnapshotArena arena(4096);
    auto* at = static_cast<unsigned char*>(arena.allocate(kBytes, 16));
    ASSERT_NE(at, nullptr);
    std::size_t nonZero = 0;
    for (std::size_t i = 0; i < kBytes; i += 4096)
        nonZero += at[i] != 0 ? 1 : 0;
    nonZero += at[kBytes - 1] != 0 ? 1 : 0;
    EXPECT_EQ(nonZero, 0u);
    for (std::size_t i = 0; i < kBytes; i += 4096)
        at[i] = static_cast<unsigned char>(i / 4096);
    at[kBytes - 1] = 0xA5;
    for (std::size_t i = 0; i < kBytes; i += 4096)
        ASSERT_EQ(at[i], static_cast<unsigned char>(i / 4096)) << "page " << i / 4096;
    EXPECT_EQ(at[kBytes - 1], 0xA5);
}

struct Counted : mmObject {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};

struct WatchedArena : SnapshotArena {
    explicit WatchedArena(bool& gone) : SnapshotArena(4096), gone_(gone) {}
    ~WatchedArena() override { gone_ = true; }
    bool& gone_;
};

// Entities placed in the arena keep it alive after its maker retired it;
// each is destroyed with its last handle, the arena with the last of them.
TEST(SnapshotArena, PlacedEntitiesOutliveTheirMaker)
{
    bool gone = false;
    std::vector<EntityHandle<Counted>> objects;
    {
        SnapshotArenaOwner arena(new WatchedArena(gone));
        for (int i = 0; i < 100; ++i)
            objects.push_back(arena->place<Counted>());
    }
    EXPECT_EQ(Counted::alive, 100);
    EXPECT_FALSE(gone);
    EntityPtr shared = objects.front();
    objects.clear();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_FALSE(gone);
    shared.reset();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_TRUE(gone);
}

} // namespace
