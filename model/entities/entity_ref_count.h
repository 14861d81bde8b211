#pragma once

#include <atomic>
#include <cstdint>

// The count of handles to an entity, in one byte of the entity: seven bits
// of count (handles beyond 126 are counted in a side table, which a drawing
// never needs in practice) and a bit that marks an entity placed in memory
// its maker owns. A copy of an entity starts uncounted and unplaced.
// Changes are atomic, as a shared pointer's are.
class EntityRefCount {
public:
    EntityRefCount() noexcept = default;
    EntityRefCount(const EntityRefCount&) noexcept {}
    EntityRefCount& operator=(const EntityRefCount&) noexcept { return *this; }

    void retain() const noexcept
    {
        std::uint8_t bits = bits_.load(std::memory_order_relaxed);
        while ((bits & CountBits) < Saturated)
            if (bits_.compare_exchange_weak(bits, bits + 1, std::memory_order_relaxed))
                return;
        retainBeyond();
    }

    // True when the last handle went.
    bool release() const noexcept
    {
        std::uint8_t bits = bits_.load(std::memory_order_relaxed);
        while ((bits & CountBits) < Saturated)
            if (bits_.compare_exchange_weak(bits, bits - 1, std::memory_order_acq_rel))
                return (bits & CountBits) == 1;
        return releaseBeyond();
    }

    long count() const noexcept;

    bool placed() const noexcept { return (bits_.load(std::memory_order_relaxed) & PlacedBit) != 0; }
    // Before the first handle is made.
    void markPlaced() noexcept { bits_.fetch_or(PlacedBit, std::memory_order_relaxed); }

private:
    static constexpr std::uint8_t PlacedBit = 0x80;
    static constexpr std::uint8_t CountBits = 0x7F;
    static constexpr std::uint8_t Saturated = CountBits;

    void retainBeyond() const noexcept;
    bool releaseBeyond() const noexcept;

    mutable std::atomic<std::uint8_t> bits_{0};
};
