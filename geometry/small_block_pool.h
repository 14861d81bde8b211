#pragma once

#include <cstddef>
#include <memory>
#include <new>

// A process-wide pool for the small blocks a drawing holds by the million
// (entity objects, their vertex and grip arrays): each size, in steps of 8
// bytes up to SmallBlockLimit, is served from its own 2 MB slabs. A block
// costs its size alone (no per-block header), and a slab that empties goes
// back to the system. Slabs after a size's first one are advised as huge
// pages, so that filling a large drawing takes a page fault per 2 MB instead
// of one per 4 KB. Safe to use from several threads.
namespace small_block_pool {

constexpr std::size_t SmallBlockLimit = 512;

// Blocks of 1..SmallBlockLimit bytes, aligned to 8; the size freed must be
// the size taken.
void* allocate(std::size_t bytes);
void deallocate(void* block, std::size_t bytes) noexcept;

// The bytes of slabs the pool holds from the system.
std::size_t reservedBytes();

} // namespace small_block_pool

// A stateless allocator over the pool; arrays beyond its limit, or types
// aligned above 8, go to the global operator new.
template <class T>
class PooledAllocator {
public:
    using value_type = T;

    PooledAllocator() noexcept = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (pooled(n))
            return static_cast<T*>(small_block_pool::allocate(n * sizeof(T)));
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (pooled(n))
            small_block_pool::deallocate(p, n * sizeof(T));
        else
            ::operator delete(p);
    }

    friend bool operator==(const PooledAllocator&, const PooledAllocator&) noexcept { return true; }

private:
    static bool pooled(std::size_t n)
    {
        return alignof(T) <= 8 && n > 0 && n <= small_block_pool::SmallBlockLimit / sizeof(T);
    }
};

template <class T, class U>
bool operator==(const PooledAllocator<T>&, const PooledAllocator<U>&) noexcept
{
    return true;
}
