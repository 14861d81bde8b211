#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <vector>

// An ordered set of object ids in about one bit an id: a selection of a
// million lines would take 48 MB as tree nodes.
//
// Ids come from a counter that starts at 0, so most live in a bitmap indexed
// by id. An id far beyond the ids held, or a negative one, goes to a small
// ordered set so that a stray id cannot make the bitmap huge. Every id there
// is negative or beyond the bitmap, which keeps the walk ascending.
class IdSet {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = int32_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const int32_t*;
        using reference = int32_t;

        const_iterator() = default;
        int32_t operator*() const { return bit_ >= 0 ? static_cast<int32_t>(bit_) : *sparse_; }
        const_iterator& operator++();
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const
        {
            return bit_ == other.bit_ && (bit_ >= 0 || sparse_ == other.sparse_);
        }

    private:
        friend class IdSet;
        const_iterator(const IdSet* set, std::set<int32_t>::const_iterator sparse, int64_t bit)
            : set_(set), sparse_(sparse), bit_(bit) {}

        const IdSet* set_ = nullptr;
        std::set<int32_t>::const_iterator sparse_; // the position while bit_ is -1
        int64_t bit_ = -1;                         // the id while it is in the bitmap
    };
    using iterator = const_iterator;
    using value_type = int32_t;
    using size_type = std::size_t;

    // True when the id was not held.
    bool insert(int32_t id);
    // True when the id was held.
    bool erase(int32_t id);
    bool contains(int32_t id) const;
    void clear();
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const_iterator begin() const;
    const_iterator end() const { return {this, sparse_.end(), -1}; }
    // The first id at or above the given one.
    const_iterator lowerBound(int32_t id) const;

    bool operator==(const IdSet& other) const;
    // The same ids as an ordered tree holds.
    bool operator==(const std::set<int32_t>& other) const;

private:
    // The first id held in the bitmap at or above the bit; -1 when none.
    int64_t nextBit(int64_t bit) const;
    bool inBitmap(int32_t id) const { return id >= 0 && static_cast<std::size_t>(id) < words_.size() * 64; }
    bool fitsBitmap(int32_t id) const;
    void growBitmap(int32_t id);
    // Where the walk goes after the negative sparse ids: the bitmap's first
    // id, else the first sparse id beyond it.
    const_iterator afterNegatives() const;

    std::vector<uint64_t> words_;
    std::set<int32_t> sparse_;
    std::size_t size_ = 0;
};
