#pragma once

// What Lisp values take. The texts and lists alive at once are counted in
// bytes, whichever thread made them; while a thread evaluates, a value that
// would take the count beyond the bound is refused with std::bad_alloc,
// which ends that evaluation with ";error; out of memory!".

#include <cstddef>

// 256 MB: some 4.5 million list elements, or 64 million characters of text.
inline constexpr std::size_t lispMemoryBound = std::size_t(256) << 20;

// Counts the bytes of a value about to be made; throws std::bad_alloc
// instead when the calling thread evaluates and the bound would be passed.
void lispMemoryTake(std::size_t bytes);
// Counts the bytes of a value freed.
void lispMemoryGiveBack(std::size_t bytes) noexcept;
// The bytes of the values alive now.
std::size_t lispMemoryInUse() noexcept;

// While one lives, the calling thread's values keep to the bound.
class LispMemoryBoundScope {
public:
    LispMemoryBoundScope() noexcept;
    ~LispMemoryBoundScope();
    LispMemoryBoundScope(const LispMemoryBoundScope&) = delete;
    LispMemoryBoundScope& operator=(const LispMemoryBoundScope&) = delete;
};
