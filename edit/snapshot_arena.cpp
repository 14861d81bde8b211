#include "snapshot_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::size_t roundUp(std::size_t bytes, std::size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

// Every page of a block at once. Memory the system has not handed out for
// a while costs far more to fault in than to fill (on a virtual machine the
// host backs it only then), so a large block is split over a few threads;
// without threads it is done here alone.
void faultIn(char* start, std::size_t size)
{
    constexpr std::size_t kSlice = std::size_t{4} << 20;
    constexpr unsigned kMostThreads = 4;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min<std::size_t>({kMostThreads, cores, size / kSlice});
    if (threads < 2) {
        ::madvise(start, size, MADV_POPULATE_WRITE);
        return;
    }
    // Shares end on large-page bounds, so that no two threads fault the same
    // large page.
    const auto base = reinterpret_cast<std::uintptr_t>(start);
    struct Share {
        char* at;
        std::size_t length;
    };
    std::vector<Share> shares;
    shares.reserve(threads);
    std::size_t from = 0;
    for (std::size_t k = 1; k <= threads && from < size; ++k) {
        const std::size_t to = k == threads ? size : std::min(size, roundUp(base + k * (size / threads), kLargePage) - base);
        if (to > from)
            shares.push_back({start + from, to - from});
        from = to;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(shares.size());
    std::size_t next = 1; // the first share stays on this thread
    try {
        for (; next < shares.size(); ++next) {
            const Share share = shares[next];
            helpers.emplace_back([share] { ::madvise(share.at, share.length, MADV_POPULATE_WRITE); });
        }
    } catch (const std::system_error&) {
        // No thread to be had: the rest on this one.
        for (; next < shares.size(); ++next)
            ::madvise(shares[next].at, shares[next].length, MADV_POPULATE_WRITE);
    }
    ::madvise(shares[0].at, shares[0].length, MADV_POPULATE_WRITE);
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace

SnapshotArena::SnapshotArena(std::size_t blockBytes) : blockBytes_(std::max(blockBytes, kPage)) {}

SnapshotArena::~SnapshotArena()
{
    for (std::size_t i = 0; i < blockCount_; ++i)
        ::munmap(blocks_[i].start, blocks_[i].size);
    std::free(blocks_);
}

void SnapshotArena::drop() noexcept
{
    if (holds_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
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
    faultIn(static_cast<char*>(start), size);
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
