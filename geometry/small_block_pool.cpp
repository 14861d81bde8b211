#include "small_block_pool.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>

namespace small_block_pool {
namespace {

constexpr std::size_t Step = 8;
constexpr std::size_t ClassCount = SmallBlockLimit / Step;
constexpr std::size_t SlabBytes = std::size_t(2) << 20;

struct FreeBlock {
    FreeBlock* next;
};

// The slab's first bytes; blocks follow it. Slabs are aligned to their size,
// so a block finds its slab by masking its address.
struct Slab {
    Slab* prev = nullptr; // in its class's list of slabs with room
    Slab* next = nullptr;
    FreeBlock* freeList = nullptr;
    std::size_t blockBytes = 0;
    std::size_t bumpOffset = 0; // the first never-used byte
    std::size_t live = 0;
    bool listed = false;
};

constexpr std::size_t HeaderBytes = (sizeof(Slab) + 15) / 16 * 16;

struct SizeClass {
    Slab* withRoom = nullptr;
    std::size_t slabs = 0;
    // One emptied slab is kept, so that a drawing that frees and takes
    // blocks around a slab's edge does not map and unmap it each time.
    Slab* spare = nullptr;
};

struct Pool {
    std::mutex mutex;
    SizeClass classes[ClassCount];
    std::size_t reserved = 0;
};

Pool& pool()
{
    // Never destroyed: entities may be freed by static destructors.
    static Pool* instance = new Pool;
    return *instance;
}

std::size_t classOf(std::size_t bytes)
{
    return (bytes + Step - 1) / Step - 1;
}

void link(SizeClass& sizeClass, Slab* slab)
{
    slab->prev = nullptr;
    slab->next = sizeClass.withRoom;
    if (sizeClass.withRoom)
        sizeClass.withRoom->prev = slab;
    sizeClass.withRoom = slab;
    slab->listed = true;
}

void unlink(SizeClass& sizeClass, Slab* slab)
{
    if (slab->prev)
        slab->prev->next = slab->next;
    else
        sizeClass.withRoom = slab->next;
    if (slab->next)
        slab->next->prev = slab->prev;
    slab->prev = slab->next = nullptr;
    slab->listed = false;
}

bool full(const Slab* slab)
{
    return !slab->freeList && slab->bumpOffset + slab->blockBytes > SlabBytes;
}

// A new slab aligned to its size: map twice the size and give back the
// unaligned ends.
Slab* mapSlab(std::size_t blockBytes, bool hugePages)
{
    void* mapped = mmap(nullptr, 2 * SlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + SlabBytes - 1) & ~(SlabBytes - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::uintptr_t end = start + 2 * SlabBytes; end > aligned + SlabBytes)
        munmap(reinterpret_cast<void*>(aligned + SlabBytes), end - aligned - SlabBytes);
    void* memory = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    if (hugePages)
        madvise(memory, SlabBytes, MADV_HUGEPAGE);
#endif
    auto* slab = new (memory) Slab;
    slab->blockBytes = blockBytes;
    slab->bumpOffset = HeaderBytes;
    return slab;
}

Slab* slabOf(void* block)
{
    return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(SlabBytes - 1));
}

} // namespace

void* allocate(std::size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    const std::size_t index = classOf(bytes);
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    SizeClass& sizeClass = p.classes[index];
    Slab* slab = sizeClass.withRoom;
    if (!slab) {
        // A size's first slab keeps small pages: a few blocks of a size
        // cost a few pages, not 2 MB.
        slab = mapSlab((index + 1) * Step, sizeClass.slabs > 0);
        if (!slab)
            throw std::bad_alloc();
        ++sizeClass.slabs;
        p.reserved += SlabBytes;
        link(sizeClass, slab);
    }
    if (slab == sizeClass.spare)
        sizeClass.spare = nullptr;
    void* block;
    if (slab->freeList) {
        block = slab->freeList;
        slab->freeList = slab->freeList->next;
    } else {
        block = reinterpret_cast<char*>(slab) + slab->bumpOffset;
        slab->bumpOffset += slab->blockBytes;
    }
    ++slab->live;
    if (full(slab))
        unlink(sizeClass, slab);
    return block;
}

void deallocate(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    const std::size_t index = classOf(bytes == 0 ? 1 : bytes);
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    SizeClass& sizeClass = p.classes[index];
    Slab* slab = slabOf(block);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = slab->freeList;
    slab->freeList = freed;
    --slab->live;
    if (slab->live == 0 && sizeClass.slabs > 1 && sizeClass.spare && sizeClass.spare != slab) {
        if (slab->listed)
            unlink(sizeClass, slab);
        --sizeClass.slabs;
        p.reserved -= SlabBytes;
        munmap(slab, SlabBytes);
        return;
    }
    if (slab->live == 0 && sizeClass.slabs > 1) {
        // The spare starts over empty and hands its pages, all but the
        // header's, back until it is used again.
        sizeClass.spare = slab;
        slab->freeList = nullptr;
        slab->bumpOffset = HeaderBytes;
        constexpr std::size_t Kept = 4096;
        madvise(reinterpret_cast<char*>(slab) + Kept, SlabBytes - Kept, MADV_DONTNEED);
    }
    if (!slab->listed)
        link(sizeClass, slab);
}

std::size_t reservedBytes()
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return p.reserved;
}

} // namespace small_block_pool
