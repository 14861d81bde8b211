#pragma once

#include "pooled_entity.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>

// Memory for the snapshots of one large editing step, taken from the system
// in one block that is faulted in with a single call (page faults one at a
// time cost more than the copies themselves on a million lines). Nothing is
// handed back before the arena goes: its maker retires it, and it goes when
// that is done and every entity placed in it is gone.
class SnapshotArena : public EntityPlacement {
public:
    // Blocks of the given size (a page at least) are taken from the system
    // as the snapshots need them.
    explicit SnapshotArena(std::size_t blockBytes);
    virtual ~SnapshotArena();
    SnapshotArena(const SnapshotArena&) = delete;
    SnapshotArena& operator=(const SnapshotArena&) = delete;

    void* allocate(std::size_t bytes, std::size_t alignment);

    // A new entity in the arena, of a class that keeps no other memory
    // beyond what it frees itself.
    template <class T>
    EntityHandle<T> place()
    {
        static_assert(alignof(T) <= PlacementHeaderBytes);
        EntityHandle<T> entity = placeEntity<T>(allocate(PlacementHeaderBytes + sizeof(T), PlacementHeaderBytes), *this);
        holds_.fetch_add(1, std::memory_order_relaxed);
        return entity;
    }

    // For an arena made with new: its maker is done with it.
    void retire() noexcept { drop(); }

private:
    struct Block {
        void* start;
        std::size_t size;
    };
    void addBlock(std::size_t bytes);
    void placedEntityGone() noexcept override { drop(); }
    void drop() noexcept;

    Block* blocks_ = nullptr; // in a small heap array, grown by hand
    std::size_t blockCount_ = 0;
    std::size_t blockCapacity_ = 0;
    std::size_t blockBytes_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::atomic<std::size_t> holds_{1}; // the maker and each entity placed
};

// Owns an arena made with new until its entities are gone too.
struct SnapshotArenaRetire {
    void operator()(SnapshotArena* arena) const noexcept { arena->retire(); }
};
using SnapshotArenaOwner = std::unique_ptr<SnapshotArena, SnapshotArenaRetire>;
