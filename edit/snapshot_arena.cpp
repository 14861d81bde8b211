#include "snapshot_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace {

constexpr std::size_t kPage = 4096;

std::size_t roundUp(std::size_t bytes, std::size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

} // namespace

SnapshotArena::SnapshotArena(std::size_t blockBytes) : blockBytes_(std::max(blockBytes, kPage)) {}

SnapshotArena::~SnapshotArena()
{
    for (std::size_t i = 0; i < blockCount_; ++i)
        ::munmap(blocks_[i].start, blocks_[i].size);
    std::free(blocks_);
}

void SnapshotArena::addBlock(std::size_t bytes)
{
    if (blockCount_ == blockCapacity_) {
        const std::size_t capacity = std::max<std::size_t>(8, blockCapacity_ * 2);
        auto* grown = static_cast<Block*>(std::realloc(blocks_, capacity * sizeof(Block)));
        if (!grown)
            throw std::bad_alloc();
        blocks_ = grown;
        blockCapacity_ = capacity;
    }
    const std::size_t size = roundUp(bytes, kPage);
    void* start = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        throw std::bad_alloc();
    // Large pages where the system lends them, then every page at once; a
    // kernel without the populate call faults them in one by one as before.
    ::madvise(start, size, MADV_HUGEPAGE);
    ::madvise(start, size, MADV_POPULATE_WRITE);
    blocks_[blockCount_++] = {start, size};
    next_ = static_cast<char*>(start);
    end_ = next_ + size;
}

void* SnapshotArena::allocate(std::size_t bytes, std::size_t alignment)
{
    auto aligned = [&] {
        const auto at = reinterpret_cast<std::uintptr_t>(next_);
        return reinterpret_cast<char*>(roundUp(at, alignment));
    };
    char* at = next_ ? aligned() : nullptr;
    if (!at || at + bytes > end_) {
        addBlock(std::max(bytes + alignment, blockBytes_));
        at = aligned();
    }
    next_ = at + bytes;
    return at;
}
