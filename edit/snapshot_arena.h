#pragma once

#include <cstddef>
#include <memory>
#include <new>

// Memory for the snapshots of one large editing step, taken from the system
// in one block that is faulted in with a single call (page faults one at a
// time cost more than the copies themselves on a million lines). Nothing is
// handed back before the arena goes, which happens when the last snapshot
// made in it is released; the allocator below keeps it alive until then.
class SnapshotArena {
public:
    // Blocks of the given size (a page at least) are taken from the system
    // as the snapshots need them.
    explicit SnapshotArena(std::size_t blockBytes);
    ~SnapshotArena();
    SnapshotArena(const SnapshotArena&) = delete;
    SnapshotArena& operator=(const SnapshotArena&) = delete;

    void* allocate(std::size_t bytes, std::size_t alignment);

private:
    struct Block {
        void* start;
        std::size_t size;
    };
    void addBlock(std::size_t bytes);

    Block* blocks_ = nullptr; // in a small heap array, grown by hand
    std::size_t blockCount_ = 0;
    std::size_t blockCapacity_ = 0;
    std::size_t blockBytes_;
    char* next_ = nullptr;
    char* end_ = nullptr;
};

// A standard allocator over a shared arena, for std::allocate_shared.
template <class T>
class SnapshotAllocator {
public:
    using value_type = T;

    explicit SnapshotAllocator(std::shared_ptr<SnapshotArena> arena) : arena_(std::move(arena)) {}
    template <class U>
    SnapshotAllocator(const SnapshotAllocator<U>& other) : arena_(other.arena()) {}

    T* allocate(std::size_t n) { return static_cast<T*>(arena_->allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T*, std::size_t) {}

    const std::shared_ptr<SnapshotArena>& arena() const { return arena_; }
    template <class U>
    bool operator==(const SnapshotAllocator<U>& other) const { return arena_ == other.arena(); }

private:
    std::shared_ptr<SnapshotArena> arena_;
};
