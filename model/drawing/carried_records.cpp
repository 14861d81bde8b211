/*
 * Keeps carried records in a map keyed by space and block id, and numbers each read's origin. at
 * finds a place without creating it; add and swapPlace create a missing one.
 */
#include "carried_records.h"

#include <atomic>

void CarriedRecords::add(const EntitySpace* space, std::int32_t blockId, CarriedRecord record)
{
    places_[{space, blockId}].push_back(std::move(record));
}

const std::vector<CarriedRecord>* CarriedRecords::at(const EntitySpace* space, std::int32_t blockId) const
{
    const auto found = places_.find({space, blockId});
    return found == places_.end() ? nullptr : &found->second;
}

std::vector<CarriedRecord>* CarriedRecords::at(const EntitySpace* space, std::int32_t blockId)
{
    const auto found = places_.find({space, blockId});
    return found == places_.end() ? nullptr : &found->second;
}

void CarriedRecords::swapPlace(const EntitySpace* space, std::int32_t blockId, std::vector<CarriedRecord>& records)
{
    // A missing place starts out empty, so records comes back empty from the trade.
    std::vector<CarriedRecord>& place = places_[{space, blockId}];
    place.swap(records);
    if (place.empty())
        places_.erase({space, blockId});
}

std::uint64_t CarriedRecords::newOrigin()
{
    // Atomic, so calls from different threads still get different numbers.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}
