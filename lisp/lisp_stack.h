#pragma once

// How deep an evaluation may nest: set from the stack of the thread it runs
// on, keeping half of that stack (and never less than a fixed reserve) free
// for the built-ins and the C library below the deepest evaluation.

#include <cstddef>
#include <cstdint>

// The stack a thread that evaluates Lisp is to be given.
inline constexpr std::size_t lispWorkerStackSize = 8u * 1024u * 1024u;

// The lowest frame address an evaluation may reach on the calling thread.
std::uintptr_t lispStackFloor() noexcept;

// True when the caller's frame lies below the floor.
inline bool lispStackExhausted() noexcept
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < lispStackFloor();
}
