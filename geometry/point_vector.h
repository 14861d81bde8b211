/*
 * Keeps items in one contiguous block, of which the first size_ places are constructed and the
 * rest, up to capacity_, are raw memory. Changes of capacity go through reallocate, which moves
 * the items and frees the old block, so pointers and iterators taken earlier are then dead.
 * Insertions meet in openGap, copies in assign and moves in steal. Indexes and positions are not
 * checked, and counts must fit 32 bits.
 */
#pragma once

#include "small_block_pool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>

// A vector of points in 16 bytes (pointer, size and capacity as 32-bit
// counts) and 4-byte alignment, so that a point list's head packs beside its
// count: a drawing holds two lists per entity, by the million. Storage comes
// from the small-block pool. Iterators are plain pointers.
template <class T>
class CompactVector {
public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    CompactVector() noexcept = default;
    explicit CompactVector(size_type n) { resize(n); }
    CompactVector(size_type n, const T& value) { assign(n, value); }
    // The unnamed parameter drops this overload for types that are not iterators, so that two
    // integers are read as a count and a value.
    template <class It, class = typename std::iterator_traits<It>::iterator_category>
    CompactVector(It first, It last)
    {
        assign(first, last);
    }
    CompactVector(std::initializer_list<T> items) { assign(items.begin(), items.end()); }
    // The copy's capacity is the other's size, not its capacity, and copying an empty vector
    // allocates nothing.
    CompactVector(const CompactVector& other) { assign(other.begin(), other.end()); }
    CompactVector(CompactVector&& other) noexcept { steal(other); }
    ~CompactVector() { release(); }

    CompactVector& operator=(const CompactVector& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    CompactVector& operator=(CompactVector&& other) noexcept
    {
        // Without this test a self-move would release the block and then steal nothing.
        if (this != &other) {
            release();
            steal(other);
        }
        return *this;
    }
    CompactVector& operator=(std::initializer_list<T> items)
    {
        assign(items.begin(), items.end());
        return *this;
    }

    size_type size() const noexcept { return size_; }
    size_type capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }
    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }

    iterator begin() noexcept { return data_; }
    iterator end() noexcept { return data_ + size_; }
    const_iterator begin() const noexcept { return data_; }
    const_iterator end() const noexcept { return data_ + size_; }
    const_iterator cbegin() const noexcept { return data_; }
    const_iterator cend() const noexcept { return data_ + size_; }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

    T& operator[](size_type i) { return data_[i]; }
    const T& operator[](size_type i) const { return data_[i]; }
    T& front() { return data_[0]; }
    const T& front() const { return data_[0]; }
    // Needs a non-empty vector, as size_ - 1 would wrap at 0.
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    void reserve(size_type n)
    {
        // Takes exactly n, with no headroom: growing by one through reserve or resize moves the
        // storage each time, unlike emplace_back.
        if (n > capacity_)
            reallocate(n);
    }

    void shrink_to_fit()
    {
        // An empty vector gives its block back entirely and ends with a null data_.
        if (capacity_ > size_)
            reallocate(size_);
    }

    void clear() noexcept
    {
        // The block is kept, so refilling up to the old capacity allocates nothing.
        std::destroy(begin(), end());
        size_ = 0;
    }

    void resize(size_type n)
    {
        if (n < size_) {
            std::destroy(data_ + n, end());
        } else if (n > size_) {
            reserve(n);
            std::uninitialized_value_construct(end(), data_ + n);
        }
        // Set last, because both branches above need end() to mean the old end.
        size_ = static_cast<std::uint32_t>(n);
    }

    void resize(size_type n, const T& value)
    {
        if (n <= size_) {
            resize(n);
            return;
        }
        // value may be an item of this vector, and reserve may free the block it lies in.
        const T copy = value;
        reserve(n);
        std::uninitialized_fill(end(), data_ + n, copy);
        size_ = static_cast<std::uint32_t>(n);
    }

    void push_back(const T& value) { emplace_back(value); }

    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        if (size_ == capacity_) {
            // The value may live in this vector: make it before the storage moves.
            T made(std::forward<Args>(args)...);
            reallocate(grown(size_ + 1));
            ::new (static_cast<void*>(end())) T(std::move(made));
        } else {
            ::new (static_cast<void*>(end())) T(std::forward<Args>(args)...);
        }
        // Counted only once the item exists, so a throwing constructor leaves size_ correct.
        ++size_;
        return back();
    }

    void pop_back()
    {
        // Lowered first, so that end() is the address of the item to destroy.
        --size_;
        std::destroy_at(end());
    }

    iterator insert(const_iterator pos, const T& value) { return insert(pos, size_type{1}, value); }

    iterator insert(const_iterator pos, size_type n, const T& value)
    {
        const T copy = value;
        // Kept as an index because openGap may move the storage, which would leave pos dangling.
        const size_type at = static_cast<size_type>(pos - data_);
        T* gap = openGap(at, n);
        std::fill(gap, gap + n, copy);
        return gap;
    }

    template <class It, class = typename std::iterator_traits<It>::iterator_category>
    iterator insert(const_iterator pos, It first, It last)
    {
        // Copied first: the range may lie in this vector.
        const CompactVector items(first, last);
        const size_type at = static_cast<size_type>(pos - data_);
        T* gap = openGap(at, items.size());
        std::copy(items.begin(), items.end(), gap);
        return gap;
    }

    iterator insert(const_iterator pos, std::initializer_list<T> items)
    {
        return insert(pos, items.begin(), items.end());
    }

    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }

    iterator erase(const_iterator first, const_iterator last)
    {
        T* from = data_ + (first - data_);
        T* to = data_ + (last - data_);
        // An empty range must stop here, or the tail would be moved onto itself. Erasing places 1
        // and 2 of five items moves items 3 and 4 down to 1 and 2, destroys places 3 and 4 and
        // leaves a size of 3. Capacity stays.
        if (from != to) {
            T* newEnd = std::move(to, end(), from);
            std::destroy(newEnd, end());
            size_ = static_cast<std::uint32_t>(newEnd - data_);
        }
        return from;
    }

    template <class It, class = typename std::iterator_traits<It>::iterator_category>
    void assign(It first, It last)
    {
        // The range is walked once to count it and again to copy it, so single-pass iterators will
        // not do.
        const size_type n = static_cast<size_type>(std::distance(first, last));
        if (n > capacity_) {
            // Built aside: the range may lie in this vector.
            CompactVector fresh;
            fresh.reallocate(n);
            std::uninitialized_copy(first, last, fresh.data_);
            fresh.size_ = static_cast<std::uint32_t>(n);
            // fresh now owns the old block and frees it on return. If a copy above throws, this
            // vector is still untouched.
            swap(fresh);
            return;
        }
        clear();
        std::uninitialized_copy(first, last, data_);
        size_ = static_cast<std::uint32_t>(n);
    }

    void assign(size_type n, const T& value)
    {
        // Taken before clear, which would destroy value if it is an item of this vector.
        const T copy = value;
        clear();
        reserve(n);
        std::uninitialized_fill(data_, data_ + n, copy);
        size_ = static_cast<std::uint32_t>(n);
    }

    void assign(std::initializer_list<T> items) { assign(items.begin(), items.end()); }

    void swap(CompactVector& other) noexcept
    {
        // By value: packed members bind to no reference.
        T* const data = data_;
        const std::uint32_t size = size_;
        const std::uint32_t capacity = capacity_;
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.data_ = data;
        other.size_ = size;
        other.capacity_ = capacity;
    }

private:
    // Capacity for a push that needs one more place: double the present size, but at least needed.
    // Starting empty, pushes give capacities of 1, 2, 4, 8 and so on; with needed = 5 the size is
    // 4 and the result is 8.
    static size_type grown(size_type needed)
    {
        return std::max<size_type>(needed, size_type{2} * size_type{needed - 1});
    }

    // Moves the items to a block of exactly n places. n must not be below size_, since all items
    // are moved across; n = 0 is for an empty vector and leaves no block.
    void reallocate(size_type n)
    {
        PooledAllocator<T> allocator;
        T* fresh = n > 0 ? allocator.allocate(n) : nullptr;
        std::uninitialized_move(begin(), end(), fresh);
        std::destroy(begin(), end());
        // The allocator chooses between pool and global heap by the count, so it must be given the
        // old capacity_, before that is overwritten below.
        if (data_)
            allocator.deallocate(data_, capacity_);
        data_ = fresh;
        capacity_ = static_cast<std::uint32_t>(n);
    }

    // Makes room for n items at index at; the gap holds moved-from or
    // constructed items for the caller to overwrite.
    T* openGap(size_type at, size_type n)
    {
        if (n == 0)
            return data_ + at;
        // The larger of doubling and the exact need: from a full 4, one item gives 8 places and
        // ten items give 14.
        if (size_ + n > capacity_)
            reallocate(std::max(grown(size_ + 1), size_ + n));
        T* oldEnd = end();
        // The new tail places are raw memory and must hold items before anything can be
        // move-assigned to them. With 5 items, at = 2 and n = 1, place 5 is constructed, items 2
        // to 4 move to 3 to 5, and place 2 is the gap. Moving backward keeps overlapping items
        // from being overwritten before they are read.
        std::uninitialized_value_construct(oldEnd, oldEnd + n);
        std::move_backward(data_ + at, oldEnd, oldEnd + n);
        size_ += static_cast<std::uint32_t>(n);
        return data_ + at;
    }

    // Ends in the state of a new, empty vector, so the object can be used again, as move
    // assignment does.
    void release() noexcept
    {
        if (data_) {
            std::destroy(begin(), end());
            PooledAllocator<T>().deallocate(data_, capacity_);
        }
        data_ = nullptr;
        size_ = 0;
        capacity_ = 0;
    }

    // Overwrites the members without freeing anything: call it only on a vector that owns no
    // block, either new or just released.
    void steal(CompactVector& other) noexcept
    {
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.data_ = nullptr;
        other.size_ = 0;
        other.capacity_ = 0;
    }

    // Null exactly when capacity_ is 0.
    T* data_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
} __attribute__((packed, aligned(4)));
