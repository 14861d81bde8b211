/*
 * Stores grip points in shared vectors and hands out slot numbers for them. Calls that add points
 * go through storage(), which takes a slot on first use, while clearing or erasing a list without
 * a slot does nothing. release() empties the vector and returns the slot for reuse. The lock
 * covers only the slot bookkeeping, so threads may work on different lists at once but not on the
 * same one.
 */
#include "grip_list.h"

#include <atomic>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

// Slots live in chunks that never move, so a slot's vector is found without
// a lock; only taking and freeing slots lock.
constexpr unsigned ChunkBits = 12;
constexpr std::uint32_t ChunkSlots = 1u << ChunkBits;
constexpr std::uint32_t MostChunks = 1u << 16;

std::atomic<mmPointVector*> chunks[MostChunks];

struct FreeSlots {
    std::mutex lock;
    std::vector<std::uint32_t> slots;
    std::uint32_t next = 1; // slot 0 is no storage
};

// Never destroyed: entities that outlive static destruction still free
// their slots.
FreeSlots& freeSlots()
{
    static FreeSlots* const store = new FreeSlots;
    return *store;
}

std::uint32_t takeSlot()
{
    FreeSlots& store = freeSlots();
    const std::lock_guard<std::mutex> hold(store.lock);
    if (!store.slots.empty()) {
        const std::uint32_t slot = store.slots.back();
        store.slots.pop_back();
        return slot;
    }
    const std::uint32_t slot = store.next;
    const std::uint32_t chunk = slot >> ChunkBits;
    if (chunk >= MostChunks)
        throw std::bad_alloc();
    // The release store pairs with the acquire load in vectorAt, so a reader that sees the pointer
    // also sees constructed vectors.
    if (!chunks[chunk].load(std::memory_order_relaxed))
        chunks[chunk].store(new mmPointVector[ChunkSlots], std::memory_order_release);
    // Advanced only after the chunk exists: if its allocation throws, the slot number has not been
    // used up.
    ++store.next;
    return slot;
}

mmPointVector& vectorAt(std::uint32_t slot)
{
    // The high bits pick the chunk and the low 12 bits the place in it: slot 4097 is chunk 1,
    // index 1.
    return chunks[slot >> ChunkBits].load(std::memory_order_acquire)[slot & (ChunkSlots - 1)];
}

} // namespace

GripPoints::GripPoints(const GripPoints& other)
{
    if (!other.empty())
        storage() = other.held();
}

GripPoints& GripPoints::operator=(const GripPoints& other)
{
    if (this != &other) {
        if (other.empty())
            clear();
        else
            storage() = other.held();
    }
    return *this;
}

GripPoints& GripPoints::operator=(GripPoints&& other) noexcept
{
    if (this != &other) {
        // The old slot goes back first, or overwriting slot_ would lose it. The self test above
        // keeps a list from releasing the slot it is about to take.
        release();
        slot_ = std::exchange(other.slot_, 0);
    }
    return *this;
}

GripPoints& GripPoints::operator=(const mmPointVector& points)
{
    if (points.empty())
        clear();
    else
        storage() = points;
    return *this;
}

GripPoints& GripPoints::operator=(mmPointVector&& points)
{
    if (points.capacity() == 0)
        release();
    else
        storage() = std::move(points);
    return *this;
}

void GripPoints::assign(const mmPoint* first, const mmPoint* last)
{
    if (first != last || slot_)
        storage().assign(first, last);
}

void GripPoints::reserve(std::size_t n)
{
    if (n > 0)
        storage().reserve(n);
}

void GripPoints::resize(std::size_t n)
{
    if (n > 0 || slot_)
        storage().resize(n);
}

GripPoints::iterator GripPoints::insert(const_iterator pos, const mmPoint& p)
{
    // Turned into an index before storage() runs: without a slot there is no vector for pos to
    // point into, and the first point goes to index 0.
    const std::ptrdiff_t at = slot_ ? pos - held().data() : 0;
    mmPointVector& points = storage();
    return points.insert(points.begin() + at, p);
}

GripPoints::iterator GripPoints::erase(const_iterator first, const_iterator last)
{
    if (!slot_)
        return nullptr;
    return held().erase(first, last);
}

void GripPoints::clear()
{
    if (slot_)
        held().clear();
}

mmPointVector& GripPoints::held() const
{
    return vectorAt(slot_);
}

mmPointVector& GripPoints::storage()
{
    if (!slot_)
        slot_ = takeSlot();
    return held();
}

void GripPoints::release() noexcept
{
    if (!slot_)
        return;
    // Must come before the slot is listed as free, since another thread may take it from then on
    // and expects an empty vector.
    held() = mmPointVector();
    FreeSlots& store = freeSlots();
    const std::lock_guard<std::mutex> hold(store.lock);
    try {
        store.slots.push_back(slot_);
    } catch (...) {
        // The slot stays taken: a few bytes lost, nothing wrong.
    }
    slot_ = 0;
}

GripList& GripList::operator=(const mmPointList& list)
{
    points = list.points;
    count = list.count;
    return *this;
}

void GripList::append(const mmPoint& p)
{
    points.push_back(p);
    // Set after the points have changed, so a failed growth leaves the old count.
    count = static_cast<int>(points.size());
}

void GripList::insertAt(const mmPoint& p, int i)
{
    points.insert(points.begin() + i, p);
    count = static_cast<int>(points.size());
}

void GripList::removeAt(int i, int n)
{
    points.erase(points.begin() + i, points.begin() + i + n);
    count = static_cast<int>(points.size());
}

void GripList::truncate(int n)
{
    points.resize(static_cast<std::size_t>(n));
    count = static_cast<int>(points.size());
}
