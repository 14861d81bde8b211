#include "entity_ref_count.h"

#include <mutex>
#include <unordered_map>

namespace {

// Handles beyond the saturated in-entity count, by entity.
struct Beyond {
    std::mutex mutex;
    std::unordered_map<const EntityRefCount*, long> extra;
};

Beyond& beyond()
{
    // Never destroyed: handles may be released by static destructors.
    static Beyond* instance = new Beyond;
    return *instance;
}

} // namespace

// Only these functions take the count out of saturation, under the table's
// lock, and only when the table holds nothing for the entity; so an entity
// with extra handles in the table stays saturated. A caller that saw it
// saturated may find it no longer is and counts in the entity after all.
void EntityRefCount::retainBeyond() const noexcept
{
    Beyond& table = beyond();
    std::lock_guard lock(table.mutex);
    std::uint8_t bits = bits_.load(std::memory_order_relaxed);
    while ((bits & CountBits) < Saturated)
        if (bits_.compare_exchange_weak(bits, bits + 1, std::memory_order_relaxed))
            return;
    ++table.extra[this];
}

bool EntityRefCount::releaseBeyond() const noexcept
{
    Beyond& table = beyond();
    std::lock_guard lock(table.mutex);
    if (auto it = table.extra.find(this); it != table.extra.end()) {
        if (--it->second == 0)
            table.extra.erase(it);
        return false;
    }
    std::uint8_t bits = bits_.load(std::memory_order_relaxed);
    while (!bits_.compare_exchange_weak(bits, bits - 1, std::memory_order_acq_rel)) {
    }
    return (bits & CountBits) == 1;
}

long EntityRefCount::count() const noexcept
{
    const long inEntity = bits_.load(std::memory_order_acquire) & CountBits;
    if (inEntity < Saturated)
        return inEntity;
    Beyond& table = beyond();
    std::lock_guard lock(table.mutex);
    const auto it = table.extra.find(this);
    return inEntity + (it == table.extra.end() ? 0 : it->second);
}
