#include "lisp_stack.h"

#include <algorithm>
#include <cstdint>
#include <pthread.h>

namespace {

// Half of a thread's stack stays free, but never less than this.
constexpr std::uintptr_t minimumReserve = 256u * 1024u;
// A thread whose stack cannot be told is taken to have this much below the
// frame that first asks.
constexpr std::uintptr_t unknownStack = 1024u * 1024u;
// An unlimited main-thread stack is used no deeper than this.
constexpr std::uintptr_t largestUsable = 256u * 1024u * 1024u;

std::uintptr_t computeFloor() noexcept
{
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    std::uintptr_t low = 0;
    std::uintptr_t size = 0;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* address = nullptr;
        std::size_t bytes = 0;
        if (pthread_attr_getstack(&attributes, &address, &bytes) == 0) {
            low = reinterpret_cast<std::uintptr_t>(address);
            size = bytes;
        }
        pthread_attr_destroy(&attributes);
    }
    if (size == 0 || here < low || here - low > size) {
        size = unknownStack;
        low = here > size ? here - size : 0;
    }
    const std::uintptr_t reserve = std::max(size / 2, minimumReserve);
    std::uintptr_t floor = low + reserve;
    if (here > largestUsable)
        floor = std::max(floor, here - largestUsable);
    return std::min(floor, here); // a stack too small for any nesting
}

} // namespace

std::uintptr_t lispStackFloor() noexcept
{
    thread_local const std::uintptr_t floor = computeFloor();
    return floor;
}
