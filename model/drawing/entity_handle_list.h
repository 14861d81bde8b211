#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

// The (entity id, file handle) pairs of the entities one place of a file
// gave, in read order, ids ascending.
//
// Most files number the entities of a place one after the other, and ids
// count up alike: such pairs are held as runs (first id, first handle, the
// position the run starts at), a few bytes for a million entities. A file
// whose handles jump from entity to entity makes a run per pair; once runs
// would cost more than the pairs themselves, the list holds the pairs.
class EntityHandleList {
public:
    using value_type = std::pair<std::int32_t, std::uint32_t>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = EntityHandleList::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        const_iterator() = default;
        value_type operator*() const;
        const_iterator& operator++();
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        friend class EntityHandleList;
        const_iterator(const EntityHandleList* list, std::size_t index, std::size_t run)
            : list_(list), index_(index), run_(run)
        {
        }
        const EntityHandleList* list_ = nullptr;
        std::size_t index_ = 0;
        std::size_t run_ = 0; // the run holding index_ while the list keeps runs
    };

    void emplace_back(std::int32_t id, std::uint32_t handle);
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    value_type operator[](std::size_t index) const;
    // The position of the pair with the id; size() when there is none.
    std::size_t indexOf(std::int32_t id) const;
    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, size_, 0}; }

private:
    struct Run {
        std::uint32_t start;
        std::int32_t firstId;
        std::uint32_t firstHandle;
    };

    std::size_t runOf(std::size_t index) const;
    std::size_t runEnd(std::size_t run) const;
    void keepPairs();

    std::vector<Run> runs_;
    std::vector<value_type> pairs_; // used instead of the runs once they cost more
    std::size_t size_ = 0;
};
