/*
 * Keeps one byte count for all threads, but refuses memory only on threads inside a
 * LispMemoryBoundScope.
 */
#include "lisp_memory.h"

#include <atomic>
#include <new>

namespace {

std::atomic<std::size_t> bytesInUse{0};
thread_local int boundScopes = 0;

} // namespace

void lispMemoryTake(std::size_t bytes)
{
    const std::size_t total = bytesInUse.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    if (total > lispMemoryBound && boundScopes > 0) {
        // A refused value is uncounted here, so its maker must not give the bytes back. Reaching
        // the bound exactly is still allowed.
        bytesInUse.fetch_sub(bytes, std::memory_order_relaxed);
        throw std::bad_alloc();
    }
}

void lispMemoryGiveBack(std::size_t bytes) noexcept
{
    bytesInUse.fetch_sub(bytes, std::memory_order_relaxed);
}

std::size_t lispMemoryInUse() noexcept
{
    return bytesInUse.load(std::memory_order_relaxed);
}

LispMemoryBoundScope::LispMemoryBoundScope() noexcept
{
    ++boundScopes;
}

LispMemoryBoundScope::~LispMemoryBoundScope()
{
    --boundScopes;
}
